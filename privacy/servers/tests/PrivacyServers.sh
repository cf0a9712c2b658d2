#!/usr/bin/env bash
# The privacy cleaning servers in a prefix of their own: Tracewipe.dll is
# registered with regsvr32, its tests run against the prefix's profile (the
# Recycle Bin, Wine's XDG trash, is put where Windows keeps the user's bin on
# C:, then elsewhere) and wipe the free space of a small tmpfs drive V:; then
# the module is unregistered.
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix privacy-servers
dll=$(lay "$VTR_FILE_Tracewipe")
tests=$(lay "$VTR_FILE_PrivacyServerTests")
sid=S-1-5-21-0-0-0-1000

volume=$WINEPREFIX/drive_v
mkdir -p "$volume"
# Wine goes first, so that nothing holds the drive; then the drive, then the prefix.
trap '"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; umount "$volume" 2>/dev/null || umount -l "$volume"; rm -rf "$WINEPREFIX"' EXIT
wipe_drive=
if mount -t tmpfs -o size=4m veltrix-wipe-test "$volume"; then
  ln -sfn "$volume" "$WINEPREFIX/dosdevices/v:"
  # A fixed drive to the programs, as a local disk is.
  reg_run add 'HKLM\Software\Wine\Drives' /v 'v:' /d hd /f >/dev/null
  # Wine sees a drive added while its server runs only after a restart.
  "$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"
  vtr_warm_wineserver
  wipe_drive=V:
else
  echo "FAILED: tmpfs not mounted"
  vtr_failures=$((vtr_failures + 1))
fi

registered() { vtr_export_registry 'HKEY_LOCAL_MACHINE\Software\Classes\TWWindows.TWWindows' | grep -q 'CLSID'; }
unregistered() { ! vtr_wine 60 reg query 'HKLM\Software\Classes\TWWindows.TWWindows' >/dev/null 2>&1; }

check "regsvr32 registers the module" vtr_wine 60 regsvr32 /s "$dll"
check "its ProgIDs are in HKEY_CLASSES_ROOT" registered
windows_server='HKLM\Software\Classes\CLSID\{BC5C88A5-604A-49EA-A7EC-3ECE1A191920}\InprocServer32'
check "as in-process servers of both threading models" [ "$(reg_data "$windows_server" ThreadingModel)" = Both ]

bin=$WINEPREFIX/drive_c/\$Recycle.Bin/$sid
mkdir -p "$bin/Trash/files" "$bin/Trash/info"
out=$(XDG_DATA_HOME=$bin VTR_TRASH="C:\\\$Recycle.Bin\\$sid\\Trash" VTR_WIPE_DRIVE=$wipe_drive run_probe 500 "$tests")
status=$?
printf '%s\n' "$out"
check "the servers' tests pass" [ "$status" -eq 0 ]
check "none was skipped" bash -c '! grep -q "SKIPPED" <<<"$1"' _ "$out"

# A bin the shell keeps outside the user's bin folders.
other_trash=$WINEPREFIX/drive_c/other-trash
mkdir -p "$other_trash/Trash/files" "$other_trash/Trash/info"
out=$(XDG_DATA_HOME=$other_trash run_probe 120 "$tests" --gtest_filter='RecycleBin.*'); status=$?
printf '%s\n' "$out"
check "a bin kept elsewhere is reported and erased" [ "$status" -eq 0 ]

check "regsvr32 /u unregisters it" vtr_wine 60 regsvr32 /s /u "$dll"
check "its ProgIDs are gone" unregistered
finish
