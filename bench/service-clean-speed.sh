#!/usr/bin/env bash
# The service clean benchmark (run by hand, see README.md): in a prefix of its
# own with the suite installed, it plants N startup entries of the user that
# name missing programs and times the registry module's clean of them
# (RegistryModuleDriver.exe clean, category 0 only) twice: in process as an
# administrator, and as a standard user through the running service, one
# quarantine request per entry; and, as the floor, CleanFloor.exe, which
# reads the key once and, for each broken entry, appends and flushes its
# record and deletes it. The best of the rounds of each is compared.
#
#   bench/service-clean-speed.sh [entries [rounds]]      (default 1000 3)
# Settings: VTR_BUILD (the build folder), VTR_BENCH_SERVICE=<another build's
# VTRVistaService.exe> and VTR_BENCH_DRIVER=<another build's
# RegistryModuleDriver.exe> time those instead (for a before-and-after).
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null || exit 1
source "$root/scripts/testlib.sh"
entries=${1:-1000}
rounds=${2:-3}

own_prefix bench-service-clean
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app=$WINEPREFIX/drive_c/Program\ Files/Kel\ Veltrix
cp "$VTR_BUILD/tests/drivers/RegistryModuleDriver.exe" "$VTR_BUILD/tests/probes/service/ServiceClientProbe.exe" \
  "$VTR_BUILD/bench/CleanFloor.exe" "$app/"
[ -z "${VTR_BENCH_SERVICE:-}" ] || cp "$VTR_BENCH_SERVICE" "$app/VTRVistaService.exe"
[ -z "${VTR_BENCH_DRIVER:-}" ] || cp "$VTR_BENCH_DRIVER" "$app/RegistryModuleDriver.exe"
vtr_wine 60 reg add 'HKLM\SOFTWARE\Veltrix\RC_Scan_Settings' /v ScanOptions /d 0 /f >/dev/null
vtr_wine 60 reg add 'HKLM\SOFTWARE\Veltrix\Home_Settings' /v Report_Fname /d 'C:\bench-report' /f >/dev/null

plant() {
  python3 - "$WINEPREFIX/drive_c/bench-plant.reg" "$entries" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
lines = ["Windows Registry Editor Version 5.00", "",
         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]"]
lines += [f'"VtrBench{i}"="C:\\\\nowhere\\\\VtrBench{i}.exe"' for i in range(count)]
open(path, "wb").write(("\r\n".join(lines) + "\r\n").encode("utf-16"))
PY
  vtr_wine 300 regedit /s 'C:\bench-plant.reg'
}

# clean <file>: one clean of what was planted; its nanoseconds appended to
# the file, its CLEANED line printed.
clean() {
  local start end out
  plant
  start=$(date +%s%N)
  out=$( (cd "$app" && vtr_wine 3600 "${VTR_APP_DIR_WIN}RegistryModuleDriver.exe" clean) | tr -d '\r')
  end=$(date +%s%N)
  echo $((end - start)) >>"$1"
  awk -v ns=$((end - start)) -v label="$2" -v cleaned="$(grep $'^CLEANED' <<<"$out" | tr '\t' ' ')" \
    'BEGIN { printf "  %s: %.1f s (%s)\n", label, ns / 1e9, cleaned }'
}

# floor <file>: the floor's clean of what was planted, timed the same way.
floor() {
  local start end out
  plant
  start=$(date +%s%N)
  out=$( (cd "$app" && vtr_wine 3600 "${VTR_APP_DIR_WIN}CleanFloor.exe" 'C:\bench-floor-records.db') | tr -d '\r')
  end=$(date +%s%N)
  rm -f "$WINEPREFIX/drive_c/bench-floor-records.db"
  echo $((end - start)) >>"$1"
  awk -v ns=$((end - start)) -v out="$(tr '\t' ' ' <<<"$out")" 'BEGIN { printf "  the floor: %.1f s (%s)\n", ns / 1e9, out }'
}

work=$(mktemp -d)
cp "$app/Calderin.dll" "$work/Calderin.dll"
(vtr_wine 3600 "${VTR_APP_DIR_WIN}ServiceClientProbe.exe" hold 3500 </dev/null >/dev/null 2>&1 &)
vtr_wine 60 sc create VLXVistaSvc binPath= "\"${VTR_APP_DIR_WIN}VTRVistaService.exe\"" >/dev/null
vtr_wine 60 sc start VLXVistaSvc >/dev/null
sleep 3
for round in $(seq 1 "$rounds"); do
  echo "round $round, $entries entries"
  cp "$work/Calderin.dll" "$app/Calderin.dll"
  clean "$work/admin" "in process as an administrator"
  floor "$work/floor"
  # The administrator-rights check's double that answers "standard user".
  cp "$VTR_BUILD/standins/calderin-standard-user/Calderin.dll" "$app/Calderin.dll"
  clean "$work/service" "through the service as a standard user"
done
vtr_wine 60 sc stop VLXVistaSvc >/dev/null
echo "refused quarantine requests: $(grep -c "Refused quarantine" "$app/Log/VeltrixLogService.Log" 2>/dev/null || true)"
best() { sort -n "$1" | head -1; }
awk -v a="$(best "$work/admin")" -v s="$(best "$work/service")" -v f="$(best "$work/floor")" -v n="$entries" 'BEGIN {
  printf "best of %d entries: in process %.1f s, through the service %.1f s, the floor %.1f s\n", n, a / 1e9, s / 1e9, f / 1e9
  printf "ratios: in process / floor %.2f (target at most 3), service / in process %.2f (target at most 2)\n", a / f, s / a }'
rm -rf "$work"
