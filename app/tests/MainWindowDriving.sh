# Helpers of the script tests that drive Veltrix.exe's main window from
# outside (MainWindow.sh, ModuleWindows.sh): sourced after scripts/testlib.sh,
# with $probe the laid MainWindowProbe and $veltrix the installed program.

ask() { run_probe 30 "$probe" "$@"; }
has_window() { ask find | grep -q $'^WINDOW\t1\t1'; }
gone() { ! kill -0 "$1" 2>/dev/null; }
set_dword() { vtr_wine 30 reg add "$1" /v "$2" /t REG_DWORD /d "$3" /f >/dev/null 2>&1; }
# start [args...]: starts the program; its window shows within a minute. Sets
# $started (the process) and $start_ms (from the start to the painted window).
start() {
  local begin=$(date +%s%N)
  vtr_wine 280 "$veltrix" "$@" >/dev/null 2>&1 &
  started=$!
  eventually 60 has_window || return 1
  start_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
}
# stop: closes the window; the program ends.
stop() {
  ask close >/dev/null
  eventually 30 gone "$started"
}
# set_dpi <dpi>: the screen DPI the next program start sees.
set_dpi() {
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    set_dword "$key" LogPixels "$1"
  done
}
