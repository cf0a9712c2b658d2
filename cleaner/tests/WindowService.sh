#!/usr/bin/env bash
# The registry cleaner window's pages as a standard user on Windows 7 with the
# real service VTRVistaService.exe installed and running, in an Xvfb and a
# prefix of their own with the suite installed. The window (CleanerGallery.exe
# laid into the program folder beside the standard-user Calderin.dll, wired to
# the service link as the main window wires it) is driven from outside by
# CleanerWindowProbe; what each page did is checked in the registry and the
# files: the scan options stored and reset, a restore point made through the
# service and the stand-in SrClient.dll and removed in process, ignored
# entries taken off their list, the defragmenter's analysis of test hives,
# the startup entries exported, inserted (machine-wide, through the service),
# changed and deleted.
source "$(dirname "$0")/../../scripts/testlib.sh"
in_display "$@"
drive_c=$WINEPREFIX/drive_c
app=$VTR_APP_DIR
log=$app/Log/VeltrixLogService.Log
service_exe="${VTR_APP_DIR_WIN}VTRVistaService.exe"
probe=$(lay "$VTR_FILE_CleanerWindowProbe")
hive_probe=$(lay "$VTR_FILE_HiveBackupProbe")
cp "$VTR_FILE_CleanerGallery" "$app/"
cp "$VTR_BUILD/standins/calderin-standard-user/Calderin.dll" "$app/Calderin.dll"
scan='HKLM\SOFTWARE\Veltrix\RC_Scan_Settings'
user_run='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
machine_run='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
user_key='HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'

ask() { run_probe 30 "$probe" "$@"; }
equal() { [ "$1" = "$2" ] || { printf 'expected [%s], got [%s]\n' "$1" "$2"; false; }; }
sc() { vtr_wine 60 sc "$@" </dev/null | tr -d '\r'; }
# The line of a value as reg.exe shows it: name, type, data.
reg_line() { run_probe 30 reg query "$1" /v "$2" </dev/null 2>/dev/null | grep -i -F -- "$2" | sed 's/^ *//'; }
no_value() { ! reg_data "$1" "$2" >/dev/null; }
box_text() { ask box | sed -n 's/^BOX\t//p'; }
box_is() { [ "$(box_text)" = "$1" ]; }
# answered <text>: the window shows that message; OK closes it.
answered() {
  eventually 60 box_is "$1" || return 1
  ask answer ok >/dev/null
  eventually 30 eval '[ "$(ask box)" = NOBOX ]'
}
rows() { ask rows "$1"; }
# row_of <list> <column 1 text>: the index of the first row with that name.
row_of() { rows "$1" | awk -F'\t' -v n="$2" '$4 == n { print NR - 1; exit }'; }
has_row() { [ -n "$(row_of "$1" "$2")" ]; }
page_is() { [ "$(ask page)" = "$1" ]; }
open_tab() { ask tab "$1" >/dev/null && eventually 30 page_is "$2"; }
log_count() { local n; n=$(grep -c -F -- "$1" "$log" 2>/dev/null); echo "${n:-0}"; }

# What the pages find when they start: two ignored entries of the startup
# programs category, test hives in the hive list, startup entries of the user
# and of the machine (an expandable one) and a program whose path holds blanks.
ignore() { vtr_wine 60 "${VTR_APP_DIR_WIN}VeltrixScan.exe" ignore "$@" </dev/null | tr -d '\r'; }
for name in VtrIgnoredA VtrIgnoredB; do
  ignore add 0 "$user_key" "$name" "C:\\nowhere\\$name.exe" >/dev/null
done
check "two entries are on the ignore list before the window starts" \
  equal 2 "$(ignore list 0 | grep -c VtrIgnored)"
mkdir -p "$drive_c/hives" "$drive_c/exports" "$drive_c/Program Files/Vtr Tool"
run_probe 120 "$hive_probe" hives 'C:\hives' VtrHiveA VtrHiveB >/dev/null
truncate -s 64K "$drive_c/hives/VtrHiveA.hive"
truncate -s 32K "$drive_c/hives/VtrHiveB.hive"
cp "$drive_c/windows/system32/notepad.exe" "$drive_c/Program Files/Vtr Tool/vtr tool.exe"
reg_run add "$user_run" /v VtrE2EUser /d 'C:\windows\system32\notepad.exe' /f >/dev/null
reg_run add "$machine_run" /v VtrE2EMachine /t REG_EXPAND_SZ /d '%SystemRoot%\system32\notepad.exe' /f >/dev/null

