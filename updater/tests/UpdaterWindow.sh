#!/usr/bin/env bash
# VTRUpdate.exe as a user meets it, in an Xvfb and a prefix of its own with
# the suite installed, against the test servers (UpdateServers.sh): up to
# date; a newer version downloaded, asked for and started with "/VERYSILENT";
# the question declined; "-AUTO" hidden and ending by itself; a second updater
# showing the first; Escape and Enter during a run; the about box. Every click
# and key arrives at the screen. Pictures at 96 and 120 DPI go to
# build/screenshots/updater-*.png.
source "$(dirname "$0")/../../scripts/testlib.sh"
if [ -z "${VTR_IN_DISPLAY:-}" ]; then
  exec "$VTR_ROOT/scripts/with-display.sh" --host "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/UpdateServers.sh"
start_update_servers
shot=$(lay "$VTR_FILE_WindowShot")
shots=$VTR_BUILD/screenshots
mkdir -p "$shots"
updater="${VTR_APP_DIR_WIN}VTRUpdate.exe"
work=$VTR_APP_DIR/Freshline
settings='HKLM\SOFTWARE\Veltrix\Freshline'

ask() { run_probe 30 "$probe" "$@"; }
scenario() { set_string "$settings" UpdateServer "$VTR_UPDATE_HTTP/$1"; }
set_string "$settings" Publisher "$VTR_UPDATE_PUBLISHER"
set_string "$settings" DownloadPage "http://www.example.invalid/downloadupdates.htm"
set_dword "$settings" Timeout 20000
start() { vtr_wine 200 "$updater" "$@" >/dev/null 2>&1 & started=$!; }
gone() { ! kill -0 "$1" 2>/dev/null; }
has_line() { ask lines | grep -qF "$1"; }
enabled() { [ "$(ask enabled "$1")" = 1 ]; }
text_is() { [ "$(ask text "$1")" = "$2" ]; }
box_has() { ask box | grep -qF "$1"; }
window_shown() { ask window | grep -q $'^WINDOW\t1\t[1-9]'; }
hidden_tool_window() {
  ask window | awk -F'\t' '$1 == "WINDOW" && $2 == 0 && $3 == 0 { ok = 1 } $1 == "WINDOW" && $2 == 1 && $3 == 0 && $4 == 0 { ok = 1 } END { exit !ok }'
}
picture() {  # picture <name> [title]
  rm -f "$WINEPREFIX/drive_c/shot.bmp"
  vtr_wine 60 "$shot" "${2:-Freshline - Kel Veltrix}" 'C:\shot.bmp' 800 >/dev/null 2>&1 &&
    convert "$WINEPREFIX/drive_c/shot.bmp" "$shots/$1.png"
}
# The rows' first cells, each trimmed, joined by single blanks.
lines_hold() { ask lines | cut -f2 | sed 's/^ *//; s/ *$//' | tr '\n' ' ' | grep -qF "$1"; }
about_open() { ask aboutplace >/dev/null; }
about_closed() { ! ask aboutplace >/dev/null; }
about_centred() {
  ask aboutplace | awk -F'\t' '$1 == "ABOUT" { ok = ($2 >= -2 && $2 <= 2 && $3 >= -2 && $3 <= 2) } END { exit !ok }'
}
# Two pictures of the window a second and a half apart are the same: nothing
# moves any more.
spinner_still() {
  picture still-a && sleep 1.5 && picture still-b &&
    [ "$(compare -metric AE "$shots/still-a.png" "$shots/still-b.png" null: 2>&1)" = 0 ]
}
installer_started() { grep -q $'\t/VERYSILENT\r$' "$work/VeltrixSetup.starts.txt" 2>/dev/null; }
set_dpi() {
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    set_dword "$key" LogPixels "$1"
  done
}

