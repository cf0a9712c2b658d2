#!/usr/bin/env bash
# The main window's boost run seen from outside, in an Xvfb and a prefix of
# its own with the suite installed: a run over planted empty registry keys
# (one of them closed to deletion), planted temporary files, two internet
# settings and a small RAM target, with what it records (LastScanReport.db,
# the run report pair, Home_RC_Details) and the done marks it shows; its
# Clean with the real counts; Stop during the registry step; the schedule's
# start; the box when no module is chosen; closing during a run. Pictures of
# the boost page at 96 and 120 DPI into build/screenshots/main-boost-*.png.
# Each group below is a CTest entry of its own (app_boost_run_<group>), with
# an Xvfb and a prefix of its own:
#   BoostRun.sh <group>
# Group stop_steps clicks with the mouse (MouseProbe: real input at the screen).
# The program sees a machine of VTR_TEST_MEMORY_MB megabytes, half of them
# available (tools/MemoryStatus.h): its RAM step claims a few hundred
# megabytes, never the host's available memory, and gains nothing.
source "$(dirname "$0")/../../scripts/testlib.sh"
group=${1:?group}
in_display "$@"
export VTR_TEST_MEMORY_MB=512
source "$VTR_ROOT/app/tests/MainWindowDriving.sh"
source "$VTR_ROOT/app/tests/ScreenInputDriving.sh"
report=$VTR_APP_DIR/LastScanReport.db
reports=$VTR_APP_DIR/VeltrixScanReportDB
program_log=$VTR_APP_DIR/Log/VeltrixLog.Log
# LastScanReport.db's DATE: the C library's "%x" of the default locale.
today=$(date +%m/%d/%y)

