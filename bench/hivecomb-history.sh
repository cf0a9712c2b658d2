#!/usr/bin/env bash
# The scan history's memory: scans in a row through Hivecomb.dll as the
# suite's scanner process runs them (bench/HivecombScans.cpp: the library
# loaded once, one scan after another), on the planted registry of
# bench/scan-speed.sh, with the peak memory of each scan while the history
# file RegFound.DB grows, and the ratio of the last scan's peak to the first's
# (target: at most 1.2).
#   bench/hivecomb-history.sh [scans]     (default 5)
# Settings as scan-speed.sh (bench/planted-prefix.sh).
source "$(dirname "$0")/planted-prefix.sh"
scans=${1:-5}
planted_prefix bench-hivecomb-history
cp "$VTR_BUILD/bench/HivecombScans.exe" "$app/"
rm -f "$app/RegFound.DB"

# shellcheck disable=SC2086 # the category ids are separate words
(cd "$app" && vtr_wine 7200 "${VTR_APP_DIR_WIN}HivecombScans.exe" "$scans" "${VTR_APP_DIR_WIN}RegFound.DB" \
  $categories) | tr -d '\r' | tee "$work/scans.txt"
awk '$1 == "SCAN" { p[$2] = $6; w[$2] = $8; n = $2 }
     END { if (n < 2) exit 1
           printf "peak private: first %.1f MB, last %.1f MB, last / first %.2f\n", p[1], p[n], p[n] / p[1]
           printf "peak working set: first %.1f MB, last %.1f MB, last / first %.2f\n", w[1], w[n], w[n] / w[1] }' \
  "$work/scans.txt"
