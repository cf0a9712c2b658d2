#!/usr/bin/env bash
# Veltrix.exe's main window seen from outside, in an Xvfb and a prefix of its
# own with the suite installed: its size per DPI and its place, the defaults
# it writes, the health picture, the Reports page over planted run reports
# and the run report viewer, Export with the mailer stand-in, the recycle-bin
# hot key, a start by the schedule; pictures of the home and Reports pages at
# 96 and 120 DPI into build/screenshots/, with a few of their pixels checked.
# Each group below is a CTest entry of its own (app_main_window_<group>),
# with an Xvfb and a prefix of its own:
#   MainWindow.sh <group>
source "$(dirname "$0")/../../scripts/testlib.sh"
group=${1:?group}
in_display "$@"
source "$VTR_ROOT/app/tests/MainWindowDriving.sh"
source "$VTR_ROOT/app/tests/ScreenInputDriving.sh"
product='HKLM\SOFTWARE\Veltrix'
reports=$VTR_APP_DIR/VeltrixScanReportDB

rect_is() {   # width height, centred on the screen
  local r; r=$(ask rect)
  echo "window: $r"
  awk -F'\t' -v w="$1" -v h="$2" '$1 == "RECT" && $4 == w && $5 == h &&
    ($2 - int(($6 - w) / 2))^2 <= 1 && ($3 - int(($7 - h) / 2))^2 <= 1 { ok = 1 } END { exit !ok }' <<< "$r"
}
# The main window's skinned buttons and the bitmap ids each is given:
# control, then normal, down, over, disabled, focus and mask (0: none).
main_skins=(
  "1262 586 587 587 586 587 474" "1010 262 263 263 262 263 474" "1011 267 268 268 267 268 474"
  "1007 493 473 473 493 473 474" "1008 275 276 276 275 276 474" "1263 589 588 588 589 588 474"
  "1009 271 272 272 271 272 474" "1169 560 559 559 560 559 474"
  "1000 594 594 594 594 594 592" "1281 591 591 0 0 0 592" "1282 591 591 0 0 0 592"
  "1001 346 0 0 0 0 592" "1006 346 0 0 0 0 592"
  "1002 484 483 483 483 483 482" "1003 481 480 480 480 480 482" "1004 257 261 261 261 261 482"
  "1005 252 256 256 256 256 482" "1148 490 489 489 489 489 491"
  "1021 536 535 535 0 535 0" "1030 149 150 150 0 150 0" "1026 542 543 543 0 0 541"
  "1210 614 614 614 614 614 615" "1028 614 614 614 614 614 615" "1170 614 614 614 614 614 615"
  "1264 614 614 614 614 614 615"
)
# The pages' buttons, made and skinned when each page is first shown: the
# boost page's Show Details links, the Reports page's Delete Log.
boost_skins=(
  "1072 322 322 322 322 322 323" "1074 322 322 322 322 322 323" "1080 322 322 322 322 322 323"
  "1081 322 322 322 322 322 323"
)
reports_skins=("1301 546 545 545 0 545 547")
# The duplicate finder page's buttons, skinned when the page is first opened.
duplicate_skins=(
  "1319 217 217 217 0 0 1500" "1335 217 217 217 0 0 1500" "1320 546 545 545 0 545 547"
  "1339 546 545 545 0 545 547"
)
# The run report viewer's caption buttons: help, minimise, close.
viewer_skins=("1026 543 542 542 0 0 541" "1021 536 535 535 0 535 0" "1030 149 149 150 0 150 0")
rows_are() { [ "$(ask rows | grep -c '^ROW')" = "$1" ]; }
rows_listed() { [ "$(ask rows | grep -c '^ROW')" -gt 0 ]; }
smaller_than() { [ "$(stat -c %s "$1")" -lt "$2" ]; }
missing() { local f; for f; do [ ! -e "$f" ] || return 1; done; }
present() { local f; for f; do [ -e "$f" ] || return 1; done; }
no_help() { [ "$(ask helpwindow)" = NOHELP ]; }
no_viewer() { [ "$(ask viewer)" = NOVIEWER ]; }
first_rows_ok() {   # 50 rows, oldest first, no _PC file
  local rows; rows=$(ask rows)
  [ "$(grep -c '^ROW' <<< "$rows")" = 50 ] && ! grep -q '_PC' <<< "$rows" &&
    [ "$(head -1 <<< "$rows" | cut -f3)" = "${VTR_APP_DIR_WIN}VeltrixScanReportDB\\$1" ]
}

