#!/usr/bin/env bash
# The duplicate search speed benchmark (run by hand, see README.md): in a
# prefix of its own, over three trees, a copy of the host's /usr/share/doc, a
# made tree of many small folders and a made tree nobody tuned for the finder
# (deep, mixed-case extensions, names beyond ASCII), it times
#   search  DuplicateFinderProbe.exe search on the tree (under Wine)
#   floor   DuplicateFloor.exe: the same folders listed on as many threads and
#           the same files read once (under Wine): the least the search can take
#   fdupes, jdupes (when installed) -r over the same tree, on the host
#   md5sum  md5sum of every file of the listed extensions of the tree (host)
# round by round, and prints the best time of each and the ratios.
#
#   bench/duplicate-speed.sh [rounds]          (default 3)
# Settings: VTR_BUILD (the build folder), VTR_BENCH_TREE (the folder copied,
# default /usr/share/doc), VTR_BENCH_SMALL_FOLDERS (how many folders the made
# tree has, default 4096), VTR_BENCH_TREES (which trees: "doc small untuned", the default).
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null || exit 1
source "$root/scripts/testlib.sh"
rounds=${1:-3}
source_tree=${VTR_BENCH_TREE:-/usr/share/doc}
small_folders=${VTR_BENCH_SMALL_FOLDERS:-4096}
trees=${VTR_BENCH_TREES:-doc small untuned}

own_prefix bench-duplicate-speed
probe=$(lay "$VTR_BUILD/tests/probes/DuplicateFinderProbe.exe" bench)
lay "$VTR_BUILD/bench/DuplicateFloor.exe" bench >/dev/null
listed='\.(ai|eps|pcx|psd|tiff|wpg|bmp|gif|jpg|jpeg|wmp|png|cdr|tif|avi|rm|vob|mov|qt|mpeg|mpg|mpe|mpa|dat|wmv|wma|mp4|mp3|txt|asci|xml|pdf|doc|rtf|wri|sam|dox|xls|ppt|docx|xlsx|pptx|wk3|vsd|vsdx|wg|123|wpd|eml|htm|html)$'
jdupes=$(command -v jdupes)