# section <code> <key>: a value of LastScanReport.db, as the profile functions read it.
section() {
  python3 - "$report" "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
text = data.decode('utf-16') if data[:2] in (b'\xff\xfe', b'\xfe\xff') else data.decode('latin-1')
current = None
for line in text.splitlines():
    line = line.strip()
    if line.startswith('[') and line.endswith(']'):
        current = line[1:-1]
    elif current == sys.argv[2] and '=' in line:
        key, value = line.split('=', 1)
        if key.strip() == sys.argv[3]:
            print(value.strip())
            break
PY
}
details_are() {   # RC PC IO RO: the DETAILS of the four sections, each a regular expression
  local code i=0 want=("$@") ok=0
  for code in RC PC IO RO; do
    local got; got=$(section $code DETAILS)
    if ! [[ "$got" =~ ^${want[$i]}$ ]]; then echo "$code: '$got' is not /${want[$i]}/"; ok=1; fi
    i=$((i + 1))
  done
  return $ok
}
dated_today() { local code; for code in RC PC IO RO; do [ "$(section $code DATE)" = "$today" ] || return 1; done; }
key_exists() { vtr_wine 30 reg query "HKCU\\Software\\$1" >/dev/null 2>&1; }
no_window() { [ "$(ask find)" = NONE ]; }
keys_gone() { local key; for key; do ! key_exists "$key" || return 1; done; }
# The run's end step showed Clean, and timer 999 restored the controls.
run_ended() {
  local buttons caption
  buttons=$(shown 1281 1001 1000); caption=$(ask text 1148)
  [ "$buttons" = $'1\t0\t0' ] && [ "$caption" = 'Click To Scan  and Speed Up Your PC!' ] && return 0
  echo "Clean, Stop, Scan shown: $buttons; 1148: $caption"
  return 1
}
choose() {   # RC PC IO RO under Settings
  local i=0 name
  for name in RCSettings PCSettings IOSettings ROSettings; do
    set_dword "$product\\Settings" $name "${@:$((i + 1)):1}"; i=$((i + 1))
  done
}
# The files of one run: the registry part named by Report_Fname, its privacy part.
run_file() {
  local n
  n=$(reg_data "$product\\Home_Settings" Report_Fname)
  echo "$reports/${n##*\\}"
}
utf16_holds() { python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$1" "$2"; }

# peak_mb: the most resident memory (MB) a Veltrix.exe of this prefix has held so far.
peak_mb() {
  local pid kb peak=0
  for pid in $(pgrep -f 'Veltrix\.exe'); do
    tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    kb=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
    (( ${kb:-0} > peak )) && peak=$kb
  done
  echo $((peak / 1024))
}

echo "== what the run works on"
# Empty keys of the test's own directly under HKCU\Software (the empty key
# category), the last one readable but closed to deletion.
planted=(VeltrixBoostEmpty-1 VeltrixBoostEmpty-2 VeltrixBoostEmpty-3 VeltrixBoostLocked)
plant_keys() {
  local key
  for key in "${planted[@]}"; do reg_run add "HKCU\\Software\\$key" /f >/dev/null 2>&1; done
  ask denydelete 'Software\VeltrixBoostLocked' >/dev/null
}
plant_keys
check "the keys are planted" key_exists VeltrixBoostLocked
set_string "$product\\RC_Scan_Settings" ScanOptions '11,'
# Temporary files, the one privacy area chosen (bit 1 of the Windows page);
# every other page with nothing chosen.
temp_win=$(vtr_wine 30 cmd /c echo %TEMP% | tr -d '\r')
temp_dir=$WINEPREFIX/drive_c/$(tr '\\' / <<< "${temp_win#?:\\}")
plant_traces() {
  mkdir -p "$temp_dir"
  head -c 300000 /dev/zero > "$temp_dir/vtr-boost-trace-1.tmp"
  head -c 200000 /dev/zero > "$temp_dir/vtr-boost-trace-2.tmp"
}
plant_traces
check "the traces are planted in $temp_win" [ -s "$temp_dir/vtr-boost-trace-2.tmp" ]
masks=(Win_Settings 0xFFFFF802 Start_Menu_Settings 0xFFFFFF80 Messenger_Settings 0xFFFFFFFC
       IE_AOL_Settings 0xFFFFFF80 Netscape_Settings 0xFFFFFFB4 Opera_Settings 0xFFFFFF34
       Chrome_Settings 0 Firefox_Settings 1)
for ((i = 0; i < ${#masks[@]}; i += 2)); do set_dword "$product\\Privacy_Settings" "${masks[$i]}" "${masks[$((i + 1))]}"; done
# Two internet settings the prefix's registry does not hold yet: the first run
# of each group optimises them.
set_dword "$product\\IO_Settings" DefaultTTL 1
set_dword "$product\\IO_Settings" SackOpts 1
set_dword "$product\\RAM_Settings" MemoryToFree 16
# The records of a run that did all four modules, the internet settings still
# to optimise: the machine the program sees gains nothing from the RAM step.
four_modules_ran() {
  details_are '[0-9]+ Invalid entries found' '[0-9]+\.[0-9][0-9]MB Space to recover' \
    'Analyse successfully\.' 'Memory is Optimized!'
}
# The done mark's green above its tick, the page's white beside the results.
boost_page_pixels() {
  local dpi=$1 mark
  case $dpi in 96) mark=(660 140) ;; 120) mark=(667 141) ;; esac
  check "boost page at $dpi DPI: the registry step's done mark" [ "$(pixel main-boost-$dpi "${mark[0]}" "${mark[1]}")" = 46,157,63 ]
  check "boost page at $dpi DPI: the page is white" [ "$(pixel main-boost-$dpi 420 250)" = 255,255,255 ]
}
# Many empty keys: a registry step that lasts, a clean that lasts.
many=1500
plant_many() {
  {
    printf 'Windows Registry Editor Version 5.00\n'
    for i in $(seq $many); do printf '\n[HKEY_CURRENT_USER\\Software\\VeltrixBoostMany-%d]\n' "$i"; done
  } > "$WINEPREFIX/drive_c/many.reg"
  vtr_wine 60 regedit /s 'C:\many.reg'
}
left() { vtr_export_registry 'HKEY_CURRENT_USER\Software' | grep -c '^\[HKEY_CURRENT_USER\\Software\\VeltrixBoostMany-'; }
every_category=0,1,2,3,4,5,6,7,8,9,10,11,12,14,

group_none() {
  echo "== no module chosen: the box, and nothing runs"
  choose 0 0 0 0
  rm -f "$report"
  check "the window opens" start
  ask click 1000 >/dev/null
  check "Scan asks for a module" eventually 30 box_is '||||| Please select atleast one option to scan!'
  ask answer ok >/dev/null
  check "the box closes" eventually 10 no_box
  check "no run started: Scan stays, no Stop" [ "$(shown 1000 1001)" = $'1\t0' ]
  check "and nothing was recorded" [ ! -e "$report" ]
  check "the window closes" stop
}

group_run() {
  echo "== a boost run of the four modules"
  choose 1 1 1 1
  set_dpi 96
  check "the window opens" start
  ask click 1000 >/dev/null
  check "Stop takes Scan's place" eventually 30 shown_are $'1\t0' 1001 1000
  check "the registry, privacy and internet steps show their done marks while the RAM step runs" \
    eventually 120 shown_are $'1\t1\t1\t1\t0' 1125 1126 1129 1128 1135
  # The internet row's one-line label shows the step's message itself (line breaks read as '|').
  check "the internet row shows that its step optimised" \
    text_is 1070 'Internet Optimized. Will take effect on System Reboot'
  check "picture of the boost page at 96 DPI" picture main-boost-96
  check "the run ends with the home page and Clean" eventually 120 run_ended
  local peak; peak=$(peak_mb)
  echo "most memory Veltrix.exe held during the run: $peak MB"
  check "the RAM step claimed little (a machine of $VTR_TEST_MEMORY_MB MB)" [ "$peak" -gt 0 -a "$peak" -lt 1024 ]
  check "the marks are gone with the boost page" [ "$(shown 1125 1126 1129 1130 1049)" = $'0\t0\t0\t0\t0' ]
  found=$(section RC DETAILS | awk '{ print $1 }')
  echo "registry entries found: $found"
  check "each module's result, dated today" four_modules_ran
  check "dated today ($today)" dated_today
  check "the planted keys are among the findings" [ "${found:-0}" -ge 4 ]
  check "some space to recover" [ "$(section PC DETAILS)" != '0.00MB Space to recover' ]
  check "Home_RC_Details holds the count" [ "$(reg_data "$product\\Home_Settings" Home_RC_Details)" = "$found" ]
  check "the home rows show the records" [ "$(ask text 1276)" = "$(section RC DETAILS)" -a "$(ask text 1275)" = "$today" ]
  run=$(run_file)
  echo "run report: $run"
  check "the run's registry part holds a record per entry" \
    [ -f "$run" -a "$(( $(stat -c %s "$run") % 1068 ))" = 0 -a "$(stat -c %s "$run")" -ge $((found * 1068)) ]
  check "it names a planted key" utf16_holds "$run" 'VeltrixBoostLocked'
  check "its _PC companion names a planted trace" utf16_holds "${run}_PC" 'vtr-boost-trace-1.tmp'
  check "the run's origin is the settings" grep -q "Boost run of the settings' modules" "$program_log"
  boost_page_pixels 96

  echo "== Clean removes what was found, and reports what it could not"
  ask click 1281 >/dev/null
  check "the clean ends with a box naming the key it could not remove" \
    eventually 120 box_is '|| Cleaning is not complete:| 1 registry entries could not be removed.'
  ask answer ok >/dev/null
  check "the removable keys are gone" keys_gone VeltrixBoostEmpty-1 VeltrixBoostEmpty-2 VeltrixBoostEmpty-3
  check "the closed one stays" key_exists VeltrixBoostLocked
  check "the traces are gone" [ ! -e "$temp_dir/vtr-boost-trace-1.tmp" -a ! -e "$temp_dir/vtr-boost-trace-2.tmp" ]
  check "the records after the clean, with the real counts" details_are \
    "$((found - 1)) Entries Deleted, 1 Entries Not Deleted" 'Recover All Space' 'Optimized successfully\.' 'Memory is Optimized'
  check "one entry left for the health level" [ "$(reg_data "$product\\Home_Settings" Home_RC_Details)" = 1 ]
  check "the RC row shows the counts" eventually 10 text_is 1276 "$((found - 1)) Entries Deleted, 1 Entries Not Deleted"
  ask click 1281 >/dev/null
  check "a second Clean finds no mark set" eventually 30 box_is '||||Please select atleast one option to clean!'
  ask answer ok >/dev/null
  eventually 10 no_box
  check "the window closes" stop
}

group_dpi120() {
  echo "== the boost page at 120 DPI"
  choose 1 1 1 1
  set_dpi 120
  check "the window opens at 120 DPI" start
  ask click 1000 >/dev/null
  check "the done marks while the RAM step runs" eventually 120 shown_are $'1\t1\t1\t1' 1125 1126 1129 1128
  check "picture of the boost page at 120 DPI" picture main-boost-120
  check "the run ends" eventually 120 run_ended
  check "the window closes" stop
  set_dpi 96
  boost_page_pixels 120
}

group_stop() {
  echo "== Stop during the registry step: the later modules are recorded as stopped"
  choose 1 1 1 1
  plant_many
  # Every category and the many empty keys, so that the registry step lasts.
  set_string "$product\\RC_Scan_Settings" ScanOptions "$every_category"
  check "the window opens" start
  ask click 1000 >/dev/null
  check "the registry step runs" eventually 60 shown_are $'1\t1' 1123 1131
  ask click 1001 >/dev/null
  check "the run ends soon after Stop" eventually 60 run_ended
  check "the later modules: Scan Stopped." details_are '[0-9]+ Invalid entries found' 'Scan Stopped\.' 'Scan Stopped\.' 'Scan Stopped\.'
  check "and dated today" dated_today
  ask click 1281 >/dev/null
  check "Clean after a stopped scan says so" \
    eventually 30 box_is '||||Scanning stopped by User.| Please click Home button and click Start button to complete full scan'
  ask answer ok >/dev/null
  eventually 10 no_box
  check "and records nothing" details_are '[0-9]+ Invalid entries found' 'Scan Stopped\.' 'Scan Stopped\.' 'Scan Stopped\.'
  check "the window closes" stop
}

# Stop clicked with the mouse while one step runs: the run is in its stopped
# state (its end step has shown Clean in Stop's place) well before the hang
# guard (the time is printed as a figure line), Stop greyed, the running
# step's label says it stopped, and the stopped step records it.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
stop_during() {   # <what> <predicate of the step running...>; the step's section: $section
  local what=$1; shift
  check "the window opens ($what)" start
  press "$main" 1000
  check "$what runs" eventually 120 "$@"
  press "$main" 1001
  local clicked; clicked=$(now_ms)
  # The time to the stopped state (a probe's round trip included) is a
  # figure; ten times the second a step may take is the hang guard.
  check "$what: the run stops" eventually 10 shown_are $'1\t0' 1281 1001
  local took=$(( $(now_ms) - clicked ))
  echo "figure: stop during $what: stopped after $took ms"
  # Stop greyed on the click and stays so until the next run.
  check "$what: Stop greyed" [ "$(ask enabled 1001)" = 0 ]
  # The step's label said so; the step's own stop text then took its place.
  stopping_shown() { [[ "$(ask text "$running_label")" =~ ^(Stopping\.\.\.|.*Stopped by User!)$ ]]; }
  check "$what: the step says it was stopped" eventually 5 stopping_shown
  check "$what: the run ends" eventually 60 run_ended
  [ "$section" = RC ] || check "$what: its record says so" [ "$(section $section DETAILS)" = 'Scan Stopped.' ]
  check "the window closes" stop
}
group_stop_steps() {
  echo "== Stop clicked during each step of the run"
  choose 1 1 1 1
  plant_many
  set_string "$product\\RC_Scan_Settings" ScanOptions "$every_category"
  running_label=1075 section=RC stop_during 'the registry step' shown_are $'1\t1' 1123 1131
  set_string "$product\\RC_Scan_Settings" ScanOptions '11,'
  # Many traces, so that the privacy step lasts.
  mkdir -p "$temp_dir/vtr-many"
  for i in $(seq 4000); do : > "$temp_dir/vtr-many/trace-$i.tmp"; done
  running_label=1071 section=PC stop_during 'the privacy step' shown_are $'1\t1' 1124 1132
  rm -rf "$temp_dir/vtr-many"
  # The internet step writes a few registry values and ends before a probe
  # sees it running: a Stop in it lands in the RAM step's wait.
  # The RAM step: its wait for the graph's first samples, then its claim of
  # a whole machine of memory (MemoryToFree unset: half of it).
  choose 0 0 0 1
  reg_run delete "$product\\RAM_Settings" /v MemoryToFree /f >/dev/null 2>&1
  running_label=1073 section=RO stop_during "the RAM step's wait" text_is 1073 'Started Optimization Process...'
  running_label=1073 section=RO stop_during "the RAM step's claim" text_is 1073 'Optimizing Memory...'
}

group_close_run() {
  echo "== closing during a run asks, stops the run and waits for its end"
  choose 1 1 1 1
  plant_many
  set_string "$product\\RC_Scan_Settings" ScanOptions "$every_category"
  rm -f "$report"
  check "the window opens" start
  ask click 1000 >/dev/null
  check "the registry step runs" eventually 60 shown_are $'1\t1' 1123 1131
  ask close >/dev/null
  check "closing asks first" eventually 30 box_is "||Do you want to abort the boosting?|Click on 'OK' to continue..."
  ask answer cancel >/dev/null
  check "Cancel closes the question" eventually 30 no_box
  check "the close's handler has returned" ask served
  check "Cancel: the run goes on" [ "$(shown 1001)" = 1 -a "$(ask find | cut -f2)" = 1 ]
  ask close >/dev/null
  eventually 30 has_box
  ask answer ok >/dev/null
  check "OK: the program ends" eventually 90 gone "$started"
  check "and its window is gone" eventually 30 no_window
  # Written by the run after the stop, before the program ended.
  check "after the run had stopped before the RAM step" [ "$(section RO DETAILS)" = 'Scan Stopped.' ]
}

group_close_clean() {
  echo "== closing during a clean asks, stops it and waits for the removal under way"
  choose 1 1 1 1
  plant_many
  check "$many keys to clean" [ "$(left)" = $many ]
  check "the window opens" start
  ask click 1000 >/dev/null
  check "the run starts" eventually 30 shown_are 1 1001
  check "and ends" eventually 120 run_ended
  ask click 1281 >/dev/null
  # The question must come while the removals go on: the first has been logged.
  clean_begun() { grep -q 'D_SUCCESS : .*VeltrixBoostMany-' "$program_log"; }
  check "the clean begins" eventually 60 clean_begun
  ask close >/dev/null
  check "closing during the clean asks" eventually 30 box_is "||Do you want to abort the boosting?|Click on 'OK' to continue..."
  ask answer ok >/dev/null
  check "OK: the program ends" eventually 90 gone "$started"
  check "and its window is gone" eventually 30 no_window
  removed=$((many - $(left)))
  logged=$(grep -c 'D_SUCCESS : .*VeltrixBoostMany-' "$program_log")
  echo "keys removed before the stop: $removed, removals logged: $logged"
  check "the clean had begun and stopped before its end" [ "$removed" -gt 0 -a "$removed" -lt $many ]
  check "each removal ended (logged) before the program did" [ "$removed" = "$logged" ]
}

group_schedule() {
  echo "== -SCHEDULAR with SystemTrayFlag 1: the schedule's modules only"
  rm -f "$report"
  choose 1 1 1 1
  set_dword "$product" SystemTrayFlag 1
  for code in RC PC IO; do set_dword "$product\\Schedule_Info" $code 0; done
  set_dword "$product\\Schedule_Info" RO 1
  check "the window opens" start -schedular
  check "the scheduled run ends" eventually 120 run_ended
  check "only the RAM step ran" details_are 'Unselected Option' 'Unselected Option' 'Unselected Option' 'Memory is Optimized!'
  check "SystemTrayFlag is 0" [ "$(reg_data "$product" SystemTrayFlag)" = 0x0 ]
  check "the run's origin is the schedule" grep -q "Boost run of the schedule's modules" "$program_log"
  ask click 1262 >/dev/null
  ask click 1000 >/dev/null
  check "a manual Scan afterwards starts" eventually 30 shown_are 1 1001
  check "and takes the settings' modules" eventually 120 run_ended
  check "all four ran" four_modules_ran
  check "the window closes" stop
}

"group_$group"
finish
