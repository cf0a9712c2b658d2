#!/usr/bin/env bash
# Runs one test program that shows windows (veltrix_test ... DISPLAY): it gets
# an Xvfb of its own and a prefix of its own, copied from the template with the
# suite installed, whose wineserver starts with that DISPLAY (a wineserver
# started without one breaks later GUI runs in its prefix, and the run's shared
# prefix has one). Both end with the program. Called by wine-exec.sh.
#   with-display.sh <program.exe> [args...]
#   with-display.sh --host <command> [args...]   a host command instead, with
#                                               WINEPREFIX and DISPLAY set
set -uo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
source "$scripts/common.sh"
host_command=
if [ "${1:-}" = --host ]; then host_command=1; shift; fi
name=$(basename "$1" .exe)
# Host commands (capture.sh) may run side by side: each gets a prefix of its own.
if [ -n "$host_command" ]; then name=$name.$$; fi
export WINEPREFIX=$VTR_WINE_DIR/display/$name
"$scripts/make-prefix.sh" "$WINEPREFIX" || exit 1

number_file=$(mktemp)
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$number_file" >/dev/null 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
if [ ! -s "$number_file" ]; then
  echo "with-display.sh: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null; rm -f "$number_file"; exit 1
fi
export DISPLAY=:$(head -n 1 "$number_file")
rm -f "$number_file"

finish() {
  "$scripts/stop-wine.sh" "$WINEPREFIX"
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap finish EXIT
# The suite, for every test that runs here: what the installer stand-in says
# when it fails is shown, and nothing runs on a half-made install. Wine can
# fail to start one of its programs on a loaded machine: a failed install is
# tried once more (it lays and writes the same again).
install_suite() { "$scripts/install-suite.sh" >/dev/null; }
install_suite || { echo "with-display.sh: the suite's install failed; trying it once more" >&2; install_suite; } ||
  { echo "with-display.sh: the suite could not be installed" >&2; exit 1; }
vtr_warm_wineserver
vtr_start_desktop
if [ -n "$host_command" ]; then
  VTR_IN_DISPLAY=1 "$@"
else
  VTR_IN_DISPLAY=1 "$scripts/wine-exec.sh" "$@"
fi
