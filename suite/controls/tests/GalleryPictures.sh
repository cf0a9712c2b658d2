#!/usr/bin/env bash
# The suite gallery starts each page and is captured from its window DC; a few
# pixels of each picture show the suite's look: the dialog skin's border and
# outer band with the white inner panel, the skinned buttons' faces (a checked
# box on its down face), the message box's background and border, and the
# tree-list's red badge and green tick.
source "$(dirname "$0")/../../../scripts/testlib.sh"
source "$VTR_ROOT/controls/tests/PictureChecks.sh"
pictures=$(mktemp -d); trap 'rm -rf "$pictures"' EXIT
capture() {
  VTR_BUILD=$VTR_BUILD "$VTR_ROOT/suite/controls/gallery/capture-page.sh" "$1" "$pictures/$1.png" >/dev/null ||
    { echo "FAILED: no picture of the page $1"; return 1; }
}

# The pictures hold the window frame Wine draws: 3 px at the sides, 22 px on top.
capture skin
check "skin: the border" near "$pictures/skin.png" 3,72 26 52 137
check "skin: the outermost band" near "$pictures/skin.png" 4,72 106 130 208
check "skin: the inner panel is white" near "$pictures/skin.png" 23,67 255 255 255
capture buttons
check "buttons: the OK face" near "$pictures/buttons.png" 60,111 233 240 251
check "buttons: the checked box on its down face" near "$pictures/buttons.png" 57,155 67 125 206
# The message boxes have no frame: the picture is the box.
capture message
check "message: the border" near "$pictures/message.png" 0,60 26 52 137
check "message: the background" near "$pictures/message.png" 100,100 85 127 237
capture treelist
check "tree-list: the first category's red badge" near "$pictures/treelist.png" 90,101 218 102 93
check "tree-list: the first category's tick" near "$pictures/treelist.png" 60,104 26 127 46
finish