for dpi in 96 120; do
  set_dpi "$dpi"
  # Up to date, by hand: the line, the Finished button, a real click ends it.
  scenario uptodate
  start
  check "$dpi: up to date says so" eventually 40 has_line "Product is up to date!"
  check "$dpi: Finished is enabled after the run" eventually 10 text_is 1008 "&Finished"
  check "$dpi: picture of the finished run" picture "updater-uptodate-$dpi"
  check "$dpi: IsUpdating is 1 while the updater runs" test "$(reg_data 'HKLM\SOFTWARE\Veltrix' IsUpdating)" = 0x1
  check "$dpi: the spinner stops when the run ends" spinner_still
  ask sysabout >/dev/null
  check "$dpi: Alt+Space, Up and Enter open the about box" eventually 10 about_open
  check "$dpi: the about box opens centred on the updater" about_centred
  check "$dpi: picture of the about box" picture "updater-about-$dpi"
  ask aboutok >/dev/null
  check "$dpi: a click on its OK closes it" eventually 10 about_closed
  ask click 1008 >/dev/null
  check "$dpi: a click on Finished ends the updater" eventually 20 gone "$started"
  check "$dpi: IsUpdating is 0 after it" test "$(reg_data 'HKLM\SOFTWARE\Veltrix' IsUpdating)" = 0x0

  # A newer version: the progress row, the question, OK starts the installer
  # and the updater ends.
  scenario newer
  rm -f "$work/VeltrixSetup.starts.txt"
  start
  check "$dpi: the question comes once the package is downloaded" eventually 60 box_has "successfully downloaded the new updates"
  check "$dpi: the package's row says it is downloaded" has_line "Scan and Quarantine Engine is downloaded"
  check "$dpi: picture of the downloaded package" picture "updater-downloaded-$dpi"
  check "$dpi: picture of the question" picture "updater-question-$dpi" "Kel Veltrix - Freshline"
  ask answer ok >/dev/null
  check "$dpi: OK starts the installer with /VERYSILENT" eventually 30 installer_started
  check "$dpi: and the updater ends" eventually 30 gone "$started"

  # No server listens: the lines say so, the firewall line is whole, the
  # spinner stops.
  set_string "$settings" UpdateServer "$VTR_UPDATE_DOWN"
  start
  check "$dpi: no server: the lines say none was reached" eventually 40 has_line "The update server could not be reached."
  check "$dpi: no server: Finished is enabled after the run" eventually 10 text_is 1008 "&Finished"
  # Wider than the list, so it goes on two rows, neither cut (the pictures).
  check "$dpi: no server: the firewall line goes on more than one row" \
    bash -c '! grep -F "2. Please ensure the firewall" <<<"$1" | grep -qF "accessing the internet."' _ "$(ask lines)"
  check "$dpi: no server: and its rows together hold the whole line" lines_hold \
    "2. Please ensure the firewall, if active, is not blocking KelVeltrixUpdate.exe from accessing the internet."
  check "$dpi: no server: the spinner stops" spinner_still
  check "$dpi: picture of the run without a server" picture "updater-noserver-$dpi"
  ask click 1008 >/dev/null
  check "$dpi: no server: a click on Finished ends the updater" eventually 20 gone "$started"
done

# Declined: the package stays, nothing starts, the window stays until closed.
scenario newer
rm -f "$work/VeltrixSetup.starts.txt"
start
check "declined: the question comes" eventually 60 box_has "successfully downloaded"
check "declined: the question offers Cancel, and a click on it declines" ask answer cancel
check "declined: Finished is enabled" eventually 20 text_is 1008 "&Finished"
check "declined: the package stays in the work folder" test -f "$work/VeltrixSetup.exe"
check "declined: nothing was started" test ! -e "$work/VeltrixSetup.starts.txt"
ask click 1000 >/dev/null
check "declined: the close button ends it" eventually 20 gone "$started"

# Escape and Enter during a run end nothing: a slow index keeps the run going.
set_dword "$settings" Timeout 20000
scenario slowuptodate
start
check "slow: the window shows" eventually 30 window_shown
ask key 27 >/dev/null
ask key 13 >/dev/null
sleep 1
check "slow: Escape and Enter leave the running updater open" test "$(kill -0 "$started" 2>/dev/null && echo up)" = up
check "slow: the run ends" eventually 40 has_line "Product is up to date!"
ask key 27 >/dev/null
sleep 1
check "slow: Escape never closes it, also after the run" test "$(kill -0 "$started" 2>/dev/null && echo up)" = up
ask click 1000 >/dev/null
check "slow: closed by its close button" eventually 20 gone "$started"

# -AUTO: hidden, no taskbar button, ends by itself; a second updater shows it.
set_dword "$settings" Timeout 20000
scenario slowuptodate
start -AUTO
auto=$started
check "auto: the window is hidden and has no size" eventually 30 hidden_tool_window
start
second=$started
check "auto: a second updater ends at once" eventually 30 gone "$second"
check "auto: and leaves IsUpdating to the first" test "$(reg_data 'HKLM\SOFTWARE\Veltrix' IsUpdating)" = 0x1
check "auto: and the first one's window is shown" eventually 20 window_shown
check "auto: the automatic run ends by itself" eventually 60 gone "$auto"
check "auto: IsUpdating is 0 after it" test "$(reg_data 'HKLM\SOFTWARE\Veltrix' IsUpdating)" = 0x0
scenario uptodate
start -auto
check "auto (lower case): up to date ends by itself" eventually 60 gone "$started"
finish
