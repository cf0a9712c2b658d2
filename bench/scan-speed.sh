#!/usr/bin/env bash
# The scan speed benchmark: in a prefix of its own, with the suite installed
# and a large synthetic registry planted (bench/plant-registry.py), it times
#   scan    VeltrixScan.exe scan <categories>   (default: 7 12)
#   walk    PlainWalk.exe, one plain walk of HKLM\Software\Classes that reads
#           every value and tests every named file once: the floor
#   export  Wine's reg export of HKLM\Software\Classes
# round by round, and prints the best time of each and the ratios.
#
#   bench/scan-speed.sh [rounds]          (default 3)
# Settings: VTR_BUILD (the build folder), VTR_BENCH_CATEGORIES,
# VTR_BENCH_EXTENSIONS, VTR_BENCH_CLASSES (default 20000 each),
# VTR_BENCH_KEEP=1 keeps the prefix and the outputs (the folder is printed),
# VTR_BENCH_BASELINE=<another build's VeltrixScan.exe> times that one too, on
# the same keys, as "baseline" (for a before-and-after of an engine change),
# VTR_BENCH_LIBRARY=1 the same scan through Hivecomb.dll (HivecombDriver.exe
# scan), as "library" (bench/hivecomb-scan.sh).
source "$(dirname "$0")/planted-prefix.sh"
rounds=${1:-3}
planted_prefix bench-scan-speed
cp "$VTR_BUILD/bench/PlainWalk.exe" "$work/"
baseline=${VTR_BENCH_BASELINE:-}
[ -z "$baseline" ] || cp "$baseline" "$app/VeltrixScanBaseline.exe"
library=${VTR_BENCH_LIBRARY:-}
[ -z "$library" ] || cp "$VTR_BUILD/tests/probes/HivecombDriver.exe" "$app/"

# timed <name> <output file> <program> [args...]: one run from the app
# folder, its time in seconds appended to $work/<name>.times.
timed() {
  local name=$1 output=$2; shift 2
  local start end
  start=$(date +%s%N)
  (cd "$app" && vtr_wine 3600 "$@") >"$output" 2>&1
  local code=$?
  end=$(date +%s%N)
  [ $code -eq 0 ] || echo "$name: exit code $code (see $output)"
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }' >>"$work/$name.times"
}

for ((round = 1; round <= rounds; ++round)); do
  # shellcheck disable=SC2086 # the category ids are separate words
  timed scan "$work/scan.out" "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan $categories
  [ -z "$baseline" ] || timed baseline "$work/baseline.out" "${VTR_APP_DIR_WIN}VeltrixScanBaseline.exe" scan $categories
  [ -z "$library" ] || timed library "$work/library.out" "${VTR_APP_DIR_WIN}HivecombDriver.exe" scan $categories
  timed walk "$work/walk.out" 'C:\bench\PlainWalk.exe'
  timed export "$work/export.out" reg export 'HKLM\Software\Classes' 'C:\bench\export.reg' /y
  echo "round $round: scan $(tail -1 "$work/scan.times") s,${baseline:+ baseline $(tail -1 "$work/baseline.times") s,}${library:+ library $(tail -1 "$work/library.times") s,}" \
       "walk $(tail -1 "$work/walk.times") s, export $(tail -1 "$work/export.times") s"
done

best() { sort -n "$work/$1.times" | head -1; }
scan=$(best scan) walk=$(best walk) export=$(best export)
found=$(grep -c $'^FOUND' "$work/scan.out")
reported=$(awk -F'\t' '$1 == "FOUND" && $6 == "0"' "$work/scan.out" | wc -l)
echo
echo "scan $categories: $found FOUND lines, $reported of them reported entries; $(grep $'^RESULT' "$work/scan.out" | tr -d '\r')"
if [ -n "$baseline" ]; then
  if diff -q <(grep $'^FOUND' "$work/scan.out") <(grep $'^FOUND' "$work/baseline.out") >/dev/null; then
    echo "baseline: the same FOUND lines"
  else
    echo "baseline: OTHER FOUND lines ($(grep -c $'^FOUND' "$work/baseline.out"))"
  fi
fi
tr -d '\r' <"$work/walk.out"
echo "export: $(stat -c %s "$work/export.reg") bytes"
echo
printf '%-28s %9s s\n' "scan $categories" "$scan" "plain walk" "$walk" "reg export" "$export"
awk -v s="$scan" -v w="$walk" -v e="$export" \
  'BEGIN { printf "%-28s %9.2f\n%-28s %9.2f\n", "scan / walk", s / w, "scan / export", s / e }'
if [ -n "$baseline" ]; then
  awk -v b="$(best baseline)" -v s="$scan" -v w="$walk" -v e="$export" \
    'BEGIN { printf "%-28s %9.3f s\n%-28s %9.2f\n%-28s %9.2f\n", "baseline", b, "baseline / walk", b / w,
             "baseline / export", b / e }'
fi
if [ -n "$library" ]; then
  echo "library: $(grep -c $'^FOUND' "$work/library.out") FOUND lines; $(grep $'^RESULT' "$work/library.out" | tr -d '\r')"
  awk -v l="$(best library)" -v s="$scan" -v w="$walk" \
    'BEGIN { printf "%-28s %9.3f s\n%-28s %9.2f\n%-28s %9.2f\n", "library", l, "library / console scan", l / s,
             "library / walk", l / w }'
fi
