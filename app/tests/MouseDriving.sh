#!/usr/bin/env bash
# Veltrix.exe driven with a person's mouse (real clicks at the screen, from
# MouseProbe), in an Xvfb and a prefix of its own with the suite installed:
# the Settings dialog's switches and module buttons inside their group boxes,
# the registry cleaner's tabs and its backup tab's controls, the windows that
# stay modal at every depth, the navigation buttons' highlight, the place of
# message boxes and module windows, and Stop during a boost run.
source "$(dirname "$0")/../../scripts/testlib.sh"
in_display "$@"
# A machine of 512 MB for the program (tools/MemoryStatus.h): its boost runs'
# RAM step claims a few hundred megabytes, never the host's available memory.
export VTR_TEST_MEMORY_MB=512
source "$VTR_ROOT/app/tests/MainWindowDriving.sh"
source "$VTR_ROOT/app/tests/ScreenInputDriving.sh"
lay "$VTR_FILE_TextFitHook" >/dev/null
cleaner_probe=$(lay "$VTR_FILE_CleanerWindowProbe")
cleaner='Registry Cleaner - Kel Veltrix'

setting_is() {
  local got; got=$(reg_data "$product\\Settings" "$1")
  [ "$got" = "$2" ] || { echo "$1 is $got, not $2"; return 1; }
}

check "the main window opens" start
echo "== Settings"
press "$main" 1010
check "the Settings dialog opens on a click" eventually 30 open_window "$settings"
check "and disables the main window" enabled_is "$main" 0
before=$(reg_data "$product\\Settings" RCSettings)
echo "RCSettings before: $before"
press "$settings" 1046
if [ "$before" = 0x1 ]; then want=0x0; else want=0x1; fi
check "a click on the registry cleaner's switch turns it" eventually 10 setting_is RCSettings "$want"
sleep 1   # no double click
press "$settings" 1046
check "and a second click back" eventually 10 setting_is RCSettings "${before:-0x1}"
press "$settings" 1169
check "the registry cleaner's module button opens its window" eventually 30 open_window "$cleaner"
check "over the Settings dialog, which it disables" enabled_is "$settings" 0
check "the main window stays disabled" enabled_is "$main" 0

echo "== the registry cleaner's tabs"
page_is() { [ "$(run_probe 30 "$cleaner_probe" page)" = "$1" ]; }
box_of() { run_probe 30 "$cleaner_probe" box | cut -f2; }
# The tab buttons' ids, left to right (the cleaner's first six tabs), then Registry Backup.
# Defrag and Registry Backup share the id 1116.
tab_pages=('1113 1' 'Restore Point' '1114 1' 'Ignore List' '1116 1' 'Defrag' '1115 1' 'Startup'
           '1116 2' 'Registry Backup' '1111 1' 'Scan')