vtr_wine 800 "${VTR_APP_DIR_WIN}CleanerGallery.exe" 0 </dev/null >/dev/null 2>&1 &
window=$!
check "the registry cleaner window opens" eventually 60 eval '[ "$(ask find)" = WINDOW ]'
sc create VLXVistaSvc binPath= "\"$service_exe\"" >/dev/null
check "the service starts" eval 'sc start VLXVistaSvc >/dev/null'
check "... and runs" eventually 30 eval 'sc query VLXVistaSvc | grep -q "STATE.*4"'
refused=$(log_count Refused)

echo "== scan options"
check "the scan options page is shown" page_is "Scan"
ask check 1011 0 >/dev/null
ask check 1011 13 >/dev/null
ask click 2 >/dev/null
check "Set with rows 0 and 13 ticked says so" answered '|||Setting saved.'
check "... and stores their ids" eval 'reg_line "$scan" ScanOptions | grep -q -x "ScanOptions *REG_SZ *0,13,"'
ask click 1 >/dev/null
check "Reset deletes the stored choice" eventually 30 no_value "$scan" ScanOptions
check "... and clears the rows" equal "" "$(rows 1011 | awk -F'\t' '$2 == 1')"
ask click 2 >/dev/null
check "Set with no row ticked asks for one" answered '|||Please select the option(s) to scan.'
check "... and stores nothing" no_value "$scan" ScanOptions

echo "== restore points"
open_tab 2 "Restore Point"
check "the restore point page is shown" page_is "Restore Point"
ask settext 1074 'Veltrix window end to end' >/dev/null
ask click 1041 >/dev/null
check "a restore point is made through the service" answered '|||Restore point created successfully!'
ini=$app/RestoreConfig.ini
points=$drive_c/windows/system32/RestorePoints.txt
sequence=$(tr -d '\r\0' <"$ini" 2>/dev/null | sed -n 's/^Veltrix window end to end=//p')
check "... recorded with its number in the program folder's RestoreConfig.ini" grep -q -x '[0-9][0-9]*' <<<"$sequence"
check "... the only RestoreConfig.ini of the prefix" \
  equal "$ini" "$(find "$drive_c" -name RestoreConfig.ini -not -path '*/windows/temp/*')"
check "... made and closed by the stand-in client" grep -q -x "$sequence closed .* Veltrix window end to end" "$points"
check "... and listed on the page by its description" eval 'rows 1076 | cut -f3 | grep -q -x "Veltrix window end to end"'
ask settext 1074 'Veltrix window end to end' >/dev/null
ask click 1041 >/dev/null
check "a second point of that description is refused" \
  answered '|||Restore point name already exist, Please give other name!'
check "... and none is made" equal 1 "$(grep -c 'Veltrix window end to end' "$points")"
ask select 1076 0 >/dev/null
ask click 1078 >/dev/null
check "the point is removed" answered '|||Restore point removed successfully'
check "... from the client" eval '! grep -q "^$sequence " "$points"'
check "... marked removed in RestoreConfig.ini" eval 'tr -d "\r\0" <"$ini" | grep -q -x "Veltrix window end to end=-1"'
check "... and from the list" equal "" "$(rows 1076)"

echo "== ignore list"
open_tab 3 "Ignore List"
check "the ignore list page is shown" page_is "Ignore List"
ask click 1010 >/dev/null
ask click 1003 >/dev/null
check "Recover of every ticked entry reports them" \
  answered '|||Recoverd Successfully|Entries taken off the ignore list: 2'
check "... the entries are off the ignore list" equal 0 "$(ignore list 0 | grep -c VtrIgnored)"

echo "== defragmenter"
open_tab 5 "Defrag"
check "the defragmenter page is shown" page_is "Defrag"
ask click 1122 >/dev/null
check "the analysis through the service shows the size before" eventually 120 eval '[ "$(ask text 1169)" = "96 KB" ]'
check "... the size after" equal "0 KB" "$(ask text 1170)"
check "... the saving" equal "96 KB  ( 100 %)" "$(ask text 1171)"
check "... Analyze is enabled again" eventually 30 eval '[ "$(ask enabled 1122)" = 1 ]'
check "... leaving no copies" equal "" "$(cd "$drive_c/hives" && ls ./*.bk 2>/dev/null)"
check "... asked of the service as an analysis only" equal "1 0" \
  "$(log_count 'Defragmenter request: analyse the hives') $(log_count 'Defragmenter request: defragment')"
check "... replacing no hive at the restart" eval '! run_probe 120 "$hive_probe" pending | grep -q -i VtrHive'

