#!/usr/bin/env bash
# All tests: set-up, build, a fresh prefix with the suite installed, then CTest
# (each test program is one entry, run under Wine). Extra arguments go to ctest.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts/build.sh"
source "$scripts/common.sh"
"$scripts/make-prefix.sh" "$WINEPREFIX"
"$scripts/install-suite.sh"
# One warm wineserver for the whole run; ended whatever happens.
trap '"$scripts/stop-wine.sh"' EXIT
vtr_warm_wineserver
vtr_start_desktop
ctest --test-dir "$VTR_BUILD" --output-on-failure -j"$(nproc)" "$@"
