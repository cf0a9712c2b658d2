#!/usr/bin/env bash
# A build folder that was configured in one place and then copied or moved
# with its checkout: build.sh's check configures it afresh once, and the
# build then works (without the check the moved folder's rules re-run CMake
# until Ninja gives up). On a small CMake project of the test's own.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/build-folder.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi; }
builds() { cmake --build "$1" >/dev/null 2>&1; }

mkdir -p "$work/first/source"
cat > "$work/first/source/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(copied NONE)
add_custom_command(OUTPUT made.txt COMMAND ${CMAKE_COMMAND} -E echo made > made.txt)
add_custom_target(made ALL DEPENDS made.txt)
CMAKE
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$work/first/source" -B "$work/first/source/build" "${generator[@]}" >/dev/null
check "the first place builds" builds "$work/first/source/build"
cp -a "$work/first" "$work/copy"
mv "$work/first" "$work/moved"
for place in copy moved; do
  vtr_forget_foreign_build "$work/$place/source/build" "$work/$place/source" 2>/dev/null
  check "$place: the cache of the other place is gone" [ ! -f "$work/$place/source/build/CMakeCache.txt" ]
  cmake -S "$work/$place/source" -B "$work/$place/source/build" "${generator[@]}" >/dev/null
  check "$place: it builds there" builds "$work/$place/source/build"
  check "$place: the cache names its own folders" \
    grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$work/$place/source" "$work/$place/source/build/CMakeCache.txt"
  vtr_forget_foreign_build "$work/$place/source/build" "$work/$place/source" 2>/dev/null
  check "$place: a folder of its own place is kept" [ -f "$work/$place/source/build/CMakeCache.txt" ]
done
[ $failed = 0 ] && echo "checks passed" || echo "checks failed"
exit $failed
