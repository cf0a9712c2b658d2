#!/usr/bin/env bash
# A picture of one page of the suite gallery, with the resource library laid
# beside the gallery as the suite library finds it:
#   suite/controls/gallery/capture-page.sh <page> [picture.png]
# The picture defaults to build/screenshots/suite-gallery-<page>-<dpi>.png;
# VTR_DPI (default 96) is the screen DPI, as for scripts/capture.sh.
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${VTR_BUILD:-$root/build}
page=${1:?usage: capture-page.sh <page> [picture.png]}
picture=${2:-$build/screenshots/suite-gallery-$page-${VTR_DPI:-96}.png}
mkdir -p "$(dirname "$picture")"
VTR_COMPANIONS="$build/bin/KelTQResourceDll.dll:setting>$root/suite/setting/English_Strings.ini" \
  exec "$root/scripts/capture.sh" "$picture" "Suite gallery - $page" "$build/tests/gallery/SuiteGallery.exe" "$page"
