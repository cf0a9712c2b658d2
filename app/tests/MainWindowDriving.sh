# Helpers of the script tests that drive Veltrix.exe's main window from
# outside through MainWindowProbe and take its pictures with WindowShot:
# sourced after scripts/testlib.sh, in the display prefix with the suite
# installed.
probe=$(lay "$VTR_FILE_MainWindowProbe")
# The probe waits on the window's thread through its hook, loaded from beside it.
lay "$(dirname "$VTR_FILE_MainWindowProbe")/TakenMessageHook.dll" >/dev/null
shot=$(lay "$VTR_FILE_WindowShot")
veltrix="${VTR_APP_DIR_WIN}Veltrix.exe"
product='HKLM\SOFTWARE\Veltrix'
shots=$VTR_BUILD/screenshots
mkdir -p "$shots"

ask() { run_probe 30 "$probe" "$@"; }
has_window() { ask find | grep -q $'^WINDOW\t1\t1'; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# start [args...]: Veltrix.exe until its window shows; start_ms is how long that took.
start() {
  local begin=$(date +%s%N)
  vtr_wine 280 "$veltrix" "$@" >/dev/null 2>&1 &
  started=$!
  eventually 60 has_window || return 1
  start_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
}
stop() {
  ask close >/dev/null
  eventually 30 gone "$started"
}
set_dpi() {
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    set_dword "$key" LogPixels "$1"
  done
}
shown() { ask shown "$@"; }
# Predicates for eventually, which runs its command anew at every try.
shown_are() { local want=$1; shift; [ "$(shown "$@")" = "$want" ]; }
text_is() { [ "$(ask text "$1")" = "$2" ]; }
box_text() { ask box | awk -F'\t' '$1 == "BOX" { print $2 }'; }
box_is() { [ "$(box_text)" = "$1" ]; }
box_has() { box_text | grep -qF "$1"; }
has_box() { ask box | grep -q '^BOX'; }
no_box() { [ "$(ask box)" = NOBOX ]; }
# skins_are <ask command...> -- <id normal down over disabled focus mask>...:
# each button of that id (probe's skin or skinowned) was given exactly those
# bitmap ids, each names a bitmap of the program and the button has its
# mask's size (buttons sharing an id: a line each); the lines that differ
# are printed.
skins_are() {
  local command=() ids=() want got line
  while [ "$1" != -- ]; do command+=("$1"); shift; done
  shift
  for line; do ids+=("${line%% *}"); done
  ids=($(printf '%s\n' "${ids[@]}" | sort -u))
  want=$(for line; do printf 'SKIN\t%s\t1\t1\n' "${line// /$'\t'}"; done | sort)
  got=$(ask "${command[@]}" "${ids[@]}" | tr -d '\r' | sort)
  [ "$got" = "$want" ] || { diff <(echo "$want") <(echo "$got") | grep '^[<>]'; return 1; }
}
# picture <name> [title]: the picture of the main window (or the window of
# that title) as build/screenshots/<name>.png
picture() {
  rm -f "$WINEPREFIX/drive_c/shot.bmp"
  vtr_wine 60 "$shot" "${2:-Kel Veltrix}" 'C:\shot.bmp' 800 >/dev/null 2>&1 &&
    convert "$WINEPREFIX/drive_c/shot.bmp" "$shots/$1.png"
}
# pixel <picture> <x> <y>: "r,g,b" of a pixel of a picture.
pixel() { convert "$shots/$1.png" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' -crop "1x1+$2+$3" info:; }
