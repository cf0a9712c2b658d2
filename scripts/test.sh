#!/usr/bin/env bash
# All tests: set-up, build, a fresh prefix with the suite installed, then CTest
# (each test program is one entry, run under Wine). Extra arguments go to ctest.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts/build.sh"
source "$scripts/common.sh"
"$scripts/make-prefix.sh" "$WINEPREFIX"
"$scripts/install-suite.sh"
# Each test program's own keys (OwnKeyPath in testsupport), made
# before any of them runs: no program adds a key beside another's own while
# that one walks the keys there.
own_keys=$WINEPREFIX/drive_c/veltrix-test-keys.reg
{
  echo 'Windows Registry Editor Version 5.00'
  for program in "$VTR_BUILD"/tests/*.exe; do
    name=$(basename "$program" .exe)
    printf '\n[HKEY_CURRENT_USER\\Software\\VeltrixTests\\%s]\n' "$name"
    printf '\n[HKEY_LOCAL_MACHINE\\Software\\VeltrixTests\\%s]\n' "$name"
  done
} >"$own_keys"
vtr_wine 120 regedit /s 'C:\veltrix-test-keys.reg'
rm -f "$own_keys"
# One warm wineserver for the whole run; ended whatever happens.
trap '"$scripts/stop-wine.sh"' EXIT
vtr_warm_wineserver
vtr_start_desktop
ctest --test-dir "$VTR_BUILD" --output-on-failure -j"$(nproc)" "$@"
