#!/usr/bin/env bash
# Saving and loading found-item trees of 125,000 to 1,000,000 items, and the
# slowest load of a damaged copy of each, one process per size
# (bench/FoundItemTreeBench.cpp), in a Wine prefix of its own.
# Prints each size's line and, per step, the time over n log2 n relative to
# the smallest size (near 1.0 when a step grows no faster than n log n).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/testlib.sh"
"$root/scripts/build.sh" >/dev/null
own_prefix bench-found-item-tree
bench=$VTR_BUILD/bench/FoundItemTreeBench.exe
mkdir -p "$WINEPREFIX/drive_c/bench"
cp "$bench" "$WINEPREFIX/drive_c/bench/"
for n in 125000 250000 500000 1000000; do
  vtr_wine 600 'C:\bench\FoundItemTreeBench.exe' "$n" 'C:\bench\Found.DB' | tr -d '\r'
done | tee "$WINEPREFIX/lines.txt"
python3 - "$WINEPREFIX/lines.txt" <<'PY'
import math, sys
rows = [dict(zip(l.split()[::2], map(float, l.split()[1::2]))) for l in open(sys.argv[1]) if l.startswith('items')]
base = rows[0]
for r in rows:
    scale = (r['items'] * math.log2(r['items'])) / (base['items'] * math.log2(base['items']))
    print('items %d: build %.2f save %.2f load %.2f (time / n log n, relative to %d); bytes per item %.0f;'
          ' slowest damaged load %.0f ms' % (
        r['items'], r['build_ms'] / base['build_ms'] / scale, r['save_ms'] / base['save_ms'] / scale,
        r['load_ms'] / base['load_ms'] / scale, base['items'], r['file_bytes'] / r['items'], r['damaged_ms']))
PY