group_defaults() {
  echo "== defaults on a registry without the product key; a readable value stays"
  reg_run delete "$product" /f >/dev/null 2>&1
  check "the product key is gone" [ -z "$(reg_data "$product" AppFolder)" ]
  check "the window opens" start
  echo "time from start to the painted window: $start_ms ms"
  check "RCSettings 1" [ "$(reg_data "$product\\Settings" RCSettings)" = 0x1 ]
  check "PCSettings 1" [ "$(reg_data "$product\\Settings" PCSettings)" = 0x1 ]
  check "ROSettings 1" [ "$(reg_data "$product\\Settings" ROSettings)" = 0x1 ]
  check "no IOSettings" [ -z "$(reg_data "$product\\Settings" IOSettings)" ]
  check "Netscape_Settings" [ "$(reg_data "$product\\Privacy_Settings" Netscape_Settings)" = 0xffffffb4 ]
  check "Start_Menu_Settings" [ "$(reg_data "$product\\Privacy_Settings" Start_Menu_Settings)" = 0xffffff80 ]
  check "ScanOptions" [ "$(reg_data "$product\\RC_Scan_Settings" ScanOptions)" = '0,1,2,3,4,5,6,7,8,9,10,11,12,14,' ]
  stop
  "$VTR_ROOT/scripts/install-suite.sh"
  set_dword "$product\\Settings" RCSettings 0
  set_string "$product\\Privacy_Settings" Win_Settings text
  check "the window opens again" start
  check "a readable RCSettings stays 0" [ "$(reg_data "$product\\Settings" RCSettings)" = 0x0 ]
  check "Win_Settings stored as a string is replaced" [ "$(reg_data "$product\\Privacy_Settings" Win_Settings)" = 0xffffffff ]
  stop
}

# pages_at <dpi>: size and place, the health picture and pictures of the pages at that DPI.
pages_at() {
  local dpi=$1
  echo "== size and place at $dpi DPI; the health picture; pictures of the pages"
  health=(1164 1284 1285 1286 1287)
  set_dpi $dpi
  set_string "$product\\Home_Settings" Home_RC_Details 2001
  check "the window opens at $dpi DPI" start
  if [ $dpi = 96 ]; then check "702 x 581, centred" rect_is 702 581; else check "712 x 601, centred" rect_is 712 601; fi
  check "2001 entries left: the fifth health picture alone" [ "$(shown "${health[@]}")" = $'0\t0\t0\t0\t1' ]
  check "Scan alone of Scan, Stop and Clean" [ "$(shown 1000 1001 1281 1006 1282)" = $'1\t0\t0\t0\t0' ]
  check "the results read 'Scan not done.'" [ "$(ask text 1276)" = 'Scan not done.' ]
  stop
  set_string "$product\\Home_Settings" Home_RC_Details 50
  check "the window opens at $dpi DPI once more" start
  check "50 entries left: the first health picture alone" [ "$(shown "${health[@]}")" = $'1\t0\t0\t0\t0' ]
  check "picture of the home page at $dpi DPI" picture "main-home-$dpi"
  check "every skinned button has its own bitmaps at $dpi DPI" skins_are skin -- "${main_skins[@]}"
  ask click 1263 >/dev/null
  check "the Reports page shows" eventually 30 shown_are $'1\t1\t0' 1065 1301 1164
  check "the Reports page's button has its own bitmaps at $dpi DPI" skins_are skin -- "${reports_skins[@]}"
  check "picture of the Reports page at $dpi DPI" picture "main-reports-$dpi"
  ask click 1011 >/dev/null
  check "the duplicate finder page shows" eventually 30 shown_are $'1\t1' 1322 1319
  check "the duplicate page's buttons have their own bitmaps at $dpi DPI" skins_are skin -- "${duplicate_skins[@]}"
  stop
  # The health picture's level colour along its bottom, the white page, the grey separator.
  check "home page at $dpi DPI: the first level's green gauge band" [ "$(pixel main-home-$dpi 300 265)" = 46,157,63 ]
  check "home page at $dpi DPI: the page is white" [ "$(pixel main-home-$dpi 650 200)" = 255,255,255 ]
  check "reports page at $dpi DPI: no gauge" [ "$(pixel main-reports-$dpi 300 265)" != 46,157,63 ]
}
group_pages_96() { pages_at 96; }
group_pages_120() { pages_at 120; }

