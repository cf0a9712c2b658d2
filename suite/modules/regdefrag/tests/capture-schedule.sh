#!/usr/bin/env bash
# A picture of the registry cleaner's schedule dialog at the DPI of VTR_DPI
# (96 when unset): build/screenshots/suite-regschedule-<dpi>.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build=${VTR_BUILD:-$root/build}
mkdir -p "$build/screenshots"
VTR_COMPANIONS="$build/bin/KelTQResourceDll.dll:setting>$root/suite/setting/English_Strings.ini" \
  "$root/scripts/capture.sh" "$build/screenshots/suite-regschedule-${VTR_DPI:-96}.png" Scheduler \
  "$build/tests/probes/ScheduleDialogProbe.exe"
