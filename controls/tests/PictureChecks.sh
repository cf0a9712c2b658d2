# Pixel checks of pictures of windows (scripts/capture.sh), for the picture
# tests: sourced after scripts/testlib.sh.

# near <picture> <x,y> <r> <g> <b>: the pixel is that colour, give or take 24 per channel.
near() {
  local want=("$3" "$4" "$5") got i d
  IFS=, read -ra got <<<"$(convert "$1" -format "%[pixel:p{$2}]" info: | tr -dc '0-9,')"
  for i in 0 1 2; do
    d=$(( got[i] - want[i] )); d=${d#-}
    (( d <= 24 )) || { echo "pixel $2: got ${got[*]}, expected about ${want[*]}"; return 1; }
  done
}

# pixels_about <picture> <w>x<h>+<x>+<y> <r> <g> <b>: how many pixels of that
# region are about that colour (give or take 10 %). Matching pixels are made
# transparent and counted, so no other pixel is recoloured into the colour
# first (a dark colour stays apart from black).
pixels_about() {
  convert "$1" -crop "$2" +repage -alpha set -fuzz 10% -transparent "rgb($3,$4,$5)" -alpha extract -negate \
    -format "%[fx:round(mean*w*h)]" info:
}

# inked <picture> <w>x<h>+<x>+<y> <r> <g> <b> <count>: at least count pixels of
# that region are about that colour (text, wherever its glyphs fall).
inked() {
  local found
  found=$(pixels_about "$1" "$2" "$3" "$4" "$5")
  (( found >= $6 )) || { echo "region $2: $found pixels of about $3,$4,$5, expected at least $6"; return 1; }
}

# blank <picture> <w>x<h>+<x>+<y> <r> <g> <b>: no pixel of that region is about
# that colour (no text or control reaches into it).
blank() {
  local found
  found=$(pixels_about "$1" "$2" "$3" "$4" "$5")
  (( found == 0 )) || { echo "region $2: $found pixels of about $3,$4,$5, expected none"; return 1; }
}
