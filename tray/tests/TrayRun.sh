#!/usr/bin/env bash
# VTRSysTray.exe as a person meets it, in an Xvfb with Wine's desktop and its
# notification area and a prefix of its own with the suite installed: the
# splash, the icon and its tool tip, the menu driven with the mouse and keys at
# the screen, a double click, help, about, the keys of the hidden dialog,
# Veltrix.exe missing, a second instance and a restarted Explorer, Exit, the
# scheduler of the running program and its log. A recorder of starts stands in
# for Veltrix.exe. Pictures: build/screenshots/tray-{splash,menu,tip,about,
# missing}-{96,120}.png.
source "$(dirname "$0")/../../scripts/testlib.sh"
if [ -z "${VTR_IN_DISPLAY:-}" ]; then
  exec "$VTR_ROOT/scripts/with-display.sh" --host "$0" "$@"
fi
probe=$(lay "$VTR_FILE_TrayProbe")
# The probe waits on the tray's thread through its hook, loaded from beside it.
lay "$(dirname "$VTR_FILE_TrayProbe")/TakenMessageHook.dll" >/dev/null
shot=$(lay "$VTR_FILE_WindowShot")
tray="${VTR_APP_DIR_WIN}VTRSysTray.exe"
product='HKLM\SOFTWARE\Veltrix'
starts=$VTR_APP_DIR/Veltrix.starts.txt
log=$VTR_APP_DIR/Log/ScanLog.txt
pictures=$VTR_BUILD/screenshots
mkdir -p "$pictures" "$WINEPREFIX/drive_c/shots"
# The recorder of starts in the place of the main program.
cp "$VTR_FILE_KelLauncher" "$VTR_APP_DIR/Veltrix.exe"

tray_field() { run_probe 30 "$probe" tray | awk -F'\t' -v n="$1" '$1 == "TRAY" { print $n }'; }
tray_runs() { run_probe 30 "$probe" tray | grep -q $'^TRAY\t'; }
no_tray() { ! tray_runs; }
has_icon() { run_probe 30 "$probe" icon | grep -q '^ICON'; }
no_icon() { ! has_icon; }
icon_at() { run_probe 30 "$probe" icon | awk -F'\t' '$1 == "ICON" { print $2, $3 }'; }
menu_open() { run_probe 30 "$probe" menu | grep -q '^MENU'; }
menu_closed() { ! menu_open; }
menu_field() { run_probe 30 "$probe" menu | awk -F'\t' -v n="$1" '$1 == "MENU" { print $n }'; }
dialog_count() { run_probe 30 "$probe" dialogs | grep -c $'^DIALOG\t'"$1"$'\t'; }
dialog_shown() { [ "$(dialog_count "$1")" -ge 1 ]; }
no_dialog() { [ "$(dialog_count "$1")" = 0 ]; }
# The dialogs of that title made so far, shown or not yet: a modal box shows
# itself only once its loop has nothing left to do.
dialogs_made() { run_probe 30 "$probe" windows | awk -F'\t' -v t="$1" '$1 == "WIN" && $3 == "#32770" && $4 == t' | wc -l; }
start_lines() { [ -f "$starts" ] && grep -c '^START' "$starts" || echo 0; }
starts_are() { [ "$(start_lines)" = "$1" ]; }
# A key at the screen; returns once the tray has handled it (or has ended).
key() { run_probe 30 "$probe" key "$@" >/dev/null || { echo "the key $* was not handled" >&2; false; }; }
picture() { convert "$WINEPREFIX/drive_c/shots/$1.bmp" "$pictures/$2" && echo "wrote $pictures/$2"; }
start_tray() { (vtr_wine 280 "$tray" >/dev/null 2>&1 &); }
open_menu() {
  local x y; read -r x y < <(icon_at)
  run_probe 30 "$probe" click "$x" "$y" right >/dev/null
  eventually 10 menu_open
}
# Chooses the menu's item below the first with the arrow keys (1: the first).
choose() {
  open_menu || return 1
  local i; for ((i = 0; i < $1; i++)); do key 0x28; done
  key 0x0D
}
shot_menu() { shot_window "class:#32768" "$1"; }
# The splash, the icon and the menu's picture at the screen's DPI.
pictures_at() {
  local dpi=$1
  shot_window "KelVeltrix" "splash" && picture splash "tray-splash-$dpi.png"
  eventually 10 zero_size
  eventually 20 has_icon
  open_menu && shot_menu menu && picture menu "tray-menu-$dpi.png"
  key 0x1B
  read -r x y < <(icon_at)
  run_probe 30 "$probe" click "$((x + 1))" "$y" move >/dev/null
  eventually 10 tip_shot && picture tip "tray-tip-$dpi.png"
  mv "$VTR_APP_DIR/Veltrix.exe" "$VTR_APP_DIR/Veltrix.away"
  choose 1 && eventually 10 dialog_shown "Kel Veltrix" && shot_window "Kel Veltrix" missing &&
    picture missing "tray-missing-$dpi.png"
  key 0x0D
  mv "$VTR_APP_DIR/Veltrix.away" "$VTR_APP_DIR/Veltrix.exe"
}
tip_shown() { run_probe 30 "$probe" tip | grep -q '^TIP'; }
tip_shot() { tip_shown && shot_window "class:tooltips_class32" tip; }
# Ends the tray as a person does: Exit, the mnemonic "E" of "&Exit".
exit_tray() { open_menu && key 0x45; eventually 20 no_tray; }
shot_window() { vtr_wine 60 "$shot" "$1" "C:\\shots\\$2.bmp" 300 10000 >/dev/null 2>&1; }

