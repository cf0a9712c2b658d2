#!/usr/bin/env bash
# The suite's main job: set-up, build, install into a prefix, then start
# Veltrix.exe there. With a display (DISPLAY set) its window opens there and
# the command ends with it; without one it runs under an Xvfb and a prefix of
# their own, the main window's picture is written to
# build/screenshots/main-window.png and the program is closed. Arguments go
# to the scan driver VeltrixScan.exe instead (scan, clean, recover, ignore,
# analyze, defrag, info, ...).
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
[ -n "${VTR_IN_DISPLAY:-}" ] || "$scripts/build.sh"
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ]; then
  exec "$scripts/with-display.sh" --host "$0"
fi
source "$scripts/common.sh"
if [ -n "${VTR_IN_DISPLAY:-}" ]; then
  # In the Xvfb's prefix, where the suite is installed already.
  mkdir -p "$VTR_BUILD/screenshots" "$WINEPREFIX/drive_c/shots"
  cp "$VTR_BUILD/tests/tools/WindowShot.exe" "$WINEPREFIX/drive_c/shots/"
  cd "$VTR_APP_DIR"
  vtr_wine 120 "${VTR_APP_DIR_WIN}Veltrix.exe" >/dev/null 2>&1 &
  program=$!
  vtr_wine 120 'C:\shots\WindowShot.exe' 'Kel Veltrix' 'C:\shots\main-window.bmp' --close 1500
  wait "$program" || true
  convert "$WINEPREFIX/drive_c/shots/main-window.bmp" "$VTR_BUILD/screenshots/main-window.png"
  echo "run.sh: wrote $VTR_BUILD/screenshots/main-window.png"
  exit 0
fi
[ -f "$WINEPREFIX/system.reg" ] || "$scripts/make-prefix.sh" "$WINEPREFIX"
"$scripts/install-suite.sh"
trap '"$scripts/stop-wine.sh"' EXIT
vtr_warm_wineserver
cd "$VTR_APP_DIR"
if [ $# -eq 0 ]; then
  vtr_wine 86400 "${VTR_APP_DIR_WIN}Veltrix.exe"
else
  vtr_wine 600 "${VTR_APP_DIR_WIN}VeltrixScan.exe" "$@"
fi
