#!/usr/bin/env bash
# Pictures of the suite library's module frame of each module type, opened by
# the host stand-in as the suite's host does, at the DPI of VTR_DPI (96 when
# unset): build/screenshots/suite-frame-<type>-<dpi>.png. "<type>:<command>"
# shows the page of that navigation command (suite-frame-<type>-<command>-<dpi>.png).
# VTR_SUITE_COMPANIONS adds files to lay beside the host (":"-separated, as
# VTR_COMPANIONS).
#   standins/suitehost/capture-frames.sh [type[:command] ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VTR_BUILD:-$root/build}
companions="$build/bin/ArdentisDLL.dll:$build/bin/KelTQResourceDll.dll:$build/tests/standins/ScannerStandIn.exe"
for file in "$root"/suite/setting/*_Strings.ini; do
  companions="$companions:setting>$file"
done
mkdir -p "$build/screenshots"
types=("$@")
[ ${#types[@]} -gt 0 ] || types=(0 1 2 3 4 5)
[ -z "${VTR_SUITE_COMPANIONS:-}" ] || companions="$companions:$VTR_SUITE_COMPANIONS"
for item in "${types[@]}"; do
  type=${item%%:*}
  page=()
  name=$type
  if [[ $item == *:* ]]; then
    page=(--page "${item#*:}")
    name="$type-${item#*:}"
  fi
  VTR_COMPANIONS=$companions VTR_SETTLE_MS=2500 "$root/scripts/capture.sh" \
    "$build/screenshots/suite-frame-$name-${VTR_DPI:-96}.png" Ardentis "$build/tests/standins/SuiteHost.exe" "$type" \
    "${page[@]}" --end-after 6000
done
