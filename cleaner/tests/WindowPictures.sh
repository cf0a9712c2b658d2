#!/usr/bin/env bash
# Pictures of the registry cleaner window's tabs and of the dialogs and
# message boxes they open, at 96 and 120 DPI, taken with scripts/capture.sh
# from CleanerGallery.exe into build/screenshots/cleaner-<name>-<dpi>.png, and
# a few pixels of each checked (the colours of the frame, the bands and the
# texts, which show that each part was drawn where it belongs).
source "$(dirname "$0")/../../scripts/testlib.sh"
source "$VTR_ROOT/controls/tests/PictureChecks.sh"
gallery=$VTR_FILE_CleanerGallery
shots=$VTR_BUILD/screenshots
mkdir -p "$shots"
window='Registry Cleaner - Kel Veltrix'
# name, window title, gallery arguments
pictures=(
  "scan-options|$window|0"
  "recover|$window|1"
  "restore-point|$window|2"
  "ignore-list|$window|3"
  "startup|$window|4"
  "defrag|$window|5"
  "startup-insert|Startup Insert - Kel Veltrix|4 press 1052"
  "startup-change|Startup Change - Kel Veltrix|4 change"
  "message-select-entry|Kel Veltrix|4 press 1125"
  "message-restore-description|Kel Veltrix|2 press 1041"
  "message-defrag-question|Kel Veltrix|5 press 1006"
)

# capture <name> <dpi>: one picture; its own Xvfb and prefix (capture.sh).
capture() {
  local entry name title args dpi=$2
  for entry in "${pictures[@]}"; do
    IFS='|' read -r name title args <<<"$entry"
    [ "$name" = "$1" ] || continue
    rm -f "$shots/cleaner-$name-$dpi.png"
    # shellcheck disable=SC2086
    VTR_DPI=$dpi "$VTR_ROOT/scripts/capture.sh" "$shots/cleaner-$name-$dpi.png" "$title" "$gallery" $args \
      >"$shots/cleaner-$name-$dpi.log" 2>&1
  done
}
# Four at a time: each waits mostly for Wine.
for dpi in 96 120; do
  for entry in "${pictures[@]}"; do
    capture "${entry%%|*}" "$dpi" &
    while [ "$(jobs -r | wc -l)" -ge 4 ]; do sleep 0.5; done
  done
done
wait

size() { identify -format '%wx%h' "$1"; }
for dpi in 96 120; do
  for entry in "${pictures[@]}"; do
    name=${entry%%|*}
    check "the picture cleaner-$name-$dpi.png was taken" test -s "$shots/cleaner-$name-$dpi.png"
    # What capture.sh said, for a picture not taken.
    [ -s "$shots/cleaner-$name-$dpi.png" ] || sed 's/^/  capture: /' "$shots/cleaner-$name-$dpi.log"
  done
done

