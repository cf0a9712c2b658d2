#!/usr/bin/env bash
# The control gallery's pictures: builds, then writes the picture of one of
# its windows: the first share's dialog (build/screenshots/gallery.png), the
# second share's (gallery-second.png) or the message box over it
# (gallery-message.png). VTR_DPI=120 takes it at that screen DPI.
#   capture-gallery.sh [first|second|message] [picture.png]
#   capture-gallery.sh picture.png               the first share's, as before
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts/build.sh"
source "$scripts/common.sh"
if [[ ${1:-} == *.png ]]; then set -- first "$1"; fi
window=${1:-first}
case $window in
  first) title="Veltrix control gallery" args=() name=gallery ;;
  second) title="Veltrix control gallery, second share" args=(second) name=gallery-second ;;
  message) title="Kel Veltrix" args=(second message) name=gallery-message ;;
  *) echo "capture-gallery.sh: first, second or message, not $window" >&2; exit 2 ;;
esac
picture=${2:-$VTR_BUILD/screenshots/$name${VTR_DPI:+-$VTR_DPI}.png}
mkdir -p "$(dirname "$picture")"
"$scripts/capture.sh" "$picture" "$title" "$VTR_BUILD/tests/gallery/ControlGallery.exe" "${args[@]}"
