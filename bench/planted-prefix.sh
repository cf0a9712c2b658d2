# Sourced by the benchmarks that scan the planted registry (scan-speed.sh,
# hivecomb-history.sh): builds, then planted_prefix <name> makes the Wine
# prefix <name> with the suite installed and bench/plant-registry.py's keys
# imported, and sets app (the suite's folder) and work (C:\bench).
# Settings: VTR_BUILD, VTR_BENCH_CATEGORIES (default 7 12),
# VTR_BENCH_EXTENSIONS, VTR_BENCH_CLASSES (default 20000 each),
# VTR_BENCH_KEEP=1 keeps the prefix (its folder is printed at the end).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh" >/dev/null || exit 1
source "$root/scripts/testlib.sh"
categories=${VTR_BENCH_CATEGORIES:-7 12}
extensions=${VTR_BENCH_EXTENSIONS:-20000}
classes=${VTR_BENCH_CLASSES:-20000}

planted_prefix() {
  own_prefix "$1"
  if [ "${VTR_BENCH_KEEP:-0}" = 1 ]; then
    trap '"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; echo "kept: $WINEPREFIX"' EXIT
  fi
  "$VTR_ROOT/scripts/install-suite.sh" >/dev/null
  app=$WINEPREFIX/drive_c/Program\ Files/Kel\ Veltrix
  work=$WINEPREFIX/drive_c/bench
  mkdir -p "$work"
  local started
  started=$(date +%s)
  python3 "$VTR_ROOT/bench/plant-registry.py" "$WINEPREFIX/drive_c" "$work/planted.reg" "$extensions" "$classes"
  vtr_wine 1200 regedit /s 'C:\bench\planted.reg' || { echo "regedit could not import the planted keys"; exit 1; }
  echo "planted and imported in $(( $(date +%s) - started )) s"
}
