# Helpers of the host-driven tests (veltrix_script_test): sourced, not run.
# Each test gets a prefix of its own, copied from the build's template, so
# what it ends or restarts touches nothing else of the run.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vtr_failures=0
vtr_passes=0

# in_display "$@": a test that shows windows runs again under
# scripts/with-display.sh, in an Xvfb and a prefix of its own with the suite
# installed; there it goes on.
in_display() {
  [ -n "${VTR_IN_DISPLAY:-}" ] || exec "$VTR_ROOT/scripts/with-display.sh" --host "$0" "$@"
}

# own_prefix <name>: a fresh prefix for this test, made current; removed at exit.
own_prefix() {
  export WINEPREFIX=$VTR_WINE_DIR/prefixes/$1
  "$VTR_ROOT/scripts/make-prefix.sh" "$WINEPREFIX"
  trap '"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; rm -rf "$WINEPREFIX"' EXIT
  vtr_warm_wineserver
}

# run_probe <seconds> <program> [args...]: what a probe program prints, without
# carriage returns; its exit status. A run that fails without a word is tried
# once more: under load Wine now and then fails to start a program.
run_probe() {
  local seconds=$1 out status attempt; shift
  for attempt in 1 2; do
    out=$(vtr_wine "$seconds" "$@"); status=$?
    { [ "$status" -eq 0 ] || [ -n "$out" ]; } && break
    echo "probe $(basename "$1") $2 ended with status $status and no answer (attempt $attempt)" >&2
  done
  [ -z "$out" ] || printf '%s\n' "${out//$'\r'/}"
  return "$status"
}

# reg_data <key> <name>: a value's data as reg shows it (a DWORD as 0x...);
# false, printing nothing, when the key has no such value. It lists the whole
# key, which the caller knows is there, so that a reg that failed to start is
# told from a missing value and is tried again. reg sets its columns four
# spaces apart: a name or data with spaces or backslashes comes out whole.
reg_data() {
  run_probe 30 reg query "$1" </dev/null | VTR_REG_NAME="$2" awk '
    BEGIN { lead = "    " ENVIRON["VTR_REG_NAME"] "    " }
    !found && index($0, lead) == 1 && substr($0, length(lead) + 1, 4) == "REG_" {
      rest = substr($0, length(lead) + 1); gap = index(rest, "    ")
      print gap ? substr(rest, gap + 4) : ""; found = 1
    }
    END { exit !found }'
}

# reg_run <reg's words...>: one reg command (add, delete, import), tried again
# when reg failed to start; what it prints, its exit status.
reg_run() { run_probe 60 reg "$@" </dev/null; }
# set_dword <key> <name> <number>, set_string <key> <name> <text>: writes a
# value, the key made as needed.
set_dword() { reg_run add "$1" /v "$2" /t REG_DWORD /d "$3" /f >/dev/null; }
set_string() { reg_run add "$1" /v "$2" /d "$3" /f >/dev/null; }

# lay <file> [folder under drive_c]: copies a built file into the prefix
# (default C:\tests\), prints its Windows path.
lay() {
  local file=$1 folder=${2:-tests}
  mkdir -p "$WINEPREFIX/drive_c/$folder"
  cp "$file" "$WINEPREFIX/drive_c/$folder/"
  printf 'C:\\%s\\%s' "${folder//\//\\}" "$(basename "$file")"
}

# vtr_export_registry <key>: the key's tree as regedit exports it, in UTF-8
# with Unix line ends.
vtr_export_registry() {
  local file=$WINEPREFIX/drive_c/vtr-export.reg attempt
  # regedit that wrote no file did not run: under load Wine now and then fails
  # to start a program. It is started once more; a key that is missing
  # still fails. What Wine prints when it cannot start regedit is no part of
  # the export.
  for attempt in 1 2; do
    rm -f "$file"
    vtr_wine 120 regedit /e 'C:\vtr-export.reg' "$1" </dev/null >/dev/null 2>&1 && [ -s "$file" ] && break
    echo "regedit /e $1 wrote no export (attempt $attempt)" >&2
  done
  [ -s "$file" ] || return 1
  iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r'
  rm -f "$file"
}

# ends_within <seconds> <pid>: true once the host process has ended.
ends_within() {
  local i
  for ((i = 0; i < $1 * 4; i++)); do kill -0 "$2" 2>/dev/null || return 0; sleep 0.25; done
  false
}

# eventually <seconds> <command...>: true once the command is, tried four
# times a second; only the last try speaks. A wait for what a program does.
eventually() {
  local seconds=$1 i; shift
  for ((i = 0; i < seconds * 4; i++)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.25; done
  "$@"
}

# registry_snapshot: the exports of HKEY_CURRENT_USER and
# HKEY_LOCAL_MACHINE\SOFTWARE of the current prefix, as text to compare.
registry_snapshot() {
  vtr_export_registry HKEY_CURRENT_USER
  vtr_export_registry 'HKEY_LOCAL_MACHINE\SOFTWARE'
}

# check <description> <command...>: one check; the failing command is named.
check() {
  local what=$1; shift
  if "$@"; then
    echo "ok: $what"
    vtr_passes=$((vtr_passes + 1))
  else
    echo "FAILED: $what"
    vtr_failures=$((vtr_failures + 1))
  fi
}

# finish: the closing line and the exit code of the test.
finish() {
  echo "checks: $vtr_passes passed, $vtr_failures failed"
  [ "$vtr_failures" -eq 0 ]
}

# own_prefix_gtest <test program> [companion...]: runs a GoogleTest program,
# with its companions beside it, in the current prefix (own_prefix) with the
# suite installed, for tests that change what the whole prefix shares (the
# machine's Run keys, the Startup folders, the hive list, the system folder).
# One check: the program ended with GoogleTest's closing line.
# VTR_GTEST_ARGS, when set, goes to the program (a --gtest_filter).
own_prefix_gtest() {
  local program=$1; shift
  [ -n "${vtr_suite_installed:-}" ] || "$VTR_ROOT/scripts/install-suite.sh" >/dev/null
  vtr_suite_installed=1
  local companions
  companions=$(IFS=':'; echo "$*")
  check "$(basename "$program" .exe) ${VTR_GTEST_ARGS:-} passed in a prefix of its own" \
    env VTR_GTEST=1 VTR_COMPANIONS="$companions" "$VTR_ROOT/scripts/wine-exec.sh" "$program" ${VTR_GTEST_ARGS:-}
}
