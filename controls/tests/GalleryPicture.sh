#!/usr/bin/env bash
# The control gallery starts, shows every control and is captured from its
# window DC (scripts/capture.sh); a few pixels of the picture show the suite's
# look: the blue caption band, the white client area, the done part of the
# first gradient bar and the red badge of the first category row.
source "$(dirname "$0")/../../scripts/testlib.sh"
source "$(dirname "$0")/PictureChecks.sh"
picture=$(mktemp --suffix=.png); trap 'rm -f "$picture"' EXIT
"$VTR_ROOT/scripts/capture.sh" "$picture" "Veltrix control gallery" "$VTR_FILE_ControlGallery" ||
  { echo "FAILED: no picture of the gallery"; exit 1; }

check "the picture is the whole window" [ "$(identify -format %wx%h "$picture")" = 766x545 ]
check "the caption band is blue" near "$picture" 300,45 35 92 174
check "the client area is white" near "$picture" 365,520 255 255 255
check "the first bar's done part holds its gradient" near "$picture" 100,310 129 171 226
check "the first category row shows the red badge" near "$picture" 440,104 215 89 79
finish
