#!/usr/bin/env bash
# The control gallery's second share: the dialog and the message box over it
# are captured from their window DCs (scripts/capture.sh); a few pixels show
# the new controls: the tab container's selected tab (dark) beside an
# unselected one (light), the styled list's coloured row, the HTML list's red
# word and the message box's blue band.
source "$(dirname "$0")/../../scripts/testlib.sh"
source "$(dirname "$0")/PictureChecks.sh"
dialog=$(mktemp --suffix=.png) box=$(mktemp --suffix=.png); trap 'rm -f "$dialog" "$box"' EXIT
gallery=$VTR_FILE_ControlGallery
"$VTR_ROOT/scripts/capture.sh" "$dialog" "Veltrix control gallery, second share" "$gallery" second ||
  { echo "FAILED: no picture of the second share"; exit 1; }
"$VTR_ROOT/scripts/capture.sh" "$box" "Kel Veltrix" "$gallery" second message ||
  { echo "FAILED: no picture of the message box over it"; exit 1; }

check "the picture is the whole window" [ "$(identify -format %wx%h "$dialog")" = 766x545 ]
check "the selected tab shows its dark face" near "$dialog" 30,93 39 97 180
check "an unselected tab shows its light face" near "$dialog" 200,93 232 239 251
check "the styled list's coloured row" near "$dialog" 500,121 208 59 47
check "the HTML list's red word" inked "$dialog" 40x16+415+266 208 59 47 20
check "the message box's band" near "$box" 5,30 43 108 195
check "the message box's white body" near "$box" 190,120 255 255 255
finish
