#!/usr/bin/env bash
# A scan in a program folder the user cannot write (a standard user's view of
# the install folder; its subfolders Log, Backup, ... stay writable, as the
# installer leaves them): the registry cleaner's scan and the main window's
# Scan each say that their results were not recorded, and LastScanReport.db
# is never made. In an Xvfb and a prefix of their own.
source "$(dirname "$0")/../../scripts/testlib.sh"
# Root writes into any folder: without the right to pass over file modes the
# wineserver (started in the prefix's display run) meets the folder's mode as
# a user does.
if [ "$(id -u)" = 0 ] && [ -z "${VTR_NO_DAC_OVERRIDE:-}" ]; then
  VTR_NO_DAC_OVERRIDE=1 exec setpriv --bounding-set=-dac_override,-dac_read_search "$0" "$@"
fi
in_display "$@"
source "$VTR_ROOT/app/tests/MainWindowDriving.sh"
source "$VTR_ROOT/app/tests/ScreenInputDriving.sh"
driver=$(lay "$VTR_FILE_RegistryModuleDriver" "Program Files/Kel Veltrix")
report=$VTR_APP_DIR/LastScanReport.db
not_recorded='The results could not be written to the program folder, so they were not recorded.'

# Only the registry (the first category) and privacy modules: no RAM step.
set_string "$product\\RC_Scan_Settings" ScanOptions '0,'
for name in RCSettings PCSettings; do set_dword "$product\\Settings" $name 1; done
for name in IOSettings ROSettings; do set_dword "$product\\Settings" $name 0; done

rm -f "$report"
chmod a-w "$VTR_APP_DIR" "$VTR_APP_DIR"/*.exe "$VTR_APP_DIR"/*.dll
trap 'chmod u+w "$VTR_APP_DIR"' EXIT
check "the program folder takes no new file" eval '! touch "$VTR_APP_DIR/probe" 2>/dev/null'

echo "== the registry cleaner's scan"
out=$(vtr_wine 120 "$driver" scan | tr -d '\r'); status=$?
last=$(printf '%s\n' "$out" | awk -F'\t' '$1 == "PROGRESS" { text = $2 } END { print text }')
echo "last status: $last"
check "the scan did not do all it was asked (exit 1)" test "$status" = 1
check "its status text says why" eval 'printf "%s" "$last" | grep -qF "$not_recorded"'
check "and still gives the count" eval 'printf "%s" "$last" | grep -q "^Total invalid entries: [0-9]*\\."'
check "no LastScanReport.db was made" test ! -e "$report"

echo "== the main window's Scan"
check "the main window opens" start
ask click 1000 >/dev/null
check "at the run's end a box says why the results were not recorded" eventually 120 box_has "$not_recorded"
picture scan-not-recorded-box
ask answer ok >/dev/null
eventually 10 no_box
for row in 1276:RC 1277:PC; do
  check "the ${row#*:} row says it was not recorded" text_is "${row%%:*}" 'Results not recorded.'
done
check "no LastScanReport.db was made" test ! -e "$report"
picture scan-not-recorded-home
press "$main" 1262   # Home again: the rows still say so
check "Home is handled" ask served
check "Home keeps the rows' word" text_is 1276 'Results not recorded.'
check "the window closes" stop
finish
