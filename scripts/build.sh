#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
build=${VTR_BUILD:-$root/build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
source "$root/scripts/build-folder.sh"
vtr_forget_foreign_build "$build" "$root"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
fi
# Several builds on one machine: no new compiler once the load is past twice
# the cores. A machine busy with other work (a load of one per core) still
# gets a compiler per core; a limit at the cores alone would build one file at
# a time there.
if [ -n "${generator[*]}" ]; then
  cmake --build "$build" -- -j"$(nproc)" -l"$((2 * $(nproc)))"
else
  cmake --build "$build" -j"$(nproc)"
fi