caption=(43 108 195) white=(255 255 255) text=(9 8 8) black=(0 0 0)
band=(184 206 255) band_line=(62 93 189) tab_chosen=(194 216 244) tab_other=(244 248 254)
caption_band=(215 230 247)
# tab_picture <name> <tab index> <dpi>: the window's caption band and its
# white title, the pale band under it, the chosen tab's button pressed and
# the next one not (beside their pictograms). The row of tab buttons spans
# the container: 88 pixels a tab at 96 DPI, 104 at 120.
tab_picture() {
  local p=$shots/cleaner-$1-$3.png next=$((($2 + 1) % 6)) spacing=88
  [ "$3" = 120 ] && spacing=104
  check "$1 $3: the caption band" near "$p" 300,10 "${caption[@]}"
  check "$1 $3: the window's title in it" inked "$p" 240x24+8+6 "${white[@]}" 150
  check "$1 $3: its tab's button is the pressed one" near "$p" $((25 + spacing * $2)),112 "${tab_chosen[@]}"
  check "$1 $3: the next one is not" near "$p" $((25 + spacing * next)),112 "${tab_other[@]}"
  check "$1 $3: the band under the caption" near "$p" 300,60 "${caption_band[@]}"
}
# band_text <picture> <what>: the page's text stands in its bottom band, below the band's line.
band_text() {
  local p=$1 w h line
  IFS=x read -r w h <<<"$(size "$p")"
  # The band's line: the last row of the page's area of that colour.
  line=$(convert "$p" -crop 1x$((h))+300+0 +repage txt:- | awk -F'[,:]' '/#3E5DBD/ { y = $2 } END { print y }')
  check "$2: the band's line was found" test -n "$line"
  [ -n "$line" ] || return
  check "$2: the band below it" near "$p" 300,$((line + 3)) "${band[@]}"
  check "$2: its text in the band" inked "$p" $((w - 60))x$((h - line - 14))+30+$((line + 2)) "${text[@]}" 200
  check "$2: no text or button across the line" blank "$p" $((w - 60))x1+30+$line "${text[@]}"
}
# white_page_text <picture> <what>: the page is white to its bottom (no band's
# line) with its text near the bottom.
white_page_text() {
  local p=$1 w h
  IFS=x read -r w h <<<"$(size "$p")"
  check "$2: no band's line, the page white" test -z "$(convert "$p" -crop 1x$((h))+300+0 +repage txt:- | grep '#3E5DBD')"
  check "$2: its text near the bottom" inked "$p" $((w - 60))x60+30+$((h - 70)) "${text[@]}" 200
  check "$2: white beside its text" near "$p" $((w - 30)),$((h - 14)) "${white[@]}"
}
for dpi in 96 120; do
  p=$shots/cleaner
  IFS=x read -r w h <<<"$(size "$p-scan-options-$dpi.png")"
  tab_picture scan-options 0 "$dpi"
  check "scan options $dpi: the categories listed" inked "$p-scan-options-$dpi.png" 200x150+55+210 "${black[@]}" 300
  check "scan options $dpi: its hint" inked "$p-scan-options-$dpi.png" $((w - 60))x40+30+$((h - 80)) "${text[@]}" 200
  tab_picture recover 1 "$dpi"
  check "recover $dpi: its list's headings" inked "$p-recover-$dpi.png" 200x16+32+194 "${black[@]}" 40
  tab_picture restore-point 2 "$dpi"
  check "restore point $dpi: its notes" inked "$p-restore-point-$dpi.png" $((w - 60))x60+30+$((h - 90)) "${text[@]}" 300
  tab_picture ignore-list 3 "$dpi"
  band_text "$p-ignore-list-$dpi.png" "ignore list $dpi"
  tab_picture startup 4 "$dpi"
  white_page_text "$p-startup-$dpi.png" "startup $dpi"
  tab_picture defrag 5 "$dpi"
  check "defrag $dpi: the result labels" inked "$p-defrag-$dpi.png" 200x80+35+270 34 74 155 200
  check "defrag $dpi: the red notes" inked "$p-defrag-$dpi.png" 400x140+50+360 204 0 0 300

  insert=$p-startup-insert-$dpi.png
  IFS=x read -r w h <<<"$(size "$insert")"
  check "insert $dpi: the title band" near "$insert" 200,10 "${caption[@]}"
  check "insert $dpi: its white title" inked "$insert" 200x24+10+4 "${white[@]}" 100
  check "insert $dpi: the radio labels and notes" inked "$insert" $((w - 40))x$((h - 120))+20+50 "${text[@]}" 400
  check "insert $dpi: the frame on the left" near "$insert" 0,$((h / 2)) "${caption[@]}"
  change=$p-startup-change-$dpi.png
  IFS=x read -r w h <<<"$(size "$change")"
  check "change $dpi: the black title on white" inked "$change" 230x24+10+6 "${black[@]}" 100
  check "change $dpi: the frame on the left" near "$change" 0,$((h / 2)) "${caption[@]}"
  for box in select-entry restore-description defrag-question; do
    m=$p-message-$box-$dpi.png
    IFS=x read -r w h <<<"$(size "$m")"
    check "message $box $dpi: the band" near "$m" $((w / 2)),10 "${caption[@]}"
    check "message $box $dpi: the product name in it" inked "$m" 100x24+10+4 "${white[@]}" 60
    check "message $box $dpi: the message" inked "$m" $((w - 40))x$((h / 2 - 30))+20+40 "${black[@]}" 60
  done
done
finish
