# Helpers of the script tests that drive Veltrix.exe's windows as a person
# does, with real clicks and keys at the screen (MouseProbe): sourced after
# MainWindowDriving.sh.
mouse=$(lay "$VTR_FILE_MouseProbe")
main='Kel Veltrix'
settings='Settings - Kel Veltrix'

m() { run_probe 30 "$mouse" "$@"; }
press() { m press "$@" >/dev/null; }
key() { m key "$@" >/dev/null; }
# Predicates for eventually, which runs its command anew at every try.
open_window() { m enabled "$1" >/dev/null; }
closed_window() { [ "$(m enabled "$1")" = NOWINDOW ]; }
enabled_is() { [ "$(m enabled "$1")" = "$2" ]; }
focus_is() { [ "$(m focus "$1")" = "$2" ]; }
# tab_to <title> <id>: Tab until that control has the focus (40 presses at most).
tab_to() { local _; for _ in $(seq 40); do focus_is "$1" "$2" && return 0; key "$1" 9; done; focus_is "$1" "$2"; }
# same_picture <name> <name>: two pictures alike, but for picture_tolerance
# pixels (none unless the test allows a few for a glyph's smoothing).
same_picture() {
  [ "$(compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1)" -le "${picture_tolerance:-0}" ]
}
differ() { ! same_picture "$@"; }
# control_picture <picture> <title> <id> <name>: the control's part of a picture of that window.
control_picture() {
  local wl wt cl ct cr cb
  read -r _ wl wt _ <<< "$(m place "$2")"
  read -r _ cl ct cr cb <<< "$(m rect "$2" "$3")"
  convert "$shots/$1.png" -crop "$((cr - cl))x$((cb - ct))+$((cl - wl))+$((ct - wt))" +repage "$shots/$4.png"
}
# button_picture <picture> <id> <name>: the main window's control of that id.
button_picture() { control_picture "$1" "$main" "$2" "$3"; }
# settled_picture <name> [title]: the picture of the main window (or the
# window of that title) once two taken one after the other are alike (what
# the mouse, a click or a page change left has been drawn).
settled_picture() {
  local _
  picture "$1" "${2:-$main}" || return 1
  for _ in $(seq 20); do
    cp "$shots/$1.png" "$shots/$1-last.png"
    picture "$1" "${2:-$main}" || return 1
    same_picture "$1" "$1-last" && { rm -f "$shots/$1-last.png"; return 0; }
  done
  echo "the picture $1 did not settle"; return 1
}