group_reports() {
  echo "== the Reports page: trimmed oldest first with the _PC companions, listed, deleted, opened"
  rm -f "$reports"/*
  # 51 runs with both parts and one registry part alone: 103 files. Their days
  # of the month run against their dates, so the listing order is no guide.
  names=()
  for i in $(seq 0 51); do
    names+=("$(printf '%02d-%02d-%d_10-00-%02d' $((28 - i % 28)) $((1 + i / 28)) $((2020 + i / 28)) $((i % 60)))")
  done
  sorted=($(for n in "${names[@]}"; do echo "${n:6:4}${n:3:2}${n:0:2}${n:11} $n"; done | sort | cut -d' ' -f2))
  for i in "${!sorted[@]}"; do
    : > "$reports/${sorted[$i]}"
    [ "$i" = 1 ] || : > "$reports/${sorted[$i]}_PC"
  done
  check "103 files planted" [ "$(ls "$reports" | wc -l)" = 103 ]
  check "the window opens" start
  ask click 1263 >/dev/null
  check "the history is listed" eventually 60 rows_listed
  check "100 files are left" [ "$(ls "$reports" | wc -l)" = 100 ]
  check "the oldest run went with its companion" missing "$reports/${sorted[0]}" "$reports/${sorted[0]}_PC"
  check "the second oldest (no companion) went" missing "$reports/${sorted[1]}"
  check "the third oldest stays, both parts" present "$reports/${sorted[2]}" "$reports/${sorted[2]}_PC"

  check "50 rows, oldest first, no _PC file" first_rows_ok "${sorted[2]}"
  ask check 0 >/dev/null
  ask click 1301 >/dev/null
  check "Delete Log removes the ticked run and its companion" eventually 10 missing "$reports/${sorted[2]}" "$reports/${sorted[2]}_PC"
  check "49 rows are left" eventually 60 rows_are 49
  ask click 1301 >/dev/null
  check "Delete Log with nothing ticked asks for a choice" \
    eventually 30 box_is '||||Please select the option(s) to delete.'
  ask answer ok >/dev/null
  eventually 10 no_box
  # The run to open: two registry categories and a privacy area with two files.
  run=${sorted[3]}
  python3 - "$reports/$run" <<'PY'
import struct, sys
def text(s, units): return s.encode('utf-16-le').ljust(units * 2, b'\0')
def rc(key, value, data, category, kind): return text(key, 260) + text(value, 260) + text(data, 10) + struct.pack('<ii', category, kind)
def pc(t, kind): return text(t, 5024) + struct.pack('<i', kind) + b'\0' * 12
open(sys.argv[1], 'wb').write(rc('HKEY_CURRENT_USER\\Software\\Gone', 'Path', 'C:\\gone', 0, 1) +
                              rc('HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.zzz', '', '', 7, 2) +
                              rc('HKEY_CURRENT_USER\\Software\\Gone2', 'Run', 'x.exe', 0, 1))
open(sys.argv[1] + '_PC', 'wb').write(pc('Windows', 0) + pc('Recent Documents', 1) + pc('C:\\a.txt', 2) + pc('C:\\b.txt', 2))
PY
  ask activate 0 >/dev/null
  check "activating the run opens the viewer" eventually 30 ask viewer
  viewer=$(ask viewer); echo "viewer: $viewer"
  check "its heading is the run's date and time" \
    [ "$(cut -f2 <<< "$viewer")" = "Date:${run:0:10} Time:${run:11:8}" ]
  check "two categories with three entries make five tree rows" [ "$(cut -f3 <<< "$viewer")" = 5 ]
  check "the privacy rows: spacer, OPTION, spacer, SUBOPTION, two FILENAME" \
    [ "$(cut -f4- <<< "$viewer")" = $'6\t /|Windows/OPTION| /|Recent Documents/SUBOPTION|C:\\a.txt/FILENAME|C:\\b.txt/FILENAME' ]
  check "picture of the run report viewer" picture main-viewer-96 'Reports - Kel Veltrix'
  check "the viewer's caption buttons have the suite's caption pictures" \
    skins_are skinowned 'Reports - Kel Veltrix' -- "${viewer_skins[@]}"
  launches=$VTR_APP_DIR/KelLauncher.starts.txt
  rm -f "$launches"
  ask viewerhelp >/dev/null
  check "the viewer's help starts the launcher with the help file" \
    eventually 20 grep -qxF $'START\tC:\\Program Files\\Kel Veltrix\\KelLauncher.exe\t"C:\\Program Files\\Kel Veltrix\\Veltrix.chm"\r' "$launches"
  ask closeviewer >/dev/null
  check "the viewer closes" eventually 10 no_viewer
  stop
}

group_export() {
  echo "== Export: the reports are shown and the mailer starts only after OK; the third offers to empty the log"
  starts=$VTR_APP_DIR/Tarnwell.starts.txt
  rm -f "$starts"
  reg_run delete "$product" /v ClearLogCnt /f >/dev/null 2>&1
  check "the window opens" start
  ask click 1009 >/dev/null
  check "Export shows what would be sent" eventually 120 box_has 'SystemLog.txt'
  check "and names the program log" [ -n "$(box_text | grep -F 'VeltrixLog.Log')" ]
  check "nothing started before the answer" [ ! -e "$starts" ]
  ask answer cancel >/dev/null
  check "Cancel closes the question" eventually 10 no_box
  check "and starts nothing" [ ! -e "$starts" ]
  check "the registry information log holds its sections once" \
    [ "$(grep -c 'End Registry Info Log' "$VTR_APP_DIR/Log/RegistryInfo.txt")" = 1 ]
  ask click 1009 >/dev/null
  eventually 120 has_box
  ask answer ok >/dev/null
  check "OK starts the mailer by its absolute path" \
    eventually 20 grep -qxF $'START\tC:\\Program Files\\Kel Veltrix\\Tarnwell.exe\t-MAil For try\r' "$starts"
  check "ClearLogCnt counts the two Exports" [ "$(reg_data "$product" ClearLogCnt)" = 0x2 ]
  log_size_before=$(stat -c %s "$VTR_APP_DIR/Log/VeltrixLog.Log")
  ask click 1009 >/dev/null
  check "the third Export asks before emptying the program log" eventually 120 box_has 'empty it'
  ask answer ok >/dev/null
  check "the program log is emptied" eventually 30 smaller_than "$VTR_APP_DIR/Log/VeltrixLog.Log" "$log_size_before"
  check "ClearLogCnt is 0 again" [ "$(reg_data "$product" ClearLogCnt)" = 0x0 ]
  check "the mailer was started once" [ "$(grep -c '^START' "$starts")" = 1 ]
  stop
}

group_help() {
  echo "== help opens the help file of the program folder, and only that"
  check "the window opens" start
  check "a button's tool tip shows under the mouse" \
    [ "$(ask hover 1010)" = $'TIP\t Allows you to customize the settings of Kel Veltrix' ]
  check "Esc is handled" ask key 27
  check "and leaves the window open" has_window
  ask key 112 >/dev/null  # F1
  check "F1 opens the help window" eventually 30 ask helpwindow
  stop
  check "the help window goes with the program" eventually 20 no_help
  mv "$VTR_APP_DIR/Veltrix.chm" "$VTR_APP_DIR/Veltrix.chm.away"
  check "the window opens" start
  press "$main" 1026
  check "Help is handled" ask served
  check "without the file nothing opens" no_help
  stop
  mv "$VTR_APP_DIR/Veltrix.chm.away" "$VTR_APP_DIR/Veltrix.chm"
}

group_hotkey() {
  echo "== the recycle-bin hot key"
  check "without the option Ctrl+Shift+B is free" [ "$(ask hotkey)" = FREE ]
  set_dword "$product\\Privacy_Settings\\Windows" Windows_HotKeyRecycle 1
  check "the window opens" start
  check "with it the window holds Ctrl+Shift+B" [ "$(ask hotkey)" = HELD ]
  stop
  check "it goes with the window" [ "$(ask hotkey)" = FREE ]
}

group_schedule() {
  echo "== -SCHEDULAR with SystemTrayFlag 1 reaches the scheduled run after the initialisation"
  set_dword "$product" SystemTrayFlag 1
  set_dword "$product\\Schedule_Info" RC 1
  set_dword "$product\\Schedule_Info" IO 0
  set_dword "$product\\Settings" IOSettings 1
  # Empty keys enough to keep the registry step going while the checks below
  # look at the boost page: a short run would be back on the home page first.
  {
    printf 'Windows Registry Editor Version 5.00\n'
    for i in $(seq 1500); do printf '\n[HKEY_CURRENT_USER\\Software\\VeltrixScheduleMany-%d]\n' "$i"; done
  } > "$WINEPREFIX/drive_c/many.reg"
  vtr_wine 60 regedit /s 'C:\many.reg'
  check "the window opens" start -schedular
  check "on the boost page" eventually 30 shown_are $'1\t1\t0' 1049 1075 1167
  check "IO not chosen, whatever Settings says" eventually 30 text_is 1070 'This option is not selected.'
  rc_step_began() {
    local text; text=$(ask text 1075)
    echo "RC: $text"
    [ "$text" != 'This option is not selected.' ] && [ "$text" != 'Registry Cleaner Boost Results' ]
  }
  check "the schedule's choice: RC chosen, its step under way" rc_step_began
  check "SystemTrayFlag is cleared" [ "$(reg_data "$product" SystemTrayFlag)" = 0x0 ]
  check "the log names the schedule as the run's origin" \
    grep -q 'Scheduled boost run started from the schedule' "$VTR_APP_DIR/Log/VeltrixLog.Log"
  # The run is under way: closing asks first (app/tests/BoostRun.sh tests the run itself).
  ask close >/dev/null
  eventually 30 has_box && ask answer ok >/dev/null
  check "the window closes after the run has stopped" eventually 60 gone "$started"
}

"group_$group"
finish
