#!/usr/bin/env bash
# The duplicate search speed benchmark (run by hand, see README.md): in a
# prefix of its own, over a copy of the host's /usr/share/doc, it times
#   search  DuplicateFinderProbe.exe search on the copy (under Wine)
#   fdupes  fdupes -r over the same copy (on the host)
#   md5sum  md5sum of every file of the listed extensions of the copy (host)
# round by round, and prints the best time of each and the ratios.
#
#   bench/duplicate-speed.sh [rounds]          (default 3)
# Settings: VTR_BUILD (the build folder), VTR_BENCH_TREE (the folder copied,
# default /usr/share/doc).
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null || exit 1
source "$root/scripts/testlib.sh"
rounds=${1:-3}
source_tree=${VTR_BENCH_TREE:-/usr/share/doc}

own_prefix bench-duplicate-speed
probe=$(lay "$VTR_BUILD/tests/probes/DuplicateFinderProbe.exe" bench)
tree=$WINEPREFIX/drive_c/doccopy
mkdir -p "$tree"
cp -r "$source_tree" "$tree/doc"
find "$tree" -type l -delete
chmod -R u+rwX "$tree"
sync  # the copy written out first: its write-back would slow the first rounds
listed='\.(ai|eps|pcx|psd|tiff|wpg|bmp|gif|jpg|jpeg|wmp|png|cdr|tif|avi|rm|vob|mov|qt|mpeg|mpg|mpe|mpa|dat|wmv|wma|mp4|mp3|txt|asci|xml|pdf|doc|rtf|wri|sam|dox|xls|ppt|docx|xlsx|pptx|wk3|vsd|vsdx|wg|123|wpd|eml|htm|html)$'
find "$tree" -type f | grep -iE "$listed" >"$WINEPREFIX/listed.txt"
echo "load before: $(uptime)"
echo "tree: $(find "$tree" -type f | wc -l) files, $(wc -l <"$WINEPREFIX/listed.txt") of the listed extensions, $(du -sh "$tree" | cut -f1)"

# The prefix's wineserver, and the CPU time it has used (ms): every file
# system call of a Windows program is a request to it.
server_pid=$(for pid in $(pgrep "^wineserver"); do
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
done | head -1)
server_ms() { [ -n "$server_pid" ] && awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) * 1000 / hz }' "/proc/$server_pid/stat"; }
seconds() { local start end; start=$(date +%s.%N); "$@" >"$WINEPREFIX/last-output.txt" 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
# The search's own time, as the probe measured it around the search (without Wine's start).
inner_seconds() { awk -F'\t' '$1 == "OUTCOME" { split($3, t, " "); print t[1] / 1000 }' "$WINEPREFIX/last-output.txt"; }
best() { sort -g | head -1; }
search=() inner=() fdupes_times=() md5_times=() server=()
for ((round = 1; round <= rounds; round++)); do
  before=$(server_ms)
  s=$(seconds vtr_wine 600 "$WINEPREFIX/drive_c/bench/DuplicateFinderProbe.exe" search 'C:\doccopy')
  i=$(inner_seconds)
  [ -n "$before" ] && server+=("$(($(server_ms) - before))")
  f=$(seconds fdupes -r "$tree")
  m=$(seconds xargs -d '\n' -a "$WINEPREFIX/listed.txt" md5sum)
  printf 'round %d: search %.2f s (%.2f s in the program, %s ms of wineserver CPU), fdupes %.2f s, md5sum %.2f s\n' \
    "$round" "$s" "$i" "${server[-1]:-?}" "$f" "$m"
  search+=("$s") inner+=("$i") fdupes_times+=("$f") md5_times+=("$m")
done
s=$(printf '%s\n' "${search[@]}" | best)
i=$(printf '%s\n' "${inner[@]}" | best)
f=$(printf '%s\n' "${fdupes_times[@]}" | best)
m=$(printf '%s\n' "${md5_times[@]}" | best)
groups=$(vtr_wine 600 "$WINEPREFIX/drive_c/bench/DuplicateFinderProbe.exe" search 'C:\doccopy' | tr -d '\r' | awk -F'\t' '$1 == "ROW"' | wc -l)
printf 'best: search %.2f s (%.2f s in the program), fdupes %.2f s, md5sum %.2f s; %d duplicate rows\n' \
  "$s" "$i" "$f" "$m" "$groups"
printf 'ratios: search / fdupes %.2f (in the program %.2f), search / md5sum %.2f (in the program %.2f)\n' \
  "$(echo "$s / $f" | bc -l)" "$(echo "$i / $f" | bc -l)" "$(echo "$s / $m" | bc -l)" "$(echo "$i / $m" | bc -l)"
echo "target: search / fdupes at most 1"
[ ${#server[@]} -gt 0 ] && printf 'the wineserver alone: at least %s ms of CPU per search, against fdupes %.0f ms in all\n' \
  "$(printf '%s\n' "${server[@]}" | best)" "$(echo "$f * 1000" | bc -l)"
echo "load after: $(uptime)"
vtr_wine 600 "$WINEPREFIX/drive_c/bench/DuplicateFinderProbe.exe" phases 'C:\doccopy' | tr -d '\r'
