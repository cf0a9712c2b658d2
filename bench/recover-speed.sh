#!/usr/bin/env bash
# The recover speed benchmark: in a prefix of its own with the suite installed,
# it writes a NewRecoverDB.db of N value records (values kept in their text,
# 100 values a key under HKCU\Software\VtrRecoverBench) and times
# "VeltrixScan.exe recover", which puts every value back and drops the records.
#
#   bench/recover-speed.sh [records]      (default 60000)
# Settings: VTR_BUILD (the build folder), VTR_BENCH_SCANNER=<another build's
# VeltrixScan.exe> times that one instead (for a before-and-after).
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null || exit 1
source "$root/scripts/testlib.sh"
records=${1:-60000}

own_prefix bench-recover-speed
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app=$WINEPREFIX/drive_c/Program\ Files/Kel\ Veltrix
[ -z "${VTR_BENCH_SCANNER:-}" ] || cp "$VTR_BENCH_SCANNER" "$app/VeltrixScan.exe"

python3 - "$app/NewRecoverDB.db" "$records" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
lines = []
for i in range(count):
    lines += [f"HKEY_CURRENT_USER\\Software\\VtrRecoverBench\\K{i // 100}", f"V{i}", f"text {i}", "13", "1", "-"]
open(path, "wb").write("\n".join(lines).encode("utf-16-le"))
PY

start=$(date +%s%N)
out=$( (cd "$app" && vtr_wine 3600 "${VTR_APP_DIR_WIN}VeltrixScan.exe" recover) | tr -d '\r')
end=$(date +%s%N)
echo "$out" | grep $'^RESULT'
echo "recovered: $(grep -c $'^RECOVERED' <<<"$out") lines; left in the database: $(stat -c %s "$app/NewRecoverDB.db" 2>/dev/null || echo 0) bytes"
awk -v ns=$((end - start)) -v n="$records" 'BEGIN { printf "recover of %d records: %.1f s\n", n, ns / 1e9 }'
