#!/usr/bin/env bash
# The scan history's memory: scans in a row through Hivecomb.dll as the
# suite's scanner process runs them (bench/HivecombScans.cpp: the library
# loaded once, one scan after another), on the planted registry of
# bench/scan-speed.sh, with the peak memory of each scan while the history
# file RegFound.DB grows, and the ratio of the last scan's peak to the first's
# (target: at most 1.2).
#   bench/hivecomb-history.sh [scans]     (default 5)
# Settings: VTR_BUILD, VTR_BENCH_CATEGORIES (default 7 12),
# VTR_BENCH_EXTENSIONS, VTR_BENCH_CLASSES (default 20000 each),
# VTR_BENCH_KEEP=1 keeps the prefix.
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null || exit 1
source "$root/scripts/testlib.sh"
scans=${1:-5}
categories=${VTR_BENCH_CATEGORIES:-7 12}
extensions=${VTR_BENCH_EXTENSIONS:-20000}
classes=${VTR_BENCH_CLASSES:-20000}

own_prefix bench-hivecomb-history
if [ "${VTR_BENCH_KEEP:-0}" = 1 ]; then
  trap '"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; echo "kept: $WINEPREFIX"' EXIT
fi
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app=$WINEPREFIX/drive_c/Program\ Files/Kel\ Veltrix
work=$WINEPREFIX/drive_c/bench
mkdir -p "$work"
cp "$VTR_BUILD/bench/HivecombScans.exe" "$app/"
rm -f "$app/RegFound.DB"

python3 "$VTR_ROOT/bench/plant-registry.py" "$WINEPREFIX/drive_c" "$work/planted.reg" "$extensions" "$classes"
vtr_wine 1200 regedit /s 'C:\bench\planted.reg' || { echo "regedit could not import the planted keys"; exit 1; }

# shellcheck disable=SC2086 # the category ids are separate words
(cd "$app" && vtr_wine 7200 "${VTR_APP_DIR_WIN}HivecombScans.exe" "$scans" "${VTR_APP_DIR_WIN}RegFound.DB" \
  $categories) | tr -d '\r' | tee "$work/scans.txt"
awk '$1 == "SCAN" { p[$2] = $6; w[$2] = $8; n = $2 }
     END { if (n < 2) exit 1
           printf "peak private: first %.1f MB, last %.1f MB, last / first %.2f\n", p[1], p[n], p[n] / p[1]
           printf "peak working set: first %.1f MB, last %.1f MB, last / first %.2f\n", w[1], w[n], w[n] / w[1] }' \
  "$work/scans.txt"