echo "== startup entries"
open_tab 4 "Startup"
check "the startup page is shown" page_is "Startup"
check "it lists the user's entry" has_row 1170 VtrE2EUser
check "... and the machine's" has_row 1170 VtrE2EMachine
ask check 1170 "$(row_of 1170 VtrE2EUser)" >/dev/null
export_to() {
  ask click 1171 >/dev/null
  eventually 30 ask save "$1" >/dev/null || return 1
  answered '||||Startup Entries exported successfully'
}
check "an export to a name without an extension succeeds" export_to 'C:\exports\first'
check "... into that name with .txt" test -s "$drive_c/exports/first.txt"
check "... listing the user's and the machine's entries" \
  eval 'grep -a -q VtrE2EUser "$drive_c/exports/first.txt" && grep -a -q VtrE2EMachine "$drive_c/exports/first.txt"'
check "an export to a name ending in .txt succeeds" export_to 'C:\exports\second.txt'
check "... into that very name" eval 'test -s "$drive_c/exports/second.txt" && test ! -e "$drive_c/exports/second.txt.txt"'

ask click 1052 >/dev/null
insert=(--in 'Startup Insert - Kel Veltrix')
check "Insert opens its dialog" eventually 30 eval '[ "$(ask "${insert[@]}" find)" = WINDOW ]'
ask "${insert[@]}" click 1178 >/dev/null
ask "${insert[@]}" settext 1185 VtrE2EInserted >/dev/null
ask "${insert[@]}" settext 1186 'C:\Program Files\Vtr Tool\vtr tool.exe' >/dev/null
ask "${insert[@]}" click 1031 >/dev/null
check "... which closes on OK" eventually 30 eval '[ "$(ask "${insert[@]}" find)" = NONE ]'
check "the machine-wide entry is inserted through the service, its path in quotes" eventually 30 eval \
  'reg_line "$machine_run" VtrE2EInserted | grep -q -x -F "VtrE2EInserted    REG_SZ    \"C:\Program Files\Vtr Tool\vtr tool.exe\""'
check "... and listed" eventually 30 has_row 1170 VtrE2EInserted

ask check 1170 "$(row_of 1170 VtrE2EMachine)" >/dev/null
ask click 1041 >/dev/null
change=(--in 'Startup Change - Kel Veltrix')
check "Change opens its dialog" eventually 30 eval '[ "$(ask "${change[@]}" find)" = WINDOW ]'
check "... with the entry's data" equal '%SystemRoot%\system32\notepad.exe' "$(ask "${change[@]}" text 1172)"
ask "${change[@]}" settext 1172 '%SystemRoot%\system32\winver.exe' >/dev/null
ask "${change[@]}" click 1031 >/dev/null
check "... which closes on OK" eventually 30 eval '[ "$(ask "${change[@]}" find)" = NONE ]'
check "the machine's entry holds the new data and keeps its type" eventually 30 eval \
  'reg_line "$machine_run" VtrE2EMachine | grep -q -x -F "VtrE2EMachine    REG_EXPAND_SZ    %SystemRoot%\system32\winver.exe"'
check "... its row shows it" eval 'rows 1170 | awk -F"\t" "\$4 == \"VtrE2EMachine\" { print \$5 }" | grep -q -x -F "%SystemRoot%\system32\winver.exe"'
check "... and no row is ticked" equal "" "$(rows 1170 | awk -F'\t' '$2 == 1')"

ask check 1170 "$(row_of 1170 VtrE2EInserted)" >/dev/null
ask check 1170 "$(row_of 1170 VtrE2EUser)" >/dev/null
ask click 1125 >/dev/null
check "Delete removes the machine's entry through the service" eventually 30 no_value "$machine_run" VtrE2EInserted
check "... and the user's" eventually 30 no_value "$user_run" VtrE2EUser
check "... and their rows" eval '! has_row 1170 VtrE2EInserted && ! has_row 1170 VtrE2EUser'
check "... leaving the entry not ticked" eval 'reg_line "$machine_run" VtrE2EMachine | grep -q winver'

check "the service refused none of the pages' requests" equal "$refused" "$(log_count Refused)"
check "the service did the two exports, the insert and the two deletes" equal "2 1 2" \
  "$(log_count 'Options request: export the startup entries') $(log_count 'Options request: insert a startup entry') $(log_count 'Options request: delete a startup entry')"
echo "--- the service log"; cat "$log"
echo "--- the program's log"; cat "$app/Log/VeltrixLog.Log" 2>/dev/null
vtr_wine 30 "$probe" click 3 >/dev/null
check "the window closes" ends_within 30 "$window"
sc stop VLXVistaSvc >/dev/null
finish
