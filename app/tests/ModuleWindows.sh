#!/usr/bin/env bash
# The windows Veltrix.exe's main window opens, seen from outside in an Xvfb
# and a prefix of their own with the suite installed: each button (and the
# settings dialog's registry cleaner message, the system menu's about entry)
# opens its window modally over the main window with its title, the window's
# close button closes it again, and the main window works on afterwards;
# Escape leaves a module window open and closes a plain dialog;
# Freshline starts the updater; the suite edition hides the product
# information button. Pictures of every window at 96 and 120 DPI into
# build/screenshots/ (module-<window>-<dpi>.png), with a few pixels checked.
# Each group below is a CTest entry of its own (app_module_windows_<group>),
# with an Xvfb and a prefix of its own:
#   ModuleWindows.sh <group>
source "$(dirname "$0")/../../scripts/testlib.sh"
group=${1:?group}
source "$VTR_ROOT/controls/tests/PictureChecks.sh"
in_display "$@"
source "$VTR_ROOT/app/tests/MainWindowDriving.sh"
source "$VTR_ROOT/app/tests/ScreenInputDriving.sh"
lay "$VTR_FILE_TextFitHook" >/dev/null
# fits <title>: no static text or button of the window needs more room than
# its control (measured in Veltrix.exe, in the control's own font).
fits() { m fits "$1"; }
# Predicates for eventually, which runs its command anew at every try.
owned() { ask owned | awk -F'\t' '$1 == "OWNED" { print $2 }'; }
is_open() { owned | grep -qxF "$1"; }
is_closed() { ! is_open "$1"; }
main_enabled() { [ "$(ask enabled)" = 1 ]; }
main_disabled() { [ "$(ask enabled)" = 0 ]; }
# The main window answers its page buttons: Reports, then Home.
main_works() {
  ask click 1263 >/dev/null && eventually 30 shown_are $'1\t0' 1065 1167 &&
    ask click 1262 >/dev/null && eventually 30 shown_are $'0\t1' 1065 1167
}

# name | how it opens (click <id> or post <message> [wParam]) | title | its close button
# | its pages, by the tab buttons clicked in turn (<id>[:<n>], the n-th of that id)
windows=(
  "registry-cleaner|click 1002|Registry Cleaner - Kel Veltrix|3|1112 1113 1114 1116:1 1115 1116:2 1111"
  "privacy-cleaner|click 1005|Privacy Cleaner - Kel Veltrix|1030|1118 1119 1120 1121 1117"
  "internet-optimizer|click 1003|Internet Optimizer - Kel Veltrix|1030"
  "ram-optimizer|click 1004|RAM Optimizer Report - Kel Veltrix|1030"
  "settings|click 1010|Settings - Kel Veltrix|1030"
  "scheduler|click 1007|Scheduler|2"
  "product-info|click 1169|Kel Veltrix - Product Information|1034"
  "about|post 0x112 0x10|About - Kel Veltrix|2"
  "privacy-details|click 1028|Privacy Cleaner Details - Kel Veltrix|1030"
  "internet-details|click 1170|Internet Optimizer Details - Kel Veltrix|1030"
  "registry-details|click 1210|Registry Cleaner Details - Kel Veltrix|2"
  "message-box|click 1000|Kel Veltrix|1"
)

# The bitmap ids the windows give their skinned buttons (control, then
# normal, down, over, disabled, focus and mask; 0: none). The registry
# cleaner's last two tabs share their id; the privacy cleaner's browser
# page holds a hidden button with the id of the Browsers tab.
declare -A window_skins=(
  [registry-cleaner]="1111 178 179 179 0 179 180|1112 166 169 169 0 169 180|1113 176 177 177 0 177 180|1114 168 170 170 0 170 180|1115 167 171 171 0 171 180|1116 172 173 173 0 173 180|1116 174 175 175 0 175 180|3 149 149 150 0 150 0|1026 543 542 542 0 0 541"
  [privacy-cleaner]="1117 558 549 549 549 549 617|1118 293 294 294 294 294 617|1119 550 551 551 551 551 617|1120 289 290 290 290 290 617|1121 291 292 292 292 292 617|1119 299 300 300 301 302 303|1030 149 149 150 0 150 0|1021 536 535 535 0 535 0"
  [settings]="1169 528 529 529 529 529 544|1189 528 529 529 529 529 544|1190 528 529 529 529 529 544|1191 528 529 529 529 529 544|1030 149 149 150 0 150 0|1026 543 542 542 0 0 541"
  [about]="2 149 150 150 0 150 607|1 522 521 521 0 521 606"
)