echo "== the splash: the picture at its size and 3 pixels, for about 2 s, then nothing"
set_dword "$product\\Settings" SplashSettings 1
start_tray
splash_shown() { [ "$(tray_field 3)" = KelVeltrix ] && [ "$(tray_field 4)x$(tray_field 5)" = 323x163 ]; }
check "the tray's hidden dialog shows the title KelVeltrix and the picture's size and 3 pixels" \
  eventually 20 splash_shown
begin=$(date +%s%N)
check "it has no taskbar button (a tool window)" [ "$(tray_field 6)" = 1 ]
centred() { local place; place=$(run_probe 30 "$probe" tray | awk -F'\t' '$1 == "TRAY" { print ($9 == $11 && $10 == $12) }'); [ "$place" = 1 ]; }
check "it stands in the middle of the screen's work area" centred
shot_window "KelVeltrix" splash && picture splash tray-splash-96.png
zero_size() { [ "$(tray_field 4)x$(tray_field 5)" = 0x0 ]; }
check "then it has no size" eventually 10 zero_size
shown_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
echo "the splash was gone $shown_ms ms after it was seen"
check "after about two seconds" [ "$shown_ms" -ge 1500 ]

echo "== the icon, its tool tip and its menu"
check "the icon is in the notification area" eventually 20 has_icon
read -r x y < <(icon_at)
run_probe 30 "$probe" click "$((x + 1))" "$y" move >/dev/null
check "the icon's tool tip shows under the mouse" eventually 10 tip_shot && picture tip tray-tip-96.png
check "a right click opens the menu" open_menu
check "at the cursor" [ "$(menu_field 2),$(menu_field 3)" = "$x,$y" ]
shot_menu menu && picture menu tray-menu-96.png
key 0x1B
check "Escape closes it" eventually 10 menu_closed
open_menu
run_probe 30 "$probe" click 900 700 >/dev/null
check "a click outside closes it" eventually 10 menu_closed

echo "== the main program from the menu and from a double click, by its path"
open_menu
run_probe 30 "$probe" click "$(( $(menu_field 2) + 40 ))" "$(( $(menu_field 3) + 12 ))" >/dev/null
check "clicking Kel Veltrix starts it" eventually 10 starts_are 1
check "from the program folder, without arguments" \
  grep -qxF $'START\t'"${VTR_APP_DIR_WIN}"$'Veltrix.exe\t\r' "$starts"
read -r x y < <(icon_at)
run_probe 30 "$probe" click "$x" "$y" double >/dev/null
check "a double click starts it" eventually 10 starts_are 2

echo "== help, twice: one viewer"
help_windows() { run_probe 30 "$probe" windows | awk -F'\t' '$4 == "Kel Veltrix Help" && $6 == 1' | wc -l; }
help_open() { [ "$(help_windows)" -ge 1 ]; }
# The help viewer's processes: a second one would be started by the time the
# tray has handled the command.
viewers() { run_probe 30 "$probe" processes hh.exe | grep -c $'^PROC\t'; }
open_menu && key 0x48   # H, the mnemonic of "&Help"
check "Help opens Veltrix.chm of the program folder" eventually 30 help_open
choose 2
check "Help again starts no second viewer" [ "$(viewers)" = 1 ]
check "and shows the same one" [ "$(help_windows)" = 1 ]

echo "== about, twice: one box"
choose 3
check "About opens the about box" eventually 20 dialog_shown "About - Kel Veltrix"
shot_window "About - Kel Veltrix" about && picture about tray-about-96.png
choose 3
check "About again opens no second box" [ "$(dialogs_made "About - Kel Veltrix")" = 1 ]
# A click on the box makes it the active window again (the menu took that).
read -r left top < <(run_probe 30 "$probe" dialogs | awk -F'\t' '$2 == "About - Kel Veltrix" { print $5, $6 }')
run_probe 30 "$probe" click "$((left + 100))" "$((top + 100))" >/dev/null
key 0x0D
check "Enter closes it" eventually 10 no_dialog "About - Kel Veltrix"

echo "== Enter, Escape and Alt+F4 at the hidden dialog leave the tray running"
open_menu && key 0x1B
for keys in 0x0D 0x1B "0x73 alt"; do
  # shellcheck disable=SC2086
  key $keys
  check "after the key $keys the tray runs" tray_runs
