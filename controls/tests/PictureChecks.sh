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

# inked <picture> <w>x<h>+<x>+<y> <r> <g> <b> <count>: at least count pixels of
# that region are about that colour (text, wherever its glyphs fall).
inked() {
  local colour="rgb($3,$4,$5)" found
  found=$(convert "$1" -crop "$2" +repage -fuzz 10% -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -colorspace Gray -format "%[fx:round(mean*w*h)]" info:)
  (( found >= $6 )) || { echo "region $2: $found pixels of about $3,$4,$5, expected at least $6"; return 1; }
}
