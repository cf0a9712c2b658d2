#!/usr/bin/env bash
# Veltrix.exe as a person uses it, with real clicks and keys at the screen
# (MouseProbe), in an Xvfb and a prefix of its own with the suite installed.
# Each group below is a CTest entry of its own (app_user_driving_<group>):
#   UserDriving.sh <group>
#   navigation   the first click after the Settings dialog closes, the
#                navigation buttons' looks, Enter on a focused one, Escape
#   export       the Export box's text below its band
#   frame        the main window's frame and caption band at 96 and 120 DPI
#   clean_reason a boost Clean's message when the internet step had nothing chosen
#   duplicate_tip what the duplicate finder compares, in its button's tool tip
source "$(dirname "$0")/../../scripts/testlib.sh"
group=${1:?group}
in_display "$@"
export VTR_TEST_MEMORY_MB=512
source "$VTR_ROOT/app/tests/MainWindowDriving.sh"
source "$VTR_ROOT/app/tests/ScreenInputDriving.sh"
# Alike but for a few pixels of a glyph's smoothing.
picture_tolerance=8

group_navigation() {
  for dpi in 96 120; do
    set_dpi $dpi
    echo "== the first click after Settings closes, at $dpi DPI"
    check "the window opens" start
    m park
    settled_picture user-nav-before-$dpi
    press "$main" 1010
    check "Settings opens on a click" eventually 30 open_window "$settings"
    picture user-settings-$dpi "$settings"
    # Tab to the registry cleaner's switch, then on to the privacy cleaner's.
    check "Tab reaches the registry cleaner's switch" tab_to "$settings" 1046
    picture user-settings-focus-rc-$dpi "$settings"
    tab_to "$settings" 1047
    picture user-settings-focus-pc-$dpi "$settings"
    control_picture user-settings-focus-rc-$dpi "$settings" 1046 user-settings-switch-focused-$dpi
    control_picture user-settings-focus-pc-$dpi "$settings" 1046 user-settings-switch-left-$dpi
    check "the focused switch shows it" differ user-settings-switch-focused-$dpi user-settings-switch-left-$dpi
    key "$settings" 27
    # A Tab after it moves the focus only once the Escape has been handled.
    key "$settings" 9
    check "the keys after Escape are handled" eventually 10 eval '! focus_is "$settings" 1047'
    check "Escape leaves Settings open (its own rule)" open_window "$settings"
    press "$settings" 1030
    check "Settings closes on a click" eventually 30 closed_window "$settings"
    check "the main window takes input again" eventually 10 enabled_is "$main" 1
    m park
    settled_picture user-nav-after-$dpi
    button_picture user-nav-before-$dpi 1010 user-nav-settings-before-$dpi
    button_picture user-nav-after-$dpi 1010 user-nav-settings-after-$dpi
    check "Settings does not stay highlighted" same_picture user-nav-settings-before-$dpi user-nav-settings-after-$dpi
    check "the focus is back on the page's button (Home)" focus_is "$main" 1262
    # At once after the dialog, as a person clicks on.
    press "$main" 1010
    eventually 30 open_window "$settings"
    press "$settings" 1030
    press "$main" 1263
    check "the first click after it counts: the Reports page shows" eventually 10 shown_are 1 1065
    press "$main" 1262
    check "and Home hides it again" eventually 10 shown_are 0 1065

    echo "== Enter on a focused navigation button, at $dpi DPI"
    # Tab from Home's focus until the Reports button has it.
    check "Tab brings the focus to Reports" tab_to "$main" 1263
    m park
    settled_picture user-nav-focus-$dpi
    button_picture user-nav-focus-$dpi 1263 user-nav-reports-focus-$dpi
    button_picture user-nav-after-$dpi 1263 user-nav-reports-after-$dpi
    check "the focus shows on it" differ user-nav-reports-focus-$dpi user-nav-reports-after-$dpi
    key "$main" 13
    check "Enter opens the Reports page" eventually 10 shown_are 1 1065
    check "the window closes" stop
  done
  set_dpi 96
}

group_export() {
  for dpi in 96 120; do
    set_dpi $dpi
    echo "== the Export box at $dpi DPI"
    check "the window opens" start
    press "$main" 1009
    check "Export shows what would be sent" eventually 120 box_has 'SystemLog.txt'
    picture user-export-$dpi
    # Dark text pixels in the box's 35-pixel blue band: none (the title there is white).
    band_text=$(convert "$shots/user-export-$dpi.png" -crop "x35+0+0" +repage -colorspace gray -threshold 30% \
      -negate -format '%[fx:int(mean*w*h)]' info:)
    echo "dark pixels in the band: $band_text"
    check "no line of the text stands in the band" [ "$band_text" = 0 ]
    ask answer cancel >/dev/null
    check "the window closes" stop
  done
  set_dpi 96
}

# frame_whole <picture>: the window's blue frame runs unbroken along its
# bottom edge, and the caption band's picture carries it along the top.
frame_whole() {
  local other
  other=$(convert "$shots/$1.png" -gravity south -crop "x2+0+0" +repage -format %c histogram:info: |
    grep -v '#2B6CC3' | head -3)
  [ -z "$other" ] || { echo "bottom frame of $1: $other"; return 1; }
  other=$(convert "$shots/$1.png" -crop "x2+0+0" +repage -format %c histogram:info: | grep -v '#2B6CC3' | head -3)
  [ -z "$other" ] || { echo "top frame of $1: $other"; return 1; }
}

group_frame() {
  for dpi in 96 120; do
    set_dpi $dpi
    echo "== the main window's frame at $dpi DPI"
    check "the window opens" start
    m park
    settled_picture user-main-$dpi
    check "its frame is whole at $dpi DPI" frame_whole user-main-$dpi
    press "$main" 1011
    eventually 10 shown_are 1 1318
    m park
    settled_picture user-main-duplicates-$dpi
    check "and on the duplicate page" frame_whole user-main-duplicates-$dpi
    check "the window closes" stop
  done
  set_dpi 96
}

group_duplicate_tip() {
  echo "== what the duplicate finder compares, under the mouse"
  check "the window opens" start
  check "Find Duplicate's tool tip says which files it compares" [ "$(ask hover 1011)" = \
    $'TIP\t Finds duplicate pictures, videos, music, documents and web pages; other kinds of files are not compared' ]
  check "the window closes" stop
}

group_clean_reason() {
  echo "== a boost run's Clean when the internet step had no setting chosen"
  for name in RCSettings PCSettings IOSettings ROSettings; do set_dword "$product\\Settings" $name 0; done
  set_dword "$product\\Settings" IOSettings 1
  reg_run delete "$product\\IO_Settings" /f >/dev/null 2>&1
  check "the window opens" start
  press "$main" 1000
  check "the run ends with Clean" eventually 120 shown_are $'1\t0' 1281 1001
  check "the row says what the step found" eventually 10 text_is 1278 'Select Optimized option.'
  eventually 30 enabled_is "$main" 1
  press "$main" 1281
  check "Clean says that no setting was chosen, not that it failed" eventually 60 \
    box_is '|| Cleaning is not complete:| No internet setting was chosen in the Internet Optimizer, so none was changed.'
  ask answer ok >/dev/null
  check "the window closes" stop
}

"group_$group"
finish