# open_and_close <how> <title> <close id> [picture name [pages]]
open_and_close() {
  local how=$1 title=$2 close=$3 name=${4:-} pages=${5:-} page
  ask $how >/dev/null
  check "$title: opens" eventually 60 is_open "$title"
  check "$title: the main window waits under it" main_disabled
  # Once two pictures in a row are alike; the RAM optimizer's graph moves
  # with every memory sample, so its window gets one picture.
  local take=settled_picture
  [ "${name%-*}" != ram-optimizer ] || take=picture
  [ -z "$name" ] || check "$title: picture" $take "module-$name" "$title"
  if [ -n "$name" ]; then
    check "$title: no text is cut" fits "$title"
    for page in $pages; do
      press "$title" ${page/:/ }
      m park >/dev/null   # no tool tip over the picture
      # Once the page has been drawn, its texts are measured.
      check "$title, page $page: picture" settled_picture "module-$name-page-${page/:/-}" "$title"
      check "$title, page $page: no text is cut" fits "$title"
    done
  fi
  local skins=${window_skins[${name%-*}]:-}
  if [ -n "$name" ] && [ -n "$skins" ]; then
    local lines; IFS='|' read -ra lines <<< "$skins"
    check "$title: its buttons have their own bitmaps" skins_are skinowned "$title" -- "${lines[@]}"
  fi
  ask pressowned "$title" "$close" >/dev/null
  check "$title: its close button closes it" eventually 30 is_closed "$title"
  check "$title: the main window takes input again" eventually 30 main_enabled
}

# windows_at <dpi> <part>: the two cleaners (with their pages) or the other
# windows, each from its button at that DPI, its picture, and the picture's
# caption band with its title and its close picture (the parts are CTest
# entries of their own, so that they run side by side); the other windows'
# part also looks at the main window's own pages.
band=(43 108 195)
windows_at() {
  local dpi=$1 which=$2 entry name how title close pages pic width page part
  if [ "$which" = cleaners ]; then part=("${windows[@]:0:2}"); else part=("${windows[@]:2}"); fi
  echo "== the $which at $dpi DPI"
  set_dpi $dpi
  # No module chosen: Scan answers with a message box.
  for name in RCSettings PCSettings IOSettings ROSettings; do set_dword "$product\\Settings" $name 0; done
  check "the main window opens at $dpi DPI" start
  echo "time from start to the painted window at $dpi DPI: $start_ms ms"
  for entry in "${part[@]}"; do
    IFS='|' read -r name how title close pages <<< "$entry"
    open_and_close "$how" "$title" "$close" "$name-$dpi" "$pages"
  done
  check "the main window still works after them all" main_works
  # The main window's own pages, and a message box over it.
  # Each page by its button, then one of its controls shown.
  [ "$which" = cleaners ] || for page in 1263:1065:reports 1011:1318:duplicates 1262:1167:home; do
    ask click "${page%%:*}" >/dev/null
    eventually 30 shown_are 1 "$(cut -d: -f2 <<< "$page")"
    check "the main window's ${page##*:} page at $dpi DPI: no text is cut" fits 'Kel Veltrix'
  done
  stop
  echo "== the pictures at $dpi DPI: every window's caption band with its title and its close picture"
  for entry in "${part[@]}"; do
    IFS='|' read -r name how title close pages <<< "$entry"
    pic=$shots/module-$name-$dpi.png
    [ "$name" != message-box ] || continue   # a box has no close picture
    width=$(identify -format %w "$pic")
    check "$name at $dpi DPI: the caption band" near "$pic" 300,10 "${band[@]}"
    check "$name at $dpi DPI: the white title on it" inked "$pic" 200x24+8+2 255 255 255 40
    check "$name at $dpi DPI: the white cross of the close picture at the right" \
      inked "$pic" 48x30+$((width - 48))+0 255 255 255 12
  done
}
group_windows_96_others() {
  windows_at 96 others
  # The internet optimizer's Scan face fills the shared picture-button mask
  # (85 x 75) to its right and bottom edges.
  check "the Scan face reaches the mask's right edge" near "$shots/module-internet-optimizer-96.png" 107,110 162 190 231
  check "the Scan face reaches the mask's bottom edge" near "$shots/module-internet-optimizer-96.png" 60,148 141 171 219
}
group_windows_96_cleaners() { windows_at 96 cleaners; }
group_windows_120_cleaners() { windows_at 120 cleaners; }
group_windows_120_others() { windows_at 120 others; }