# The prefix's wineserver, and the CPU time it has used (ms): every file
# system call of a Windows program is a request to it.
server_pid=$(for pid in $(pgrep "^wineserver"); do
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
done | head -1)
server_ms() { [ -n "$server_pid" ] && awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) * 1000 / hz }' "/proc/$server_pid/stat"; }
seconds() { local start end; start=$(date +%s.%N); "$@" >"$WINEPREFIX/last-output.txt" 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
# The search's own time, as the probe measured it around the search (without Wine's start).
inner_seconds() { awk -F'\t' '$1 == "OUTCOME" { split($3, t, " "); print t[1] / 1000 }' "$WINEPREFIX/last-output.txt"; }
floor_inner_seconds() { tr -d '\r' <"$WINEPREFIX/last-output.txt" | awk -F'\t' '$1 == "FLOOR" { print $2 / 1000 }'; }
best() { sort -g | head -1; }
ratio() { echo "scale=2; $1 / $2" | bc -l; }

# make_small_tree <folder>: folders three deep, each with three small files of
# the listed extensions and one other; every fourth folder's text file is a
# copy of another folder's.
make_small_tree() {
  python3 - "$1" "$small_folders" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
side = max(2, round(count ** (1 / 3)))
made = 0
for a in range(side):
    for b in range(side):
        for c in range(side):
            if made >= count:
                break
            folder = os.path.join(root, f"a{a:02d}", f"b{b:02d}", f"c{c:02d}")
            os.makedirs(folder, exist_ok=True)
            n = made if made % 4 else made // 4
            with open(os.path.join(folder, "notes.txt"), "w") as f:
                f.write(f"notes of folder {n}\n" * (1 + n % 7))
            with open(os.path.join(folder, "page.htm"), "w") as f:
                f.write(f"<p>page {made}</p>\n" * (1 + made % 5))
            with open(os.path.join(folder, "data.xml"), "w") as f:
                f.write(f"<d n='{made}'/>\n")
            with open(os.path.join(folder, "other.bin"), "wb") as f:
                f.write(bytes(made % 251 for _ in range(64)))
            made += 1
PY
}

# make_untuned_tree <folder>: a tree nobody laid out for the finder: nesting
# two to eight deep, many folders of one to three files, extensions in upper
# and mixed case (".TXT", ".Jpg", ".HtMl"), names with letters beyond ASCII,
# and every third file of the listed extensions a copy of another.
make_untuned_tree() {
  python3 - "$1" "$small_folders" <<'PY'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(44)
names = ["Dokumente", "Bilder", "été", "Übersicht", "проект", "日本語", "Archiv", "Ñandú", "data", "Projets"]
extensions = [".TXT", ".Jpg", ".HtMl", ".PDF", ".xml", ".Mp3", ".DOCX", ".png", ".Log", ".BIN"]
made, written = 0, []
while made < count:
    depth = rng.randint(2, 8)
    parts = [f"{rng.choice(names)} {rng.randint(0, 9)}" for _ in range(depth)]
    folder = os.path.join(root, *parts)
    os.makedirs(folder, exist_ok=True)
    for k in range(rng.randint(1, 3)):
        ext = rng.choice(extensions)
        path = os.path.join(folder, f"{rng.choice(names)} n°{made}-{k}{ext}")
        if written and made % 3 == 0:
            data = written[rng.randrange(len(written))]
        else:
            data = (f"{path} {made} {k}\n" * (1 + made % 9)).encode()
            written.append(data)
        with open(path, "wb") as f:
            f.write(data)
    made += 1
PY
}

# bench_tree <name> <Windows path> <host path>
bench_tree() {
  local name=$1 windows=$2 tree=$3
  find "$tree" -type f | grep -iE "$listed" >"$WINEPREFIX/listed.txt"
  echo "== $name: $(find "$tree" -type d | wc -l) folders, $(find "$tree" -type f | wc -l) files, $(wc -l <"$WINEPREFIX/listed.txt") of the listed extensions, $(du -sh "$tree" | cut -f1)"
  echo "load before: $(uptime)"
  local search=() inner=() floor=() floor_inner=() fdupes_times=() jdupes_times=() md5_times=() server=()
  local round s i l li f j m before
  for ((round = 1; round <= rounds; round++)); do
    before=$(server_ms)
    s=$(seconds vtr_wine 600 "$WINEPREFIX/drive_c/bench/DuplicateFinderProbe.exe" search "$windows")
    i=$(inner_seconds)
    [ -n "$before" ] && server+=("$(($(server_ms) - before))")
    l=$(seconds vtr_wine 600 "$WINEPREFIX/drive_c/bench/DuplicateFloor.exe" "$windows")
    li=$(floor_inner_seconds)
    f=$(seconds fdupes -r "$tree")
    j=; [ -z "$jdupes" ] || j=$(seconds "$jdupes" -r "$tree")
    m=$(seconds xargs -d '\n' -a "$WINEPREFIX/listed.txt" md5sum)
    printf 'round %d: search %.2f s (%.2f s in the program, %s ms of wineserver CPU), floor %.2f s (%.2f s in the program), fdupes %.2f s,%s md5sum %.2f s\n' \
      "$round" "$s" "$i" "${server[-1]:-?}" "$l" "$li" "$f" "${j:+ jdupes $(printf '%.2f' "$j") s,}" "$m"
    search+=("$s") inner+=("$i") floor+=("$l") floor_inner+=("$li") fdupes_times+=("$f") md5_times+=("$m")
    [ -z "$j" ] || jdupes_times+=("$j")
  done
  s=$(printf '%s\n' "${search[@]}" | best)
  i=$(printf '%s\n' "${inner[@]}" | best)
  l=$(printf '%s\n' "${floor[@]}" | best)
  li=$(printf '%s\n' "${floor_inner[@]}" | best)
  f=$(printf '%s\n' "${fdupes_times[@]}" | best)
  m=$(printf '%s\n' "${md5_times[@]}" | best)
  j=; [ ${#jdupes_times[@]} -eq 0 ] || j=$(printf '%s\n' "${jdupes_times[@]}" | best)
  local groups
  groups=$(vtr_wine 600 "$WINEPREFIX/drive_c/bench/DuplicateFinderProbe.exe" search "$windows" | tr -d '\r' | awk -F'\t' '$1 == "ROW"' | wc -l)
  printf 'best: search %.2f s (%.2f s in the program), floor %.2f s (%.2f s in the program), fdupes %.2f s, %s md5sum %.2f s; %d duplicate rows\n' \
    "$s" "$i" "$l" "$li" "$f" "${j:+jdupes $(printf '%.2f' "$j") s,}${jdupes:-jdupes not installed,}" "$m" "$groups" | sed 's|/[^ ]*jdupes||'
  printf 'ratios: search / floor %s (in the programs %s), search / fdupes %s, search / md5sum %s%s\n' \
    "$(ratio "$s" "$l")" "$(ratio "$i" "$li")" "$(ratio "$s" "$f")" "$(ratio "$s" "$m")" "${j:+, search / jdupes $(ratio "$s" "$j")}"
  echo "target: search / floor at most 1.25"
  [ ${#server[@]} -gt 0 ] && printf 'the wineserver alone: at least %s ms of CPU per search\n' "$(printf '%s\n' "${server[@]}" | best)"
  echo "load after: $(uptime)"
  vtr_wine 600 "$WINEPREFIX/drive_c/bench/DuplicateFinderProbe.exe" phases "$windows" | tr -d '\r'
}

for name in $trees; do
  case $name in
    doc)
      tree=$WINEPREFIX/drive_c/doccopy
      mkdir -p "$tree"
      cp -r "$source_tree" "$tree/doc"
      find "$tree" -type l -delete
      chmod -R u+rwX "$tree"
      windows='C:\doccopy' ;;
    small)
      tree=$WINEPREFIX/drive_c/smallfolders
      make_small_tree "$tree"
      windows='C:\smallfolders' ;;
    untuned)
      tree=$WINEPREFIX/drive_c/untuned
      make_untuned_tree "$tree"
      windows='C:\untuned' ;;
    *) echo "unknown tree $name"; continue ;;
  esac
  sync  # the tree written out first: its write-back would slow the first rounds
  bench_tree "$name" "$windows" "$tree"
done
