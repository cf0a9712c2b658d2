#!/usr/bin/env bash
# The startup entry store's tests plant in the machine's Run keys and the
# Startup folders: they run in a prefix of their own. Then the user's Startup
# folder is made a link (a reparse point to Windows) to a folder elsewhere,
# and the test of deletes through it runs alone.
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix tools-startuplist
VTR_GTEST_ARGS=--gtest_filter=-LinkedStartupFolder.* own_prefix_gtest "$VTR_FILE_startuplist_tests"

startup=$(find "$WINEPREFIX/drive_c/users" -path '*/Public' -prune -o -type d -ipath '*/Start Menu/Programs/Startup' -print | head -1)
elsewhere=$WINEPREFIX/drive_c/elsewhere
mkdir -p "$elsewhere"
echo keep >"$elsewhere/victim.txt"
check "the user's Startup folder was found" test -d "$startup"
if [ -d "$startup" ]; then
  mv "$startup" "$startup.aside"
  ln -s "$elsewhere" "$startup"
  VTR_LINKED_STARTUP_FILE=victim.txt VTR_GTEST_ARGS=--gtest_filter=LinkedStartupFolder.* \
    own_prefix_gtest "$VTR_FILE_startuplist_tests"
  check "the file behind the link is still there" test -f "$elsewhere/victim.txt"
  rm "$startup"; mv "$startup.aside" "$startup"
fi
finish
