# Shared settings of every script that runs Wine: sourced, not run.
# Nothing a Windows program of ours does may reach the host: the prefix lives in
# the build folder, HOME and the XDG folders (Wine's shell folders, the trash
# that serves as Recycle Bin) point inside it, and drive Z: is removed.

VTR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VTR_BUILD=${VTR_BUILD:-$VTR_ROOT/build}
VTR_WINE_DIR=$VTR_BUILD/wine
VTR_TEMPLATE=$VTR_WINE_DIR/template

export WINEPREFIX=${WINEPREFIX:-$VTR_WINE_DIR/prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
export WINEARCH=win64
export HOME=$VTR_WINE_DIR/home
export XDG_DATA_HOME=$HOME/.local/share
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$HOME/.run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# The installed suite, as the installer stand-in lays it out.
VTR_APP_DIR_WIN='C:\Program Files\Kel Veltrix\'
VTR_APP_DIR="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"

# vtr_wine <seconds> <program> [args...]: one Wine command, never hanging.
# Runs from C:\ unless the current folder is inside the prefix's drive C:.
vtr_wine() {
  local seconds=$1; shift
  case "$PWD/" in
    "$WINEPREFIX"/drive_c/*) timeout --kill-after=10 "$seconds" "$WINE" "$@" ;;
    *) (cd "$WINEPREFIX/drive_c" 2>/dev/null || cd "$VTR_BUILD"
        timeout --kill-after=10 "$seconds" "$WINE" "$@") ;;
  esac
}

# Keeps one wineserver running for the prefix until stop-wine.sh. Its first
# program starts Wine's background services, which keep the standard output
# they were given open for good: start them here, with output elsewhere, so
# they never hold a pipe that a caller (ctest) waits on.
vtr_warm_wineserver() {
  timeout 60 "$WINESERVER" -w || true
  "$WINESERVER" -p 2>/dev/null || true   # 2: one is running already
  vtr_wine 120 cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Starts Wine's desktop (explorer.exe /desktop) in the current prefix. The
# first window of a session, message-only ones too, starts it and waits a
# bounded time for it: many test programs starting at once under load can
# outwait that, so the run's shared prefix has it started first.
vtr_start_desktop() {
  vtr_wine 60 rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}
