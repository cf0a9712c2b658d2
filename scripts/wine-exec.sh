#!/usr/bin/env bash
# The build's cross-compiling emulator: runs one Windows program of the build
# in the run's prefix. Programs run from inside a drive (drive Z: is gone), so
# the program and its companions (VTR_COMPANIONS, ':'-separated, "sub>path" for
# a subfolder) are laid into C:\tests\<name>\ first, and it runs from there.
# A program that shows windows (VTR_DISPLAY=1, from veltrix_test ... DISPLAY)
# runs through with-display.sh, in an Xvfb and a prefix of its own.
set -uo pipefail
if [ -n "${VTR_DISPLAY:-}" ] && [ -z "${VTR_IN_DISPLAY:-}" ]; then
  exec "$(dirname "$0")/with-display.sh" "$@"
fi
source "$(dirname "$0")/common.sh"
exe=$1; shift
name=$(basename "$exe" .exe)
dest=$WINEPREFIX/drive_c/tests/$name
rm -rf "$dest"; mkdir -p "$dest"
cp "$exe" "$dest/"
IFS=':' read -r -a companions <<< "${VTR_COMPANIONS:-}"
for entry in "${companions[@]}"; do
  [ -n "$entry" ] || continue
  if [[ $entry == *'>'* ]]; then
    mkdir -p "$dest/${entry%%>*}"; cp "${entry#*>}" "$dest/${entry%%>*}/"
  else
    cp "$entry" "$dest/"
  fi
done
cd "$dest"
started=$(date +%s%N)
output=$(mktemp)
vtr_wine "${VTR_TIMEOUT:-280}" "C:\\tests\\$name\\$name.exe" "$@" | tee "$output"
status=${PIPESTATUS[0]}
# Under Wine a program that dies of a stack overflow can end with status 0:
# a test program (VTR_GTEST=1) has passed only when GoogleTest said so.
if [ "$status" -eq 0 ] && [ -n "${VTR_GTEST:-}" ] && ! grep -q '^\[  PASSED  \]' "$output"; then
  echo "wine-exec: $name ended with status 0 but without GoogleTest's closing line" >&2
  status=1
fi
rm -f "$output"
[ "$status" -eq 0 ] ||
  echo "wine-exec: $name ended with status $status after $(( ($(date +%s%N) - started) / 1000000 )) ms" >&2
exit "$status"