group_other_ways() {
  echo "== the other ways in"
  check "the main window opens" start
  open_and_close "post 0x807C" "Registry Cleaner - Kel Veltrix" 3
  open_and_close "click 1264" "RAM Optimizer Report - Kel Veltrix" 1030
  # The boost page's own Show Details and Show Report.
  open_and_close "click 1074" "Privacy Cleaner Details - Kel Veltrix" 1030
  open_and_close "click 1080" "Internet Optimizer Details - Kel Veltrix" 1030
  open_and_close "click 1081" "RAM Optimizer Report - Kel Veltrix" 1030
  open_and_close "post 0x112 0x10" "About - Kel Veltrix" 1
  echo "-- the settings dialog's RC button: the registry cleaner over the settings"
  ask click 1010 >/dev/null
  check "the settings open" eventually 60 is_open "Settings - Kel Veltrix"
  ask pressowned "Settings - Kel Veltrix" 1169 >/dev/null
  check "the registry cleaner opens over them" eventually 60 is_open "Registry Cleaner - Kel Veltrix"
  check "the settings stay open" is_open "Settings - Kel Veltrix"
  ask pressowned "Registry Cleaner - Kel Veltrix" 3 >/dev/null
  check "the registry cleaner closes" eventually 30 is_closed "Registry Cleaner - Kel Veltrix"
  check "the settings are still open" is_open "Settings - Kel Veltrix"
  ask pressowned "Settings - Kel Veltrix" 1030 >/dev/null
  check "the settings close" eventually 30 is_closed "Settings - Kel Veltrix"
  check "the main window takes input again" eventually 30 main_enabled
  echo "-- Escape: the module windows keep it, a plain dialog closes on it"
  ask click 1002 >/dev/null
  check "the registry cleaner opens" eventually 60 is_open "Registry Cleaner - Kel Veltrix"
  # Real keys: Escape, then a Tab, which moves the focus once the Escape
  # before it has been handled.
  local focused; focused=$(m focus "Registry Cleaner - Kel Veltrix")
  key "Registry Cleaner - Kel Veltrix" 27
  key "Registry Cleaner - Kel Veltrix" 9
  check "the keys after Escape are handled" eventually 10 eval '[ "$(m focus "Registry Cleaner - Kel Veltrix")" != "$focused" ]'
  check "Escape leaves the registry cleaner open" is_open "Registry Cleaner - Kel Veltrix"
  ask pressowned "Registry Cleaner - Kel Veltrix" 3 >/dev/null
  check "the registry cleaner closes" eventually 30 is_closed "Registry Cleaner - Kel Veltrix"
  ask click 1007 >/dev/null
  check "the scheduler opens" eventually 60 is_open "Scheduler"
  ask keyowned "Scheduler" 27 >/dev/null
  check "Escape closes the scheduler (the main window under it does not take its keys)" \
    eventually 30 is_closed "Scheduler"
  check "the main window takes input again" eventually 30 main_enabled
  echo "-- Freshline starts the updater of the install folder, without arguments"
  # The recorder of starts (VTRSysTray.starts.txt beside itself), laid in as the
  # updater, records the updater's start.
  cp "$VTR_FILE_VTRSysTrayRecorder" "$VTR_APP_DIR/VTRUpdate.exe"
  updater_started() { grep -qxF $'START\t'"${VTR_APP_DIR_WIN}"$'VTRUpdate.exe\t\r' "$VTR_APP_DIR/VTRSysTray.starts.txt"; }
  ask click 1008 >/dev/null
  check "the updater is started" eventually 30 updater_started
  check "the main window takes input" main_enabled
  echo "-- a window opened twice is the same module's window again"
  open_and_close "click 1002" "Registry Cleaner - Kel Veltrix" 3
  open_and_close "click 1005" "Privacy Cleaner - Kel Veltrix" 1030
  open_and_close "click 1003" "Internet Optimizer - Kel Veltrix" 1030
  check "the main window works on" main_works
  check "the main window closes and the program ends" stop
}

group_suite_edition() {
  echo "== the suite edition: no product information button; the registry cleaner still opens"
  mkdir -p "$VTR_APP_DIR/setting"
  printf '[Settings]\r\nPRODUCTNUM=63\r\n' > "$VTR_APP_DIR/setting/CurrentSettings.ini"
  reg_run add 'HKLM\SOFTWARE\Ardentis' /v AppFolder /d 'C:\windows' /f >/dev/null 2>&1
  check "the main window opens in the suite edition" start
  check "the product information button is hidden" [ "$(ask shown 1169 1010)" = $'0\t1' ]
  open_and_close "click 1002" "Registry Cleaner - Kel Veltrix" 3
  check "the main window closes" stop
  reg_run delete 'HKLM\SOFTWARE\Ardentis' /f >/dev/null 2>&1
  rm -f "$VTR_APP_DIR/setting/CurrentSettings.ini"
}

"group_$group"
finish
