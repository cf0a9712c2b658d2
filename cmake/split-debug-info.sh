#!/bin/sh
# The link launcher of the shipped programs (cmake/DebugInfo.cmake): runs the
# link command it is given, then moves the debug information of the file it
# wrote (the argument after -o) into .debug/<file>.debug beside it and leaves
# a debug link to it in the file.
#   split-debug-info.sh <objcopy> <link command...>
objcopy=$1; shift
"$@" || exit
output=
previous=
for argument in "$@"; do
  [ "$previous" = -o ] && output=$argument
  previous=$argument
done
[ -n "$output" ] || exit 0
folder=$(dirname "$output")/.debug
debug=$folder/$(basename "$output").debug
mkdir -p "$folder" &&
  "$objcopy" --only-keep-debug "$output" "$debug" &&
  "$objcopy" --strip-debug --add-gnu-debuglink="$debug" "$output"