done

echo "== with Veltrix.exe missing"
mv "$VTR_APP_DIR/Veltrix.exe" "$VTR_APP_DIR/Veltrix.away"
read -r x y < <(icon_at)
check "a double click is handled" run_probe 30 "$probe" click "$x" "$y" double served
check "and does nothing" [ "$(dialogs_made "Kel Veltrix")" = 0 ]
choose 1
check "Kel Veltrix from the menu says the file is not found" eventually 10 dialog_shown "Kel Veltrix"
shot_window "Kel Veltrix" missing && picture missing tray-missing-96.png
key 0x0D
check "OK closes the message" eventually 10 no_dialog "Kel Veltrix"
check "and the tray runs on" tray_runs
check "nothing was started" starts_are 2
mv "$VTR_APP_DIR/Veltrix.away" "$VTR_APP_DIR/Veltrix.exe"

echo "== Exit ends the tray program, also with its about box open"
choose 3
check "the about box is open" eventually 20 dialog_shown "About - Kel Veltrix"
open_menu && key 0x45   # E, the mnemonic of "&Exit"
check "Exit ends it" eventually 20 no_tray
check "and its icon goes" eventually 10 no_icon

echo "== a second instance puts the icon back, the splash off"
set_dword "$product\\Settings" SplashSettings 0
start_tray
check "the tray runs again" eventually 20 tray_runs
check "without a title" [ -z "$(tray_field 3)" ]
check "with its icon" eventually 20 has_icon
run_probe 30 "$probe" hideicon >/dev/null
check "the icon taken away" eventually 10 no_icon
second_begin=$(date +%s%N)
vtr_wine 60 "$tray" >/dev/null 2>&1
echo "the second instance ended after $(( ($(date +%s%N) - second_begin) / 1000000 )) ms"
check "a second instance brings it back" eventually 10 has_icon
check "one tray runs" tray_runs

echo "== a restarted Explorer gets the icon again"
# Wine's desktop does not come back when its process is ended: its icons are
# taken away and "TaskbarCreated" is told, as a restarted Explorer does.
run_probe 30 "$probe" hideicon >/dev/null
check "the icon lost" eventually 10 no_icon
run_probe 30 "$probe" taskbarcreated >/dev/null
check "TaskbarCreated brings it back" eventually 10 has_icon

echo "== the scheduler of the running program starts a due run"
set_dword "$product\\Schedule_Info" Day 8
set_string "$product\\Schedule_Info" Time "0:0"
set_string "$product\\Schedule_Info" LastScanDate ""
set_dword "$product" SystemTrayFlag 0
exit_tray
rm -f "$starts" "$log"
(VTR_TEST_SCHEDULER_PERIOD_MS=500 vtr_wine 280 "$tray" >/dev/null 2>&1 &)
check "Veltrix.exe -SCHEDULAR is started" eventually 20 starts_are 1
check "from the program folder" grep -qxF $'START\t'"${VTR_APP_DIR_WIN}"$'Veltrix.exe\t-SCHEDULAR\r' "$starts"
check "SystemTrayFlag is 1" [ "$(reg_data "$product" SystemTrayFlag)" = 0x1 ]
today=$(vtr_wine 30 cmd /c 'echo %DATE%' >/dev/null 2>&1; date +%-m/%-d/%Y)
check "LastScanDate is today" [ "$(reg_data "$product\\Schedule_Info" LastScanDate)" = "$today" ]
# The main program clears the mark at its run's end; a second start would set it again.
set_dword "$product" SystemTrayFlag 0
check "another check of the schedule follows" run_probe 30 "$probe" schedulecheck
check "once a day: it marks no second start" [ "$(reg_data "$product" SystemTrayFlag)" = 0x0 ]
check "and starts none" starts_are 1
set_string "$product\\Schedule_Info" Time ""
caught() { grep -cE '^\[[0-9]{2}:[0-9]{2}:[0-9]{2}\] Exception caught in CheckScheduleTime$' <(tr -d '\r' <"$log"); }
caught_twice() { [ "$(caught)" -ge 2 ]; }
check "a schedule without a time is logged at each check" eventually 10 caught_twice
check "every line of the log in its form" \
  bash -c '! grep -vE "^\[[0-9]{2}:[0-9]{2}:[0-9]{2}\] " <(tr -d "\r" <"$1")' _ "$log"
exit_tray

echo "== at 120 DPI"
for key_path in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  set_dword "$key_path" LogPixels 120
done
set_dword "$product\\Settings" SplashSettings 1
start_tray
check "the tray runs" eventually 20 tray_runs
# The picture's size comes back through the screen's DPI both ways.
check "the splash keeps the picture's pixels and 3 more at 120 DPI" eventually 10 splash_shown
pictures_at 120
check "Exit ends it" exit_tray
finish
