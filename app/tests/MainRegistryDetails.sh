#!/usr/bin/env bash
# Veltrix.exe's registry details, in an Xvfb and a prefix of its own with the
# suite installed: the home page's registry "Detail" button and the registry
# result's "Show Details" button each open the registry cleaner's details and
# recover dialog, which its close button ends, leaving the main window.
source "$(dirname "$0")/../../scripts/testlib.sh"
in_display "$@"
probe=$(lay "$VTR_FILE_MainWindowProbe")
shot=$(lay "$VTR_FILE_WindowShot")
veltrix="${VTR_APP_DIR_WIN}Veltrix.exe"
details='Registry Cleaner Details - Kel Veltrix'

ask() { run_probe 30 "$probe" "$@"; }
has_window() { ask find | grep -q $'^WINDOW\t1\t1'; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# The dialog is open when its picture can be taken; --close then closes it.
details_open() { vtr_wine 30 "$shot" "$details" 'C:\details.bmp' 200 1000 >/dev/null 2>&1; }
details_closed() { ! vtr_wine 30 "$shot" "$details" 'C:\details.bmp' 0 200 >/dev/null 2>&1; }
close_details() { vtr_wine 30 "$shot" "$details" 'C:\details.bmp' --close 200 1000 >/dev/null 2>&1; }

vtr_wine 280 "$veltrix" >/dev/null 2>&1 &
started=$!
check "the main window opens" eventually 60 has_window
for button in 1210 1072; do
  echo "== button $button"
  ask click "$button" >/dev/null
  check "the details dialog opens" eventually 30 details_open
  check "it closes" close_details
  check "and is gone" eventually 30 details_closed
  check "the main window stays" has_window
done
ask close >/dev/null
check "the program ends" eventually 30 gone "$started"
finish