for ((i = 0; i < ${#tab_pages[@]}; i += 2)); do
  press "$cleaner" ${tab_pages[$i]}
  check "a click on tab ${tab_pages[$i]} shows ${tab_pages[$((i + 1))]}" eventually 10 page_is "${tab_pages[$((i + 1))]}"
done

echo "== the Registry Backup tab"
press "$cleaner" 1116 2
eventually 10 page_is 'Registry Backup'
# choice_picture <name>: the picture of the two choices, Restore and Delete.
choice_picture() {
  picture "$1-window" "$cleaner" && control_picture "$1-window" "$cleaner" 1143 "$1"
}
# choice_shows <name> <same_picture|differ>: the choices' picture, taken
# anew, compared with the first one (for eventually).
choice_shows() { choice_picture "$1" && "$2" mouse-choice-first "$1"; }
settled_picture mouse-choice-first-window "$cleaner"
control_picture mouse-choice-first-window "$cleaner" 1143 mouse-choice-first
press "$cleaner" 1080
check "a click on Delete changes the choice" eventually 10 choice_shows mouse-choice-delete differ
press "$cleaner" 1143
check "a click on Restore changes it back" eventually 10 choice_shows mouse-choice-restore same_picture
press "$cleaner" 1052
check "a click on Start Backup asks first" eventually 10 \
  eval '[ "$(box_of)" = "|||It is strongly recommended to close all running applications before proceeding for Backup." ]'
# centred <title>: the window's centre is its owner's (within 2 pixels).
centred() {
  local l t r b ol ot or ob
  local place; place=$(m place "$1") || { echo "no window $1"; return 1; }
  read -r _ l t r b ol ot or ob <<< "$place"
  local dx=$(( (l + r) / 2 - (ol + or) / 2 )) dy=$(( (t + b) / 2 - (ot + ob) / 2 ))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && return 0
  echo "$1 at $l,$t-$r,$b, its owner at $ol,$ot-$or,$ob"; return 1
}
# The box is the topmost window titled as the main window.
check "the box stands centred on the registry cleaner window" centred "$main"
run_probe 30 "$cleaner_probe" answer ok >/dev/null
# Wine's hive list is empty: the backup ends at once and says why.
check "a backup that cannot be made says why" eventually 60 \
  eval '[ "$(box_of)" = "|||Backup is not completed.|The system'"'"'s hive list names no registry hive files." ]'
picture mouse-backup-not-completed "$main"
run_probe 30 "$cleaner_probe" answer ok >/dev/null

echo "== the Defrag tab's Analyze"
press "$cleaner" 1116 1
eventually 10 page_is 'Defrag'
press "$cleaner" 1122
check "an analysis that cannot run says why" eventually 60 \
  eval '[ "$(box_of)" = "||The registry could not be analysed.|The system'"'"'s hive list names no registry hive files." ]'
picture mouse-analysis-failed "$main"
check "and logs it" grep -q "CDefragmentDlg::Analyze: the system's hive list names no registry hive files" \
  "$VTR_APP_DIR/Log/VeltrixLog.Log"
run_probe 30 "$cleaner_probe" answer ok >/dev/null

echo "== modal at every depth"
press "$cleaner" 3
check "the registry cleaner window closes on a click" eventually 30 closed_window "$cleaner"
check "the Settings dialog takes input again" eventually 10 enabled_is "$settings" 1
check "the main window stays disabled under it" enabled_is "$main" 0
for window in '1191 RAM Optimizer Report - Kel Veltrix' '1190 Internet Optimizer - Kel Veltrix'; do
  title=${window#* }
  press "$settings" "${window%% *}"
  check "$title opens from the Settings dialog" eventually 30 open_window "$title"
  check "centred on it" centred "$title"
  check "and disables it" enabled_is "$settings" 0
  press "$title" 1030
  check "$title closes on a click" eventually 30 closed_window "$title"
  check "the Settings dialog takes input again" eventually 10 enabled_is "$settings" 1
  check "the main window stays disabled" enabled_is "$main" 0
done
press "$settings" 1030
check "the Settings dialog closes on a click" eventually 30 closed_window "$settings"
check "the main window takes input again" eventually 10 enabled_is "$main" 1

echo "== the navigation buttons' highlight"
navigation=(1263 1011 1007)
m park
# Once the windows closed before are gone from the screen.
settled_picture mouse-nav-before
press "$main" 1263
press "$main" 1011
press "$main" 1262
eventually 10 shown_are 1 1167
m park
settled_picture mouse-nav-after
for id in "${navigation[@]}"; do
  button_picture mouse-nav-before "$id" "mouse-nav-$id-before"
  button_picture mouse-nav-after "$id" "mouse-nav-$id-after"
done
check "a page's button visited and left looks as before (reports)" same_picture mouse-nav-1263-before mouse-nav-1263-after
check "a page's button visited and left looks as before (duplicates)" same_picture mouse-nav-1011-before mouse-nav-1011-after
check "a button not visited looks as before" same_picture mouse-nav-1007-before mouse-nav-1007-after

echo "== Stop during a boost run"
for name in RCSettings PCSettings IOSettings ROSettings; do set_dword "$product\\Settings" $name 0; done
press "$main" 1000
check "Scan with no module chosen asks for one" eventually 30 box_is '||||| Please select atleast one option to scan!'
check "in a box centred on the main window" centred "$main"
ask answer ok >/dev/null
eventually 10 no_box
# Every category, so that the registry step lasts; a small RAM target.
set_string "$product\\RC_Scan_Settings" ScanOptions '0,1,2,3,4,5,6,7,8,9,10,11,12,14,'
set_dword "$product\\RAM_Settings" MemoryToFree 16
for name in RCSettings PCSettings IOSettings ROSettings; do set_dword "$product\\Settings" $name 1; done
press "$main" 1000
check "the run starts and Stop shows" eventually 30 shown_are $'1\t0' 1001 1000
picture mouse-boost-running
press "$main" 1001
run_ended() { [ "$(shown 1281 1001 1000)" = $'1\t0\t0' ]; }
check "a click on Stop ends the run" eventually 60 run_ended
# The RAM step, the last, never did its work: the run stopped before or in it.
ram_not_done() {
  local ram; ram=$(ask text 1279)
  [[ ! "$ram" =~ (Memory\ Recovered|Memory\ is\ Optimized) ]] && return 0
  for id in 1276 1277 1278 1279; do echo "$id: $(ask text $id)"; done
  return 1
}
# Clean shows with the run's last call on the window's thread: every step's
# text has been written by then.
check "the run stopped before the RAM step's work" ram_not_done
details='Registry Cleaner Details - Kel Veltrix'
eventually 10 enabled_is "$main" 1
press "$main" 1210
check "the registry row's Detail opens the details dialog" eventually 30 open_window "$details"
check "which disables the main window" enabled_is "$main" 0
press "$details" 2
check "it closes on a click" eventually 30 closed_window "$details"
check "and the main window takes input again" eventually 10 enabled_is "$main" 1
check "the window closes" stop

echo "== pictures of the pages changed, at 96 and 120 DPI"
for dpi in 96 120; do
  set_dpi "$dpi"
  check "the window opens at $dpi DPI" start
  press "$main" 1000
  eventually 60 shown_are $'1\t1' 1124 1132
  check "a run's picture at $dpi DPI" picture "mouse-run-$dpi"
  check "no text of the boost page is cut at $dpi DPI" m fits "$main"
  check "the run ends at $dpi DPI" eventually 120 run_ended
  m park
  check "the home rows' picture at $dpi DPI" settled_picture "mouse-home-$dpi"
  check "no text of the home page is cut at $dpi DPI" m fits "$main"
  press "$main" 1011
  check "the duplicate page shows at $dpi DPI" eventually 10 shown_are 1 1318
  m park
  check "the duplicate page's picture at $dpi DPI" settled_picture "mouse-duplicates-$dpi"
  check "no text of the duplicate page is cut at $dpi DPI" m fits "$main"
  check "the window closes" stop
done
set_dpi 96
finish
