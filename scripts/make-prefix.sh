#!/usr/bin/env bash
# Makes the template Wine prefix of this build once (build/wine/template), then
# a fresh copy of it for a run: make-prefix.sh [target-prefix].
# The template has drive Z: removed, its shell folders inside itself, real fonts
# under the faces the windows ask for, and no crash dialog.
set -euo pipefail
source "$(dirname "$0")/common.sh"

make_template() {
  [ -f "$VTR_TEMPLATE/.veltrix-ready" ] && return 0
  rm -rf "$VTR_TEMPLATE"
  echo "Making the Wine template prefix in $VTR_TEMPLATE"
  WINEPREFIX=$VTR_TEMPLATE vtr_wine 300 wineboot -i >/dev/null 2>&1
  WINEPREFIX=$VTR_TEMPLATE "$WINESERVER" -w

  # The engine walks and deletes on every fixed drive: the host's root must not be one.
  rm -f "$VTR_TEMPLATE/dosdevices/z:"

  # Shell folders (Desktop, Documents, ...) are links into HOME; make them real
  # folders of the prefix.
  local user_dir
  for user_dir in "$VTR_TEMPLATE"/drive_c/users/*/; do
    find "$user_dir" -maxdepth 1 -type l | while read -r link; do
      rm -f "$link"; mkdir -p "$link"
    done
  done

  # Debian's Wine does not load its own fonts: copy them in, and map the faces
  # the programs ask for onto metric-compatible fonts of the host.
  mkdir -p "$VTR_TEMPLATE/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$VTR_TEMPLATE/drive_c/windows/Fonts/" 2>/dev/null || true

  local reg=$VTR_TEMPLATE/drive_c/veltrix-prefix.reg
  cat > "$reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"Calibri"="Carlito"
"Segoe UI"="Tahoma"
"Microsoft Sans Serif"="Tahoma"
"MS Sans Serif"="Tahoma"
"Verdana"="DejaVu Sans"
REG
  WINEPREFIX=$VTR_TEMPLATE vtr_wine 120 regedit /s 'C:\veltrix-prefix.reg'
  rm -f "$reg"
  WINEPREFIX=$VTR_TEMPLATE "$WINESERVER" -w
  touch "$VTR_TEMPLATE/.veltrix-ready"
}

make_template
if [ $# -ge 1 ]; then
  target=$1
  "$(dirname "$0")/stop-wine.sh" "$target"
  rm -rf "$target"
  mkdir -p "$(dirname "$target")"
  cp -a "$VTR_TEMPLATE" "$target"
  rm -f "$target/.veltrix-ready"
fi
