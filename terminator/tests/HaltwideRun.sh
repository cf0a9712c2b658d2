#!/usr/bin/env bash
# Haltwide as the uninstaller runs it, in an Xvfb and a prefix of its own with
# the suite installed: a stand-in of the suite's service under its first name,
# the real tray program and stand-ins of the suite's two other programs in the
# install folder, and look-alikes elsewhere (one of the same name, one whose
# name contains a suite name) that must survive.
source "$(dirname "$0")/../../scripts/testlib.sh"
if [ -z "${VTR_IN_DISPLAY:-}" ]; then
  exec "$VTR_ROOT/scripts/with-display.sh" --host "$0" "$@"
fi
drive_c=$WINEPREFIX/drive_c
app_dir="$drive_c/Program Files/Kel Veltrix"
probe=$(lay "$VTR_FILE_ProcessProbe")
tray_probe=$(lay "$VTR_FILE_TrayProbe")
service_program=$(lay "$VTR_FILE_TestService")
log="$app_dir/Log/VeltrixLog.Log"
rm -f "$log"

suite=("$app_dir/Veltrix.exe" "$app_dir/VTRSysTray.exe" "$app_dir/VTRUpdate.exe")
others=("$drive_c/Other/Veltrix.exe" "$drive_c/Other/OldVTRUpdate.exe")
mkdir -p "$drive_c/Other"
windows_path() { local p=${1#"$drive_c"/}; p=${p//\//\\}; printf 'C:\\%s' "$p"; }
# The tray program is the installed one; the others are process probes that sleep.
for program in "${suite[0]}" "${suite[2]}" "${others[@]}"; do cp "$VTR_FILE_ProcessProbe" "$program"; done
start_programs() {
  local program
  for program in "$@"; do (vtr_wine 280 "$(windows_path "$program")" sleep 240000 >/dev/null 2>&1 &); done
}
start_programs "${suite[@]}" "${others[@]}"

equal_status() { [ "$1" = "$2" ] || { echo "expected status $1, got $2"; false; }; }
field() {
  local name=$1; shift
  local out; out=$(vtr_wine 60 "$@" | tr -d '\r')
  sed -n "s/^$name=//p" <<<"$out" | tail -1
}
running() { local id; id=$(field ID "$probe" request "$(windows_path "$1")" 1 0 0); [ -n "$id" ] && [ "$id" != 0 ]; }
all_running() { local p; for p in "$@"; do running "$p" || return 1; done; }
none_running() { local p; for p in "$@"; do ! running "$p" || return 1; done; }
service_state() { vtr_wine 60 sc query VLXVistaSvc | tr -d '\r' | awk '$1 == "STATE" { print $4 }'; }
service_running() { [ "$(service_state)" = RUNNING ]; }
service_gone() { ! vtr_wine 60 sc query VLXVistaSvc >/dev/null 2>&1; }

vtr_wine 60 sc create VLXVistaSvc binPath= "$service_program VLXVistaSvc" >/dev/null
vtr_wine 60 sc start VLXVistaSvc >/dev/null
check "the stand-in service runs" eventually 20 service_running
check "the stand-in programs run" eventually 20 all_running "${suite[@]}" "${others[@]}"
tray_window() { run_probe 30 "$tray_probe" tray | grep -q $'^TRAY\t'; }
no_tray_window() { ! tray_window; }
check "the tray program runs with its hidden window" eventually 20 tray_window

haltwide=$(windows_path "$app_dir/Haltwide.exe")
# On Windows XP there is no service of the suite to remove.
"$VTR_ROOT/scripts/set-winver.sh" Haltwide.exe winxp64
vtr_wine 120 "$haltwide"
check "on Windows XP Haltwide exits with 0" equal_status 0 $?
check "... leaves the service running" service_running
check "... and ends the suite's programs" eventually 10 none_running "${suite[@]}"
"$VTR_ROOT/scripts/set-winver.sh" Haltwide.exe default
start_programs "${suite[@]}"
check "the stand-in programs run again" eventually 20 all_running "${suite[@]}"

started=$(date +%s%N)
vtr_wine 120 "$haltwide"
check "Haltwide exits with 0" equal_status 0 $?
echo "Haltwide with a running service took $((($(date +%s%N) - started) / 1000000)) ms"
check "the service is stopped and deleted" eventually 10 service_gone
check "the suite's programs are ended" eventually 10 none_running "${suite[@]}"
check "the tray's window is gone with it" no_tray_window
check "the look-alikes outside the install folder still run" all_running "${others[@]}"
log_lines() { tr -d '\r' <"$log"; }
check "the tray program, ended with the others, is logged as not running" \
  grep -qE '^\[[0-9]{2}:[0-9]{2}:[0-9]{2}\] Process Tray Not Running : VTRSysTray.exe$' <(log_lines)
check "no failure is logged" bash -c '! grep -q "Failed" "$1"' _ "$log"

# Run again with nothing of the suite left: still 0, the tray still not running.
vtr_wine 120 "$haltwide" -uninstall
check "a second run (lower-case uninstall opens no page) exits with 0" equal_status 0 $?
check "... and logs the tray as not running again" test "$(grep -c 'Process Tray Not Running' "$log")" = 3
check "the look-alikes still run" all_running "${others[@]}"
log_lines
finish
