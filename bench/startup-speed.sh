#!/usr/bin/env bash
# The start-up benchmark (run by hand, see README.md): in an Xvfb and a prefix
# of their own with the suite installed, FirstPaint.exe times start to first
# paint, round by round, of
#   trivial   TrivialWindow.exe, a window program of ten lines: the floor
#   libraries the same window importing the system libraries Veltrix.exe
#             imports (what loading them costs, for reference)
#   veltrix   the installed Veltrix.exe
#   baseline  with VTR_BENCH_BASELINE=<another build's Veltrix.exe>, that one,
#             laid beside the installed one
# and prints the best time of each and the ratios to the trivial window.
#
#   bench/startup-speed.sh [rounds]          (default 5)
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${VTR_STARTUP_BENCH_INSIDE:-}" ]; then
  "$root/scripts/build.sh" >/dev/null || exit 1
  VTR_STARTUP_BENCH_INSIDE=1 exec "$root/scripts/with-display.sh" --host "$0" "$@"
fi
source "$root/scripts/common.sh"
rounds=${1:-5}
bench=$WINEPREFIX/drive_c/bench
mkdir -p "$bench"
cp "$VTR_BUILD/bench/TrivialWindow.exe" "$VTR_BUILD/bench/TrivialWindowLibraries.exe" "$VTR_BUILD/bench/FirstPaint.exe" \
  "$bench/"
app_win=${VTR_APP_DIR_WIN:-'C:\Program Files\Kel Veltrix\'}
app=$WINEPREFIX/drive_c/Program\ Files/Kel\ Veltrix
programs=(trivial 'C:\bench\TrivialWindow.exe' libraries 'C:\bench\TrivialWindowLibraries.exe'
  veltrix "${app_win}Veltrix.exe")
if [ -n "${VTR_BENCH_BASELINE:-}" ]; then
  cp "$VTR_BENCH_BASELINE" "$app/VeltrixBaseline.exe"
  programs+=(baseline "${app_win}VeltrixBaseline.exe")
fi
echo "load before: $(uptime)"
echo "Veltrix.exe: $(stat -c %s "$app/Veltrix.exe") bytes${VTR_BENCH_BASELINE:+, baseline $(stat -c %s "$app/VeltrixBaseline.exe") bytes}"

# first_paint <program>: its start to first paint in ms, or nothing.
first_paint() {
  (cd "$app" && vtr_wine 120 'C:\bench\FirstPaint.exe' "$1") | tr -d '\r' | awk -F'\t' '$1 == "FIRSTPAINT" { print $2 }'
}
declare -A times
for ((round = 0; round <= rounds; ++round)); do
  line="round $round:"
  for ((i = 0; i < ${#programs[@]}; i += 2)); do
    ms=$(first_paint "${programs[i + 1]}")
    line+=" ${programs[i]} ${ms:-?} ms"
    # Round 0 warms the prefix (first starts, fonts, the tray program): not counted.
    [ "$round" -eq 0 ] || [ -z "$ms" ] || times[${programs[i]}]+="$ms "
  done
  [ "$round" -ne 0 ] || line+=" (warm-up, not counted)"
  echo "$line"
done
best() { printf '%s\n' $1 | sort -g | head -1; }
trivial=$(best "${times[trivial]}")
summary="best: trivial $trivial ms"
for name in libraries veltrix baseline; do
  [ -n "${times[$name]:-}" ] || continue
  b=$(best "${times[$name]}")
  summary+=", $name $b ms ($(echo "scale=2; $b / $trivial" | bc -l) times the trivial window)"
done
echo "$summary"
echo "target: Veltrix.exe within 2 times the trivial window"
echo "load after: $(uptime)"
