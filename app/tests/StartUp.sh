#!/usr/bin/env bash
# Veltrix.exe's start-up seen from outside, in an Xvfb and a prefix of its own
# with the suite installed: the first start opens the main window (for now
# the main window), a second one hands its request to it and ends, the
# command words, the tray program's start (the real one, seen through its
# hidden window) and the "AUTOSCAN" logon start.
source "$(dirname "$0")/../../scripts/testlib.sh"
in_display "$@"
probe=$(lay "$VTR_FILE_MainWindowProbe")
# The probe waits on the window's thread through its hook, loaded from beside it.
lay "$(dirname "$VTR_FILE_MainWindowProbe")/TakenMessageHook.dll" >/dev/null
tray_probe=$(lay "$VTR_FILE_TrayProbe")
veltrix="${VTR_APP_DIR_WIN}Veltrix.exe"
program_tray='C:\Program Files\Kel Veltrix\VTRSysTray.exe'
run_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'

window() { run_probe 30 "$probe" find; }
has_window() { window | grep -q '^WINDOW'; }
no_window() { ! has_window; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# Writes the logon start's Run value for the program <path>.
plant_autoscan() { set_string "$run_key" VeltrixAutoScan "\"$1\" -AUTOSCAN"; }
# The running tray program: a field of its line (7 its program's path, 8 its
# command line), empty when none runs.
tray_field() { run_probe 30 "$tray_probe" tray | awk -F'\t' -v n="$1" '$1 == "TRAY" { print $n }'; }
tray_runs_from() { [ "$(tray_field 7)" = "$1" ]; }
tray_not_from() { ! tray_runs_from "$1"; }
no_tray() { [ "$(run_probe 30 "$tray_probe" tray)" = NOTRAY ]; }
# The tray programs' processes, by the paths of their program files: there
# from the moment they were started, before their windows.
tray_processes() { run_probe 30 "$tray_probe" processes VTRSysTray.exe | awk -F'\t' '$1 == "PROC" { print $3 }'; }
no_tray_process_from() { ! tray_processes | grep -qixF "$1"; }
no_tray_process() { [ -z "$(tray_processes)" ]; }
# How long after its process started the window was first seen (in $seen_ms).
window_seen() { local line; line=$(run_probe 30 "$probe" age) || return 1; seen_ms=${line#AGE$'\t'}; }
# Its command line is its program's path alone (quoted or not).
tray_without_arguments() {
  local line quoted="\"$program_tray\""; line=$(tray_field 8)
  line=${line#"$quoted"}; line=${line#"$program_tray"}
  [ -z "${line// /}" ]
}
# Starts Veltrix.exe in the background (its process id in $started) and
# waits for its window.
start_first() {
  vtr_wine 280 "$@" >/dev/null 2>&1 &
  started=$!
  eventually 30 has_window
}
close_window() {
  run_probe 30 "$probe" close >/dev/null
  eventually 30 gone "$started"
}
# Runs a second start to its end; true when it ended by itself within 30 s.
second_start() { vtr_wine 30 "$veltrix" "$@" >/dev/null 2>&1; }
end_tray() { run_probe 30 "$tray_probe" end >/dev/null; eventually 10 no_tray; }
box_text() { run_probe 30 "$probe" box | awk -F'\t' '$1 == "BOX" { print $2 }'; }
has_box() { run_probe 30 "$probe" box | grep -q '^BOX'; }
no_box() { [ "$(run_probe 30 "$probe" box)" = NOBOX ]; }
field() { window | awk -F'\t' -v n="$1" '$1 == "WINDOW" { print $n }'; }
# A predicate, so that eventually asks the window again on each try.
minimised() { [ "$(field 4)" = 1 ]; }
shown_normally() { [ "$(field 2)$(field 3)$(field 4)" = 110 ]; }

echo "== a first start opens the window, started with ORLIDENDB"
check "the first start shows its window" start_first "$veltrix" -ORLIDENDB
# The window exists before its initialisation shows it.
check "one window, visible, not minimised" eventually 30 shown_normally
check "ShowAdminIgnoreDb is 1" [ "$(reg_data 'HKLM\SOFTWARE\Veltrix' ShowAdminIgnoreDb)" = 0x1 ]
check "the tray program was started by its absolute path" eventually 20 tray_runs_from "$program_tray"
check "... without arguments" tray_without_arguments

echo "== second starts hand their request to the running window"
run_probe 30 "$probe" minimize >/dev/null
check "the window is minimised" eventually 10 minimised
check "a plain second start ends by itself" second_start
check "it restored the window" [ "$(field 4)" = 0 ]
check "no schedule notice" no_box
end_tray
check "a plain second start with the tray ended ends by itself" second_start
check "a second start also starts the tray program" eventually 20 tray_runs_from "$program_tray"
check "a second start with -SCHEDULAR ends by itself" second_start -SCHEDULAR
check "the window was told a scheduled scan was due" eventually 10 has_box
check "it says so" [ "$(box_text)" = '|||Kel Veltrix was scheduled to automatically |run the scan at this moment!' ]
run_probe 30 "$probe" minimize >/dev/null
check "the window is minimised under its notice" eventually 10 minimised
check "a plain second start with the notice open ends by itself" second_start
check "it restored the main window, not the notice of the same title" [ "$(field 4)" = 0 ]
run_probe 30 "$probe" answer ok >/dev/null
check "the notice goes with OK" eventually 10 no_box
check "-SCHEDULAR with another word is a plain second start" second_start -SCHEDULAR X
check "that told of no scheduled scan" no_box
check "still one window" [ "$(field 2)" = 1 ]
check "second starts left ShowAdminIgnoreDb at 1" [ "$(reg_data 'HKLM\SOFTWARE\Veltrix' ShowAdminIgnoreDb)" = 0x1 ]
check "closing the window ends the first start" close_window

echo "== a plain first start, as a standard user, writes 0 and logs the missing rights"
cp "$VTR_APP_DIR/Calderin.dll" "$WINEPREFIX/drive_c/Calderin.admin.dll"
cp "$VTR_BUILD/standins/calderin-standard-user/Calderin.dll" "$VTR_APP_DIR/Calderin.dll"
check "the first start shows its window" start_first "$veltrix"
check "ShowAdminIgnoreDb is 0" [ "$(reg_data 'HKLM\SOFTWARE\Veltrix' ShowAdminIgnoreDb)" = 0x0 ]
check "the log says the rights are missing" \
  grep -qE '^\[[0-9/]+ [0-9:]+\]Admin Rights are not available!!!!' "$VTR_APP_DIR/Log/VeltrixLog.Log"
close_window
mv "$WINEPREFIX/drive_c/Calderin.admin.dll" "$VTR_APP_DIR/Calderin.dll"

echo "== AUTOSCAN, standalone edition: waits, starts the tray program, removes its Run value and ends"
check "the logon start's Run value is planted" plant_autoscan "$veltrix"
reg_run delete 'HKLM\SOFTWARE\Veltrix' /v ShowAdminIgnoreDb /f >/dev/null 2>&1
end_tray
begin=$(date +%s%N)
VTR_TEST_AUTOSCAN_WAIT_MS=4000 vtr_wine 60 "$veltrix" -AUTOSCAN >/dev/null 2>&1
status=$?
elapsed_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
echo "the AUTOSCAN start took $elapsed_ms ms"
check "it ended by itself" [ "$status" -eq 0 ]
check "after the shortened wait" [ "$elapsed_ms" -ge 4000 ]
check "the Run value VeltrixAutoScan is gone" [ -z "$(reg_data "$run_key" VeltrixAutoScan)" ]
check "ShowAdminIgnoreDb was not written" [ -z "$(reg_data 'HKLM\SOFTWARE\Veltrix' ShowAdminIgnoreDb)" ]
check "the tray program was started" eventually 20 tray_runs_from "$program_tray"
check "no window is left" no_window

echo "== AUTOSCAN, suite edition: the window opens after the wait"
printf '[Settings]\r\nPRODUCTNUM=63\r\n' > "$VTR_APP_DIR/setting/CurrentSettings.ini"
check "the logon start's Run value is planted" plant_autoscan "$veltrix"
VTR_TEST_AUTOSCAN_WAIT_MS=4000 vtr_wine 280 "$veltrix" -AUTOSCAN >/dev/null 2>&1 &
started=$!
check "the window opens" eventually 60 window_seen
echo "the window was first seen $seen_ms ms after the program started"
check "not during the wait" [ "$seen_ms" -ge 4000 ]
check "the Run value stays" [ -n "$(reg_data "$run_key" VeltrixAutoScan)" ]
close_window
rm -f "$VTR_APP_DIR/setting/CurrentSettings.ini"
reg_run delete "$run_key" /v VeltrixAutoScan /f >/dev/null 2>&1

echo "== the tray program comes only from the program's own folder, also without AppFolder"
end_tray
reg_run delete 'HKLM\SOFTWARE\Veltrix' /v AppFolder /f >/dev/null 2>&1
work=$WINEPREFIX/drive_c/work
mkdir -p "$work"
cp "$VTR_APP_DIR/VTRSysTray.exe" "$work/"
cp "$VTR_APP_DIR/VTRSysTray.exe" "$WINEPREFIX/drive_c/windows/"
mv "$VTR_APP_DIR/VTRSysTray.exe" "$WINEPREFIX/drive_c/VTRSysTray.keep"
pushd "$work" >/dev/null
check "without it in the program folder the window still opens" start_first "$veltrix"
popd >/dev/null
# The window starts the tray program where it makes its tool tips, after its first paint.
check "the window made its tool tips" eventually 30 run_probe 30 "$probe" tips
check "and handled what came with them" run_probe 30 "$probe" served
check "none was started from the current folder" no_tray_process_from 'C:\work\VTRSysTray.exe'
check "none was started from PATH" no_tray_process_from 'C:\windows\VTRSysTray.exe'
check "none was started at all" no_tray_process
check "no tray runs" no_tray
close_window
rm -f "$WINEPREFIX/drive_c/windows/VTRSysTray.exe"
mv "$WINEPREFIX/drive_c/VTRSysTray.keep" "$VTR_APP_DIR/VTRSysTray.exe"
check "with it there the window opens" start_first "$veltrix"
check "and the tray program comes from the program folder" eventually 20 tray_runs_from "$program_tray"
close_window
end_tray

echo "== an install folder named with '-' and the words starts nothing"
odd_win='C:\Kel-SCHEDULAR AUTOSCAN ORLIDENDB\'
odd=$WINEPREFIX/drive_c/Kel-SCHEDULAR\ AUTOSCAN\ ORLIDENDB
mkdir -p "$odd"
cp "$VTR_APP_DIR/Veltrix.exe" "$VTR_APP_DIR/VTRSysTray.exe" "$VTR_APP_DIR/Calderin.dll" "$odd/"
check "the logon start's Run value is planted" plant_autoscan "${odd_win}Veltrix.exe"
check "a plain start opens the window at once" start_first "${odd_win}Veltrix.exe"
check "ShowAdminIgnoreDb is 0" [ "$(reg_data 'HKLM\SOFTWARE\Veltrix' ShowAdminIgnoreDb)" = 0x0 ]
check "the Run value stays" [ -n "$(reg_data "$run_key" VeltrixAutoScan)" ]
check "its tray program is the one beside it" \
  eventually 20 tray_runs_from 'C:\Kel-SCHEDULAR AUTOSCAN ORLIDENDB\VTRSysTray.exe'
check "a plain second start from there ends" vtr_wine 30 "${odd_win}Veltrix.exe"
check "and asked for a restore, not a scheduled scan" no_box
close_window
end_tray
finish
