#!/usr/bin/env bash
# The suite's main job: set-up, build, install into the run's prefix, then run
# the scan driver there (default command: scan; any arguments go to it).
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts/build.sh"
source "$scripts/common.sh"
[ -f "$WINEPREFIX/system.reg" ] || "$scripts/make-prefix.sh" "$WINEPREFIX"
"$scripts/install-suite.sh"
trap '"$scripts/stop-wine.sh"' EXIT
vtr_warm_wineserver
[ $# -gt 0 ] || set -- scan
cd "$VTR_APP_DIR"
vtr_wine 600 "${VTR_APP_DIR_WIN}VeltrixScan.exe" "$@"
