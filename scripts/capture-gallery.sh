#!/usr/bin/env bash
# The control gallery's picture: builds, then writes build/screenshots/gallery.png.
#   capture-gallery.sh [picture.png]
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts/build.sh"
source "$scripts/common.sh"
picture=${1:-$VTR_BUILD/screenshots/gallery.png}
mkdir -p "$(dirname "$picture")"
"$scripts/capture.sh" "$picture" "Veltrix control gallery" "$VTR_BUILD/tests/gallery/ControlGallery.exe"
