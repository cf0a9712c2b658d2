#!/usr/bin/env bash
# A picture of one window of a program of the build, as the program draws it:
# the program runs in an Xvfb and a prefix of their own (with-display.sh),
# WindowShot.exe copies the window with that title from its window DC, frame
# and children included, then closes it; the picture is written as PNG.
#   capture.sh <picture.png> <window title> <program.exe> [args...]
# Environment: VTR_SETTLE_MS (default 1500), how long the window is left to
# draw itself after it appears; VTR_DPI, the screen DPI of the prefix (Wine's
# and the suite's LogPixels) when not 96; VTR_CAPTURE_REGISTER, in-process COM
# servers of the build (':'-separated paths) registered in the prefix first.
set -uo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
if [ -z "${VTR_IN_DISPLAY:-}" ]; then
  exec "$scripts/with-display.sh" --host "$0" "$@"
fi
source "$scripts/common.sh"
picture=$1 title=$2; shift 2
shot=$VTR_BUILD/tests/tools/WindowShot.exe
[ -f "$shot" ] || { echo "capture.sh: build WindowShot first (scripts/build.sh)" >&2; exit 1; }

if [ -n "${VTR_DPI:-}" ]; then
  for key in 'HKCU\Control Panel\Desktop' \
             'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    vtr_wine 60 reg add "$key" /v LogPixels /t REG_DWORD /d "$VTR_DPI" /f >/dev/null 2>&1 ||
      { echo "capture.sh: could not set the DPI" >&2; exit 1; }
  done
fi
IFS=':' read -r -a servers <<< "${VTR_CAPTURE_REGISTER:-}"
for server in "${servers[@]}"; do
  [ -n "$server" ] || continue
  mkdir -p "$WINEPREFIX/drive_c/servers"
  cp "$server" "$WINEPREFIX/drive_c/servers/"
  vtr_wine 60 regsvr32 /s "C:\\servers\\$(basename "$server")" >/dev/null 2>&1 ||
    { echo "capture.sh: could not register $server" >&2; exit 1; }
done
"$scripts/wine-exec.sh" "$@" >/dev/null 2>&1 &
program=$!
mkdir -p "$WINEPREFIX/drive_c/shots"
"$scripts/wine-exec.sh" "$shot" "$title" 'C:\shots\window.bmp' --close "${VTR_SETTLE_MS:-1500}"
status=$?
wait "$program"
if [ "$status" -eq 0 ]; then
  convert "$WINEPREFIX/drive_c/shots/window.bmp" "$picture" && echo "capture.sh: wrote $picture"
  status=$?
fi
exit "$status"
