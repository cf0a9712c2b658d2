#!/usr/bin/env bash
# The secure delete page against the real drive-wiping server, in an Xvfb and
# a prefix of their own: two small tmpfs drives of the test's own, V: a fixed
# drive to wipe and W: a removable one the server leaves alone, then the page's
# test program (SecureDelete.*) with Tracewipe.dll beside it.
source "$(dirname "$0")/../../../../scripts/testlib.sh"
if [ -z "${VTR_IN_DISPLAY:-}" ]; then
  exec "$VTR_ROOT/scripts/with-display.sh" --host bash "$0" "$@"
fi
fixed=$WINEPREFIX/drive_v removable=$WINEPREFIX/drive_w
mkdir -p "$fixed" "$removable"
# Wine goes first, so that nothing holds the drives; with-display.sh removes the prefix after.
trap '"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; for m in "$fixed" "$removable"; do umount "$m" 2>/dev/null || umount -l "$m"; done' EXIT
if ! mount -t tmpfs -o size=4m veltrix-secure-delete "$fixed" || ! mount -t tmpfs -o size=1m veltrix-secure-delete "$removable"; then
  check "two small drives can be mounted for the test (needs root)" false
  finish
  exit
fi
ln -sfn "$fixed" "$WINEPREFIX/dosdevices/v:"
ln -sfn "$removable" "$WINEPREFIX/dosdevices/w:"
reg_run add 'HKLM\Software\Wine\Drives' /v 'v:' /d hd /f >/dev/null
reg_run add 'HKLM\Software\Wine\Drives' /v 'w:' /d floppy /f >/dev/null
# VTR_DPI: the screen DPI of the run when not 96 (as scripts/capture.sh sets it).
dpi=${VTR_DPI:-96}
if [ "$dpi" != 96 ]; then
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    reg_run add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  done
fi
# Wine sees a drive added while its server runs only after a restart.
"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"
vtr_warm_wineserver
vtr_start_desktop
companions="$VTR_FILE_ArdentisDLL:$VTR_FILE_KelTQResourceDll:$VTR_FILE_ScannerStandIn:$VTR_FILE_Tracewipe"
for file in "$VTR_ROOT"/suite/setting/*_Strings.ini; do companions="$companions:setting>$file"; done
# A picture of the box that waits for the wipe:
# build/screenshots/secure-delete-wiping-<dpi>.png.
shot=$VTR_BUILD/tests/tools/WindowShot.exe shooter=
if [ -f "$shot" ]; then
  mkdir -p "$WINEPREFIX/drive_c/shots"
  "$VTR_ROOT/scripts/wine-exec.sh" "$shot" "Wiping in Progress" 'C:\shots\wiping.bmp' 200 60000 >/dev/null 2>&1 &
  shooter=$!
fi
out=$(VTR_WIPE_DRIVE=V: VTR_OTHER_DRIVE=W: VTR_GTEST=1 VTR_COMPANIONS=$companions "$VTR_ROOT/scripts/wine-exec.sh" "$VTR_FILE_suite_privacytools_tests" \
  --gtest_filter='SecureDelete.*' 2>&1); status=$?
printf '%s\n' "$out"
if [ -n "$shooter" ] && wait "$shooter"; then
  mkdir -p "$VTR_BUILD/screenshots"
  convert "$WINEPREFIX/drive_c/shots/wiping.bmp" "$VTR_BUILD/screenshots/secure-delete-wiping-$dpi.png"
fi
check "the secure delete tests pass" [ "$status" -eq 0 ]
check "none was skipped" bash -c '! grep -q "SKIPPED" <<<"$1"' _ "$out"
finish
