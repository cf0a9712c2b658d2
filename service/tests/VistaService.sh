#!/usr/bin/env bash
# VTRVistaService.exe under Wine's service control manager, installed by the
# installer stand-in into a prefix of its own per group:
#   life        created, started, RUNNING accepting STOP, stopped while a
#               request is under way (the request is answered first), its log
#   oldservice  the older service's removal, its key planted in each control
#               set; the start after installation run by hand
#   hostile     every request kind with hostile fields: each refused with 0 and
#               a log line, the registry and the files unchanged
#   endtoend    the product's requests through the running service from a
#               client that is a standard user: quarantine and recover of a
#               planted entry (with a window of another program), startup
#               entries, a restore point through the stand-in client, the
#               QRD commands, a defragmenter analysis of test hives, the
#               launch of Veltrix.exe into the session
#   restore     a registry backup of test hives restored through the running
#               service: the restart that ends the prefix's processes and
#               carries out the moves of the proven copies onto their hives;
#               a changed copy refused
#   network     network settings optimised and restored through the
#               service's Netbriskx64.dll: the keys come back exactly
#   otherusers  a second user's hive and profile beside the console user's:
#               quarantine and recover requests for that user's keys and
#               files refused, the console user's own served, temporary
#               files among them
#   present     what a standard user changes around the requests, with a
#               console user who is no administrator: registry links to the
#               machine's keys, machine-wide startup entries, entries changed
#               after the service's scan, backups rewritten or swapped and a
#               record without its backup's digest, a forged network restore
#               file: each refused, the rest served
#   recoverkill a standard user's clean through the service, a recover of
#               the console driver killed between its restores and its
#               rewrite, then a recover through the service: every entry
#               counts as back and every record goes; a recover through the
#               service and one of the console driver at once
# A Wine service lives only while an ordinary process keeps the session
# alive: the client's "hold" runs for the whole test.
source "$(dirname "$0")/../../scripts/testlib.sh"
group=$1
own_prefix "service-$group"
"$WINESERVER" -p
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null || { echo "FAILED: suite not installed"; exit 1; }
drive_c=$WINEPREFIX/drive_c
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
cp "$VTR_FILE_ServiceClientProbe" "$VTR_FILE_HostileClient" "$app/"
client_exe="${VTR_APP_DIR_WIN}ServiceClientProbe.exe"
service_exe="${VTR_APP_DIR_WIN}VTRVistaService.exe"
log=$app/Log/VeltrixLogService.Log
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
(vtr_wine 590 "$client_exe" hold 580 </dev/null >/dev/null 2>&1 &)

client() { run_probe 180 "$client_exe" "$@"; }
# field <name> <client args...>: one answer of the client ("<none>" when missing).
field() {
  local name=$1 out; shift
  out=$(client "$@")
  grep -q "^$name=" <<<"$out" && sed -n "s/^$name=//p" <<<"$out" | tail -1 || echo "<none>"
}
equal() { [ "$1" = "$2" ] || { printf 'expected [%s], got [%s]\n' "$1" "$2"; false; }; }
link_is() { equal "$1" "$(field LINK linkexists)"; }
state_is() { equal "$2" "$(field STATE status "$1")"; }
log_count() { local n; n=$(grep -c -F -- "$1" "$log" 2>/dev/null); echo "${n:-0}"; }
log_has() { grep -q -F -- "$1" "$log" || { echo "the service log lacks [$1]"; false; }; }
sc() { vtr_wine 60 sc "$@" </dev/null | tr -d '\r'; }
create_service() { sc create VLXVistaSvc binPath= "\"$service_exe\"" >/dev/null; }
start_service() {
  check "the service starts" eval 'sc start VLXVistaSvc >/dev/null'
  check "... and runs" eventually 30 state_is VLXVistaSvc 4
}
stop_service() {
  sc stop VLXVistaSvc >/dev/null
  check "the service stops" eventually 60 state_is VLXVistaSvc 1
}
# The administrator-rights double: the product's clients ask the service.
as_standard_user() {
  cp "$VTR_BUILD/standins/calderin-standard-user/Calderin.dll" "$app/Calderin.dll"
  check "the client is a standard user" equal 0 "$(field ADMIN isadmin)"
}
not_answered() { ! grep -q '^RESULT' "$1"; }
# reg_value <key> <value>: the value's line of reg query; false when it is
# missing (reg then says so). A reg that Wine failed to start, with no word,
# is tried again.
reg_value() { run_probe 60 reg query "$1" /v "$2" </dev/null 2>/dev/null | grep -i -- "$2"; }

life() {
  create_service
  check "created, not running" state_is VLXVistaSvc 1
  start_service
  check "it accepts STOP and nothing else" equal 1 "$(field CONTROLS status VLXVistaSvc)"
  check "the link objects exist" link_is 1
  check "its log names the options thread" eventually 10 log_has "In CVTRVistaServiceApp::StartOptions"
  check "... and the old service's search" log_has "ADT VLXVistService is Not installed.."

  # A quarantine request whose check scans the file extensions, made seconds
  # of work by many planted ones, and a stop asked for while it is served:
  # the request is answered before the workers end and the service reports
  # STOPPED.
  { printf 'Windows Registry Editor Version 5.00\n\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Classes\\.vtrslow%s]\n@="VtrSlowMissing%s"\n\n' $(seq 1 20000 | sed 'p')
  } | iconv -f UTF-8 -t UTF-16 >"$drive_c/slow.reg"
  vtr_wine 280 regedit /s 'C:\slow.reg'
  local answer=$drive_c/answer.txt
  # Run directly, not through run_probe, so that its lines reach the file as
  # it writes them (and a second try would be a second request).
  (vtr_wine 180 "$client_exe" quarantine 'HKEY_CLASSES_ROOT\.vtrnone' - - 'File Extension' 'life index' \
     </dev/null >"$answer" 2>&1 &)
  check "the request is sent" eventually 60 grep -q '^SENDING' "$answer"
  sleep 1
  check "... and still served when the stop is asked for" not_answered "$answer"
  local stop_at; stop_at=$(date +%s%N)
  sc stop VLXVistaSvc >/dev/null
  check "the stop ends with STOPPED" eventually 120 state_is VLXVistaSvc 1
  check "... with exit code 0" equal 0 "$(field EXIT status VLXVistaSvc)"
  check "the request under way got its answer" eventually 60 grep -q '^RESULT=0' "$answer"
  check "... after the stop was asked for" test "$(date -r "$answer" +%s%N)" -gt "$stop_at"
  check "... a refusal, logged" log_has "Refused quarantine request: the category does not find this entry now"
  check "the service's process has ended: no link objects are left" eventually 30 link_is 0
  check "the old service was looked for at the start and after the dispatcher" equal 2 "$(log_count 'In Remove service')"
  check "every log line is stamped" eval '! grep -v "^\[[0-9][0-9]/[0-9][0-9]/[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\]" "$log"'

  start_service
  check "it starts again after a stop" state_is VLXVistaSvc 4
  stop_service
  sc delete VLXVistaSvc >/dev/null
  echo "--- the service log"
  cat "$log"
}

hand_run() { vtr_wine 60 "$service_exe" </dev/null >/dev/null 2>&1; }
oldservice() {
  hand_run
  check "run by hand it ends without opening the link" link_is 0
  check "no old service: said so" equal 1 "$(log_count 'ADT VLXVistService is Not installed..')"
  check "... with sc.exe's path" log_has 'sc.exe path isC:\windows\system32\sc.exe'
  local set removing
  for set in ControlSet001 ControlSet002 ControlSet003 ControlSet004; do
    removing=$(log_count 'ADT VLXVistService is installed..Removing')
    reg_run add "HKLM\\SYSTEM\\$set\\Services\\VLXVistaService" /v ImagePath /d 'C:\old.exe' /f >/dev/null
    hand_run
    check "the old service's key under $set is found" equal $((removing + 1)) \
      "$(log_count 'ADT VLXVistService is installed..Removing')"
    reg_run delete "HKLM\\SYSTEM\\$set" /f >/dev/null
  done
  reg_run add 'HKLM\SOFTWARE\Veltrix\Settings' /v InstallInLaunch /t REG_DWORD /d 1 /f >/dev/null
  hand_run
  check "the one start after installation clears InstallInLaunch" \
    eval '! reg_value "HKLM\SOFTWARE\Veltrix\Settings" InstallInLaunch'
  sc create VLXVistaService binPath= 'C:\windows\system32\notepad.exe' >/dev/null
  check "an installed old service" state_is VLXVistaService 1
  hand_run
  check "... is deleted through sc.exe" eventually 30 state_is VLXVistaService 0
  check "... and the last error logged" log_has "Last error is"
}

hostile() {
  reg_run add "$run_key" /v VtrHostileGone /d 'C:\nowhere\VtrHostileGone.exe' /f >/dev/null
  reg_run add "$run_key" /v VtrHostileValid /d 'C:\windows\system32\notepad.exe' /f >/dev/null
  reg_run add 'HKCU\Software\VeltrixHostile' /v VtrHostileGone /d 'C:\nowhere\VtrHostileGone.exe' /f >/dev/null
  mkdir -p "$drive_c/vtr-target" "$drive_c/users/Public"
  echo victim >"$drive_c/vtr-target/victim.txt"
  ln -s ../../vtr-target "$drive_c/users/Public/VtrLink"
  create_service
  start_service
  local work; work=$(mktemp -d)
  listing() { (cd "$drive_c" && find . -path ./windows/temp -prune -o -path '*/Log' -prune -o -printf '%p %s\n' | sort); }
  registry_snapshot >"$work/before.reg"
  listing >"$work/before.txt"
  local refused; refused=$(log_count 'Refused ')
  local out; out=$(run_probe 300 "${VTR_APP_DIR_WIN}HostileClient.exe")
  printf '%s\n' "$out"
  local cases; cases=$(grep -c '^CASE ' <<<"$out")
  check "every hostile request was sent" equal 27 "$cases"
  check "... each answered 0" equal "" "$(grep '^CASE ' <<<"$out" | grep -v 'RESULT=0$')"
  check "... each refusal logged (the wrong code as such)" equal $((refused + cases - 1)) "$(log_count 'Refused ')"
  check "... the wrong options code logged" equal 1 "$(log_count 'Wrong entry caught in Switch Case')"
  check "no user data in the refusals" eval '! grep "Refused" "$log" | grep -q -i -e VtrHostile -e notepad -e "S-1-5-21-1111"'
  check "the registry is unchanged" diff "$work/before.reg" <(registry_snapshot)
  check "the files are unchanged" diff "$work/before.txt" <(listing)
  check "nothing is pending for the restart" eval '! vtr_export_registry "HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager" | grep -q PendingFileRenameOperations'
  check "no other program was launched" equal 0 "$(field RUNNING running notepad.exe)"
  echo "--- the refusals"; grep -F -e Refused -e "Wrong entry" "$log"
  rm -rf "$work"
  stop_service
}

endtoend() {
  as_standard_user
  reg_run add "$run_key" /v VtrE2EGone /d 'C:\nowhere\VtrE2EGone.exe' /f >/dev/null
  create_service
  start_service
  local key='HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' out
  local hive_probe; hive_probe=$(lay "$VTR_FILE_HiveBackupProbe")
  check "a quarantine of the planted entry succeeds" \
    equal 1 "$(field RESULT quarantine "$key" VtrE2EGone 'C:\nowhere\VtrE2EGone.exe' 'Startup Program' 'e2e index')"
  check "... the value is gone" eval '! reg_value "$run_key" VtrE2EGone'
  check "... recorded in the service's recover database" test -s "$app/NewRecoverDB.db"
  check "... and in its backup index" test -s "$app/NewBackupDB/e2e index"
  check "the same request again: the entry is no longer found" \
    equal 0 "$(field RESULT quarantine "$key" VtrE2EGone 'C:\nowhere\VtrE2EGone.exe' 'Startup Program' 'e2e index')"
  check "the recover of its record succeeds" equal 1 "$(field RESTORED recover VtrE2EGone)"
  check "... the value is back with its data" eval 'reg_value "$run_key" VtrE2EGone | grep -q -F "C:\nowhere\VtrE2EGone.exe"'
  reg_run add "$run_key" /v VtrE2EIgnored /d 'C:\nowhere\VtrE2EIgnored.exe' /f >/dev/null
  vtr_wine 60 "${VTR_APP_DIR_WIN}VeltrixScan.exe" ignore add 0 "$key" VtrE2EIgnored 'C:\nowhere\VtrE2EIgnored.exe' >/dev/null
  check "a quarantine of an entry the user ignores is refused" \
    equal 0 "$(field RESULT quarantine "$key" VtrE2EIgnored 'C:\nowhere\VtrE2EIgnored.exe' 'Startup Program' 'e2e index')"
  check "... the value stays" eval 'reg_value "$run_key" VtrE2EIgnored'
  # Two entries of one scan: the second's program comes after the scan. The
  # service's answers on the disk live two seconds.
  reg_run add "$run_key" /v VtrE2EFirst /d 'C:\vtr-later\VtrE2EFirst.exe' /f >/dev/null
  reg_run add "$run_key" /v VtrE2ELater /d 'C:\vtr-later\VtrE2ELater.exe' /f >/dev/null
  check "the first of two entries of one scan is removed" \
    equal 1 "$(field RESULT quarantine "$key" VtrE2EFirst 'C:\vtr-later\VtrE2EFirst.exe' 'Startup Program' 'e2e index')"
  mkdir -p "$drive_c/vtr-later"; echo program >"$drive_c/vtr-later/VtrE2ELater.exe"
  sleep 3
  check "the second, whose program is there now, is refused" \
    equal 0 "$(field RESULT quarantine "$key" VtrE2ELater 'C:\vtr-later\VtrE2ELater.exe' 'Startup Program' 'e2e index')"
  check "... logged" log_has "a path the entry names exists now"
  check "... and stays" eval 'reg_value "$run_key" VtrE2ELater'
  reg_run add "$run_key" /v VtrE2EWindow /d 'C:\nowhere\VtrE2EWindow.exe' /f >/dev/null
  check "a quarantine carrying a window of another program succeeds" \
    equal 1 "$(field RESULT quarantine "$key" VtrE2EWindow 'C:\nowhere\VtrE2EWindow.exe' 'Startup Program' 'e2e index' foreignwindow)"
  check "... without using the window" log_has "the window handle is no window of the console user's Veltrix.exe; not used"

  check "a startup entry is inserted for the console user" \
    equal 1 "$(field RESULT options 1 'HK_CU[Run]^VtrE2EStart^C:\windows\system32\notepad.exe')"
  check "... into the user's Run key" eval 'reg_value "$run_key" VtrE2EStart | grep -q -F "C:\windows\system32\notepad.exe"'
  check "the startup entries are exported" equal 1 "$(field RESULT options 3 'C:\startup-report.txt')"
  check "... the report lists the new entry" grep -a -q VtrE2EStart "$drive_c/startup-report.txt"
  check "the startup entry is deleted" equal 1 "$(field RESULT options 2 'HK_CU[Run]VtrE2EStart')"
  check "... from the user's Run key" eval '! reg_value "$run_key" VtrE2EStart'

  out=$(client restorepoint 'Veltrix end to end')
  local sequence; sequence=$(sed -n 's/^SEQUENCE=//p' <<<"$out")
  check "a restore point is made through the stand-in client" grep -q '^POINT=1$' <<<"$out"
  check "... with its number" grep -q '^[0-9][0-9]*$' <<<"$sequence"
  check "... and removed by that number" equal 1 "$(field RESULT removepoint "$sequence")"
  check "... once" equal 0 "$(field RESULT removepoint "$sequence")"

  check "a QRD DWORD goes into the console user's product key" equal 1 "$(field RESULT qrddword 'SOFTWARE\Veltrix\QRD' VtrE2EQrd 7)"
  check "... with its number" eval 'reg_value "HKCU\SOFTWARE\Veltrix\QRD" VtrE2EQrd | grep -q "0x7"'
  echo doomed >"$app/VtrDeleteMe.txt"
  check "a file of the program folder is deleted at the restart" equal 1 "$(field RESULT qrddelete "${VTR_APP_DIR_WIN}VtrDeleteMe.txt")"
  check "... registered as a pending move" eval 'run_probe 120 "$hive_probe" pending | grep -q -F "PENDING=\??\C:\Program Files\Kel Veltrix\VtrDeleteMe.txt"'
  check "clearing the Application log writes its result byte" grep -q '^RESULT=[01]$' <<<"$(client qrdclear)"

  mkdir -p "$drive_c/hives"
  run_probe 120 "$hive_probe" hives 'C:\hives' VtrHiveA VtrHiveB >/dev/null
  truncate -s 64K "$drive_c/hives/VtrHiveA.hive"
  truncate -s 32K "$drive_c/hives/VtrHiveB.hive"
  out=$(client defrag 0)
  check "the defragmenter's analysis succeeds" grep -q '^RESULT=1$' <<<"$out"
  check "... measuring the test hives" equal "96 0 100" \
    "$(sed -n 's/^\(BEFORE\|AFTER\|PERCENT\)=//p' <<<"$out" | tr '\n' ' ' | sed 's/ $//')"
  check "... leaving no copies" equal "" "$(cd "$drive_c/hives" && ls ./*.bk 2>/dev/null)"

  # A registry backup of the test hives into a folder the main program would
  # name, a restore refused for a copy of it with a changed hive file, and
  # the delete.
  local backups=$drive_c/windows/OrlidenBackup
  client command 8 >/dev/null
  check "a registry backup is made" equal 1 "$(field RESULT options 9 'C:\windows\OrlidenBackup\27-12-2026_7-10')"
  check "... with a copy of each test hive" test -s "$backups/27-12-2026_7-10/VtrHiveA.bk" -a -s "$backups/27-12-2026_7-10/VtrHiveB.bk"
  cp -r "$backups/27-12-2026_7-10" "$backups/27-12-2026_7-11"
  echo forged >>"$backups/27-12-2026_7-11/VtrHiveA.bk"
  check "a restore from a folder whose copy the manifest does not prove is refused" \
    equal 0 "$(field RESULT options 10 'C:\windows\OrlidenBackup\27-12-2026_7-11')"
  check "... and registers nothing" eval '! run_probe 120 "$hive_probe" pending | grep -q -i VtrHive'
  check "the backup is deleted" equal 1 "$(field RESULT options 11 'C:\windows\OrlidenBackup\27-12-2026_7-10')"
  check "... its folder is gone" test ! -e "$backups/27-12-2026_7-10"

  cp "$VTR_FILE_ProcessProbe" "$app/Veltrix.exe"
  check "the launch event is sent" equal 1 "$(field SENT launch 'report C:\launched.txt 0')"
  check "Veltrix.exe is started in the session" eventually 30 test -s "$drive_c/launched.txt"
  check "... with the text as its arguments" grep -q -F 'COMMAND="C:\Program Files\Kel Veltrix\Veltrix.exe" report C:\launched.txt 0' "$drive_c/launched.txt"
  check "... as the console user" grep -q '^USER=S-1-5-' "$drive_c/launched.txt"
  echo "--- the refusals"; grep -F Refused "$log"
  stop_service
}

# The host pid of this prefix's process running <program>, empty when none.
prefix_pid() {
  local pid
  for pid in $(pgrep -f -- "$1"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -q -x -F "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return 0; }
  done
  return 1
}

# A registry backup of the test hives restored through the running service
# as the main program asks for it, the restart included: Wine carries out a
# forced restart by ending every process of the prefix.
restore() {
  as_standard_user
  local hive_probe; hive_probe=$(lay "$VTR_FILE_HiveBackupProbe")
  local sleeper; sleeper=$(lay "$VTR_FILE_ProcessProbe")
  mkdir -p "$drive_c/hives"
  run_probe 120 "$hive_probe" hives 'C:\hives' VtrHiveA VtrHiveB >/dev/null
  create_service
  start_service
  local backups=$drive_c/windows/OrlidenBackup name=27-12-2026_8-5 forged=27-12-2026_8-6
  local folder_win="C:\\windows\\OrlidenBackup\\$name" folder=$backups/$name
  client command 8 >/dev/null
  check "a registry backup of the test hives is made" equal 1 "$(field RESULT options 9 "$folder_win")"
  check "... with a copy of each" test -s "$folder/VtrHiveA.bk" -a -s "$folder/VtrHiveB.bk"

  cp -r "$folder" "$backups/$forged"
  echo changed >>"$backups/$forged/VtrHiveB.bk"
  check "a restore from a folder with a copy changed after the backup is refused" \
    equal 0 "$(field RESULT options 10 "C:\\windows\\OrlidenBackup\\$forged")"
  check "... logged with its reason" log_has "a hive copy is not the one the manifest lists"
  check "... registers nothing" equal "" "$(run_probe 120 "$hive_probe" pending)"
  check "... and restarts nothing" state_is VLXVistaSvc 4

  # The hives change after the backup; what else lies in their folder stays.
  local work hive; work=$(mktemp -d)
  for hive in VtrHiveA VtrHiveB; do echo changed >"$drive_c/hives/$hive.hive"; done
  echo bystander >"$drive_c/hives/VtrOther.bk"
  others() { (cd "$drive_c/hives" && sha256sum $(ls | grep -v -x -e VtrHiveA.hive -e VtrHiveB.hive)); }
  others >"$work/others.txt"
  (cd "$folder" && sha256sum ./*) >"$work/copies.txt"
  (cd "$backups/$forged" && sha256sum ./*) >"$work/forged.txt"
  vtr_wine 120 "$sleeper" sleep 60000 >"$drive_c/bystander.txt" 2>&1 &
  local bystander=$!
  check "a bystander sleeps" eventually 30 grep -q '^ASLEEP=1' "$drive_c/bystander.txt"
  local service_pid; service_pid=$(prefix_pid VTRVistaService.exe)
  check "the service's process is seen from the host" test -n "$service_pid"
  # Once: the restart ends the client before any answer, and a second request
  # would be a second restore.
  vtr_wine 180 "$client_exe" options 10 "$folder_win" </dev/null >/dev/null 2>&1 &
  local restorer=$!
  check "the restore restarts Windows: the service's process ends" ends_within 60 "${service_pid:-0}"
  check "... the bystander ends" ends_within 15 "$bystander"
  check "... the client that asked ends too" ends_within 15 "$restorer"
  # Wine's restart carries out the pending moves itself, after ending the
  # processes: their result shows what was registered.
  "$WINESERVER" -k
  timeout 60 "$WINESERVER" -w
  check "the registry saved once the wineserver ended has nothing left pending" \
    eval '! grep -q PendingFileRenameOperations "$WINEPREFIX/system.reg"'
  check "the copies are still the ones the manifest proves" eval '(cd "$folder" && sha256sum -c --quiet Backup.sha256)'
  check "... and are what they were before the restart" diff "$work/copies.txt" <(cd "$folder" && sha256sum ./*)
  local copy
  for copy in $(awk '{ print $2 }' "$folder/Backup.sha256"); do
    check "the restart put $copy in place of its hive" cmp "$folder/$copy" "$drive_c/hives/${copy%.bk}.hive"
  done
  check "... every hive of the manifest, no other file" diff "$work/others.txt" <(others)
  check "the changed copy's folder is untouched" diff "$work/forged.txt" <(cd "$backups/$forged" && sha256sum ./*)
  rm -rf "$work"
}

# Network settings optimised and restored through the running service and
# the Netbriskx64.dll the installer lays beside it; the machine before: a
# value that is 0, ones that are missing, two interfaces with MTUs of their own.
network() {
  as_standard_user
  check "Netbriskx64.dll lies in the service's folder" test -s "$app/Netbriskx64.dll"
  local params='HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters'
  local inet='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
  local first='{11111111-AAAA-0000-0000-000000000001}' second='{22222222-BBBB-0000-0000-000000000002}'
  cat >"$drive_c/plant.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters]
"TcpWindowSize"=dword:0000ffff
"DefaultTTL"=dword:00000080
"EnablePMTUBHDetect"=dword:00000000

[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\$first]
"MTU"=dword:00000578

[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\$second]
"MTU"=dword:00000240

[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]
"MaxConnectionsPerServer"=dword:00000002

[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\ServiceProvider]
"LocalPriority"=dword:000001f3

[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Dnscache\\Parameters]
"CacheHashTableSize"=dword:000000d3
REG
  vtr_wine 60 regedit /s 'C:\plant.reg'
  reg_run delete "$params" /v GlobalMaxTcpWindowSize /f >/dev/null 2>&1
  local services='HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services'
  snapshot() {
    vtr_export_registry "$services\Tcpip"
    vtr_export_registry "$services\Dnscache"
    vtr_export_registry 'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
  }
  local before; before=$(snapshot)
  check "the planted keys export" grep -q -F "$second" <<<"$before"
  create_service
  start_service
  check "every setting is optimised through the service" equal 1 "$(field RESULT network 4 1111111110)"
  check "... the window size" eval 'reg_value "$params" TcpWindowSize | grep -q -w 0x3ebc0'
  check "... the global window size, missing before" eval 'reg_value "$params" GlobalMaxTcpWindowSize | grep -q -w 0x3ebc0'
  check "... the TTL" eval 'reg_value "$params" DefaultTTL | grep -q -w 0x40'
  check "... the user's connections" eval 'reg_value "$inet" MaxConnectionsPer1_0Server | grep -q -w 0x4'
  check "... each interface's MTU" eval 'reg_value "$params\Interfaces\\$first" MTU | grep -q -w 0x5dc &&
    reg_value "$params\Interfaces\\$second" MTU | grep -q -w 0x5dc'
  check "... the old values kept beside the library" test -s "$app/InternetOptimizer.ini"
  check "a second optimise has nothing to do" equal 0 "$(field RESULT network 4 1111111110)"
  check "the restore through the service changes them back" equal 1 "$(field RESULT network 5 1111111110)"
  local after; after=$(snapshot)
  check "... the keys export as before the optimise" eval '[ "$before" = "$after" ] || diff <(printf "%s\n" "$before") <(printf "%s\n" "$after")'
  check "a second restore has nothing to do" equal 0 "$(field RESULT network 5 1111111110)"
  echo "--- the refusals"; grep -F Refused "$log"
  stop_service
}

# The registry module's clean as a standard user: its removals go through the
# link to the running service.
regmodule() {
  as_standard_user
  cp "$VTR_FILE_RegistryModuleDriver" "$app/"
  reg_run add "$run_key" /v VtrModuleGone /d 'C:\nowhere\VtrModuleGone.exe' /f >/dev/null
  reg_run add 'HKLM\SOFTWARE\Veltrix\RC_Scan_Settings' /v ScanOptions /d 0 /f >/dev/null
  reg_run add 'HKLM\SOFTWARE\Veltrix\Home_Settings' /v Report_Fname /d 'C:\module-report' /f >/dev/null
  create_service
  start_service
  local quarantines; quarantines=$(log_count 'Refused quarantine')
  local out; out=$(run_probe 300 "${VTR_APP_DIR_WIN}RegistryModuleDriver.exe" clean)
  printf '%s\n' "$out" | grep -v '^PROGRESS\|^COUNT'
  check "the module found the planted entry" grep -q $'^FOUND\t0\t.*VtrModuleGone' <<<"$out"
  check "... and cleaned every finding through the service" grep -q $'^CLEANED\t[1-9][0-9]*\t0$' <<<"$out"
  check "... the planted value is gone" eval '! reg_value "$run_key" VtrModuleGone'
  check "... none of its requests was refused" equal "$quarantines" "$(log_count 'Refused quarantine')"
  check "... recorded in the service's recover database" test -s "$app/NewRecoverDB.db"
  check "the recover of its record through the service succeeds" equal 1 "$(field RESTORED recover VtrModuleGone)"
  check "... the value is back" eval 'reg_value "$run_key" VtrModuleGone | grep -q -F "C:\nowhere\VtrModuleGone.exe"'
  echo "--- the refusals"; grep -F Refused "$log"
  stop_service
}

# A second user of the machine: a hive of Wine's format under a made-up SID
# in a profile folder of its own, listed in the profile list, which every
# scan loads. The console user's SID and profile come from the prefix.
profile_list='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList'
other_sid=S-1-5-21-0-0-0-1999
console_sid() {
  vtr_wine 60 reg query "$profile_list" </dev/null | tr -d '\r' | sed -n 's/.*\\\(S-1-5-21-[0-9-]*\)$/\1/p' |
    grep -v -x -F "$other_sid" | head -1
}
plant_other_user() {
  local profile=$drive_c/users/vtrother
  mkdir -p "$profile/AppData/Local/Temp"
  printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\%s\n\n#arch=win64\n\n' "$other_sid" >"$profile/NTUSER.DAT"
  printf '[Software\\\\VtrOther] 1766800000\n"VtrOtherGone"="C:\\\\nowhere\\\\VtrOtherGone.exe"\n\n' >>"$profile/NTUSER.DAT"
  printf '[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run] 1766800000\n"VtrOtherRun"="C:\\\\nowhere\\\\VtrOtherRun.exe"\n\n' >>"$profile/NTUSER.DAT"
  echo other >"$profile/AppData/Local/Temp/vtr-other.tmp"
  reg_run add "$profile_list\\$other_sid" /v ProfileImagePath /t REG_EXPAND_SZ /d 'C:\users\vtrother' /f >/dev/null
}

# recover_records <key> <value> ...: appends to the service's recover
# database a record per pair of a value (its data C:\nowhere\<value>.exe,
# kept in the record's text) under the key.
recover_records() {
  python3 - "$app/NewRecoverDB.db" "$@" <<'PY'
import os, sys
path, pairs = sys.argv[1], sys.argv[2:]
records = ["\n".join([key, value, "C:\\nowhere\\%s.exe" % value, "13", "1", "-"])
           for key, value in zip(pairs[0::2], pairs[1::2])]
old = open(path, "rb").read().decode("utf-16-le") if os.path.exists(path) else ""
open(path, "wb").write("\n".join(([old] if old else []) + records).encode("utf-16-le"))
PY
}

otherusers() {
  as_standard_user
  plant_other_user
  local own; own=$(console_sid)
  check "the console user's SID is in the profile list" grep -q '^S-1-5-21-' <<<"$own"
  reg_run add 'HKCU\Software\VtrOwn' /v VtrOwnGone /d 'C:\nowhere\VtrOwnGone.exe' /f >/dev/null
  local scan; scan=$(vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan 13 </dev/null | tr -d '\r')
  check "a deep scan finds the other user's planted value" grep -q -F "HKEY_USERS\\$other_sid\\Software\\VtrOther" <<<"$scan"
  create_service
  start_service
  local refused; refused=$(log_count "Refused quarantine request: an entry of another user's registry or files")
  local other="HKEY_USERS\\$other_sid" case key value data category
  # key | value | data | category: each an entry of the other user.
  while IFS='|' read -r key value data category; do
    check "refused: $category $key $value" \
      equal 0 "$(field RESULT quarantine "$key" "$value" "$data" "$category" 'other index')"
  done <<CASES
$other\\Software\\VtrOther|VtrOtherGone|C:\\nowhere\\VtrOtherGone.exe|Deep Scan
$other\\Software\\Microsoft\\Windows\\CurrentVersion\\Run|VtrOtherRun|C:\\nowhere\\VtrOtherRun.exe|Deep Scan
$other\\Software\\Microsoft\\Windows\\CurrentVersion\\Run|VtrOtherRun|C:\\nowhere\\VtrOtherRun.exe|Startup Program
$other\\Software\\VtrOther|||Empty Registry Key
C:\\users\\vtrother\\AppData\\Local\\Temp\\vtr-other.tmp|||Temporary File
C:\\users\\vtrother|||Temporary File
CASES
  check "... each refusal logged as another user's" \
    equal $((refused + 6)) "$(log_count "Refused quarantine request: an entry of another user's registry or files")"
  check "... the other user's file stays" test -s "$drive_c/users/vtrother/AppData/Local/Temp/vtr-other.tmp"
  scan=$(vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan 13 </dev/null | tr -d '\r')
  check "... a deep scan still finds the other user's value" grep -q -F "HKEY_USERS\\$other_sid\\Software\\VtrOther" <<<"$scan"
  check "the console user's own value under its SID is served" \
    equal 1 "$(field RESULT quarantine "HKEY_USERS\\$own\\Software\\VtrOwn" VtrOwnGone 'C:\nowhere\VtrOwnGone.exe' 'Deep Scan' 'other index')"
  check "... and gone" eval '! reg_value "HKCU\Software\VtrOwn" VtrOwnGone'

  # Recover requests of records in the service's own database: the other
  # user's refused and kept, the console user's served and dropped.
  recover_records "HKEY_USERS\\$other_sid\\Software\\VtrOther" VtrOtherBack \
    "HKEY_USERS\\$own\\Software\\VtrOwn" VtrOwnBack
  refused=$(log_count "Refused recover request: an entry of another user's registry or files")
  check "the recover of the other user's record is refused" equal 0 "$(field RESTORED recover VtrOtherBack)"
  check "... logged as another user's" \
    equal $((refused + 1)) "$(log_count "Refused recover request: an entry of another user's registry or files")"
  check "... its record kept" eval 'iconv -f UTF-16LE -t UTF-8 "$app/NewRecoverDB.db" | grep -q -x VtrOtherBack'
  check "the recover of the console user's own record under its SID is served" \
    equal 1 "$(field RESTORED recover VtrOwnBack)"
  check "... the value is back" eval 'reg_value "HKCU\Software\VtrOwn" VtrOwnBack | grep -q -F "C:\nowhere\VtrOwnBack.exe"'
  check "... its record dropped" eval '! iconv -f UTF-16LE -t UTF-8 "$app/NewRecoverDB.db" | grep -q -x VtrOwnBack'

  # The temporary files: the console user's own served, the service's scan
  # of them removing nothing; the Windows folder's refused.
  local temp_win temp
  temp_win=$(vtr_wine 60 cmd /c echo %TEMP% </dev/null | tr -d '\r')
  temp=$drive_c/${temp_win#C:\\}
  temp=${temp//\\//}
  mkdir -p "$temp" "$drive_c/windows/temp"
  echo own >"$temp/vtr-own-1.tmp"; echo own >"$temp/vtr-own-2.tmp"; echo machine >"$drive_c/windows/temp/vtr-machine.tmp"
  scan=$(vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan 20 </dev/null | tr -d '\r')
  local own_key machine_key
  own_key=$(awk -F'\t' '$1 == "FOUND" && $3 ~ /vtr-own-1\.tmp$/ { print $3 }' <<<"$scan")
  machine_key=$(awk -F'\t' '$1 == "FOUND" && $3 ~ /vtr-machine\.tmp$/ { print $3 }' <<<"$scan")
  check "the console driver's scan finds the user's temporary file" test -n "$own_key"
  check "... and the Windows folder's" test -n "$machine_key"
  check "... and leaves them" test -s "$temp/vtr-own-1.tmp" -a -s "$drive_c/windows/temp/vtr-machine.tmp"
  check "the user's own temporary file is removed through the service" \
    equal 1 "$(field RESULT quarantine "$own_key" '' '' 'Temporary File' 'other index')"
  check "... it is gone" test ! -e "$temp/vtr-own-1.tmp"
  check "... and the service's scan removed no other" test -s "$temp/vtr-own-2.tmp"
  check "a temporary file of the Windows folder is refused" \
    equal 0 "$(field RESULT quarantine "$machine_key" '' '' 'Temporary File' 'other index')"
  check "... logged as outside the user's folders" log_has "a temporary file outside the console user's own folders"
  check "... and stays" test -s "$drive_c/windows/temp/vtr-machine.tmp"
  echo "--- the refusals"; grep -F Refused "$log"
  stop_service
}

# The console user is a standard user for the service too: a wtsapi32.dll of
# ours beside it hands out a token without the Administrators group.
as_standard_console_user() {
  cp "$VTR_FILE_StandardUserWts" "$app/wtsapi32.dll"
  reg_run add 'HKCU\Software\Wine\AppDefaults\VTRVistaService.exe\DllOverrides' /v wtsapi32 \
    /d native /f >/dev/null
}
# found <category id> <key suffix>: "value|data" of the console driver's
# finding whose key or value ends so.
found() {
  vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan "$1" </dev/null | tr -d '\r' |
    awk -F'\t' -v end="$2" '$1 == "FOUND" && (substr($3, length($3) - length(end) + 1) == end ||
      substr($4, length($4) - length(end) + 1) == end) { print $3 "|" $4 "|" $5; exit }'
}
# value_file <name part>: the host path of the value file whose name holds it.
value_file() { ls "$app/Backup/"*"$1"*.dat 2>/dev/null | head -1; }

present() {
  as_standard_user
  as_standard_console_user
  local own; own=$(console_sid)
  local machine_run='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
  local user_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion'
  reg_run add 'HKLM\Software\VtrLinkTarget' /v VtrLinkGone /d 'C:\nowhere\VtrLinkGone.exe' /f >/dev/null
  reg_run add "$machine_run" /v VtrLinkRun /d 'C:\nowhere\VtrLinkRun.exe' /f >/dev/null
  reg_run add 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' /f >/dev/null
  check "a key of the user's made a link to a machine key" \
    equal 1 "$(field LINK reglink 'Software\VtrLinked' '\Registry\Machine\Software\VtrLinkTarget')"
  check "... the user's RunOnceEx made one to the machine's Run" equal 1 \
    "$(field LINK reglink 'Software\Microsoft\Windows\CurrentVersion\RunOnceEx' '\Registry\Machine\Software\Microsoft\Windows\CurrentVersion\Run')"
  check "... the user's RunServices made one to the machine's" equal 1 \
    "$(field LINK reglink 'Software\Microsoft\Windows\CurrentVersion\RunServices' '\Registry\Machine\Software\Microsoft\Windows\CurrentVersion\RunServices')"
  local run
  for run in First Repointed Retyped; do
    reg_run add "$run_key" /v "VtrNow$run" /d "C:\\nowhere\\VtrNow$run.exe" /f >/dev/null
  done
  reg_run add 'HKCU\Software\VtrNowEmpty1' /f >/dev/null
  reg_run add 'HKCU\Software\VtrNowEmpty2' /f >/dev/null
  local i
  for i in 1 2 3 4; do
    reg_run add 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDlls' /v "C:\\nowhere\\vtrnow$i.dll" \
      /t REG_DWORD /d "$i" /f >/dev/null
  done
  create_service
  start_service

  # Registry links: whatever the name spells, the key reached is the machine's.
  local key value data category links; links=$(log_count "a registry link on the entry's key path")
  while IFS='|' read -r key value data category; do
    check "refused through a link: $category $key" \
      equal 0 "$(field RESULT quarantine "$key" "$value" "$data" "$category" 'present index')"
  done <<CASES
HKEY_CURRENT_USER\\Software\\VtrLinked|VtrLinkGone|C:\\nowhere\\VtrLinkGone.exe|Deep Scan
HKEY_USERS\\$own\\Software\\VtrLinked|VtrLinkGone|C:\\nowhere\\VtrLinkGone.exe|Deep Scan
$user_key\\RunOnceEx|VtrLinkRun|C:\\nowhere\\VtrLinkRun.exe|Startup Program
HKEY_USERS\\$own\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx|VtrLinkRun|C:\\nowhere\\VtrLinkRun.exe|Startup Program
CASES
  recover_records 'HKEY_CURRENT_USER\Software\VtrLinked' VtrLinkBack
  check "a recover through a link is refused" equal 0 "$(field RESTORED recover VtrLinkBack)"
  check "a user's startup entry through a link is refused" \
    equal 0 "$(field RESULT options 1 'HK_CU[RunServices]^VtrLinkInsert^C:\windows\system32\notepad.exe')"
  check "... the product key's link to a machine key" \
    equal 1 "$(field LINK reglink 'Software\Veltrix\VtrQrdLinked' '\Registry\Machine\Software\VtrLinkTarget')"
  check "a QRD DWORD through it is refused" equal 0 "$(field RESULT qrddword 'SOFTWARE\Veltrix\VtrQrdLinked' VtrQrdNumber 7)"
  check "... logged" log_has "a registry link on the key's path"
  check "... the machine key gets nothing" eval '! reg_value "HKLM\Software\VtrLinkTarget" VtrQrdNumber'
  check "... each logged" equal $((links + 5)) "$(log_count "a registry link on the entry's key path")"
  check "... the startup entry's too" log_has "a registry link on the way to the user's startup key"
  check "... the machine's values stay" eval 'reg_value "HKLM\Software\VtrLinkTarget" VtrLinkGone && reg_value "$machine_run" VtrLinkRun'
  check "... and get nothing" eval '! reg_value "HKLM\Software\VtrLinkTarget" VtrLinkBack &&
    ! reg_value "HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices" VtrLinkInsert'

  # Machine-wide startup entries: only an administrator's, whatever they start.
  reg_run add "$machine_run" /v VtrStdKept /d 'C:\windows\system32\notepad.exe' /f >/dev/null
  local admin; admin=$(log_count "changing the startup programs of all users needs an administrator")
  check "a machine-wide entry of a system program is refused" \
    equal 0 "$(field RESULT options 1 'HK_LM[Run]^VtrStdSystem^C:\windows\system32\notepad.exe')"
  check "... one running the user's file through an interpreter" \
    equal 0 "$(field RESULT options 1 'HK_LM[Run]^VtrStdCmd^C:\windows\system32\cmd.exe /c C:\users\Public\vtr.bat')"
  check "... a machine-wide entry's delete" equal 0 "$(field RESULT options 2 'HK_LM[Run]VtrStdKept')"
  check "... each logged" equal $((admin + 3)) "$(log_count "changing the startup programs of all users needs an administrator")"
  check "... nothing written, the entry kept" eval '! reg_value "$machine_run" VtrStdSystem &&
    ! reg_value "$machine_run" VtrStdCmd && reg_value "$machine_run" VtrStdKept'
  check "the user's own entry is served" \
    equal 1 "$(field RESULT options 1 'HK_CU[Run]^VtrStdOwn^C:\windows\system32\notepad.exe')"
  check "... and deleted" equal 1 "$(field RESULT options 2 'HK_CU[Run]VtrStdOwn')"

  # Entries changed after the service's scan: the first request scans.
  local empty1 empty2; empty1=$(found 11 VtrNowEmpty1) empty2=$(found 11 VtrNowEmpty2)
  check "the console driver finds the empty keys" test -n "$empty1" -a -n "$empty2"
  check "the first entry of the scan is removed" equal 1 \
    "$(field RESULT quarantine "$user_key\\Run" VtrNowFirst 'C:\nowhere\VtrNowFirst.exe' 'Startup Program' 'present index')"
  IFS='|' read -r key value data <<<"$empty1"
  check "... the first empty key" equal 1 "$(field RESULT quarantine "$key" "$value" "$data" 'Empty Registry Key' 'present index')"
  reg_run add "$run_key" /v VtrNowRepointed /d 'C:\windows\system32\notepad.exe' /f >/dev/null
  reg_run add "$run_key" /v VtrNowRetyped /t REG_DWORD /d 5 /f >/dev/null
  reg_run add 'HKCU\Software\VtrNowEmpty2' /v VtrFilled /d filled /f >/dev/null
  reg_run add 'HKCU\Software\VtrNowEmpty2\Below' /f >/dev/null
  local changed; changed=$(log_count "the entry is no longer what the scan found")
  check "a value pointed at a program after the scan is refused" equal 0 \
    "$(field RESULT quarantine "$user_key\\Run" VtrNowRepointed 'C:\nowhere\VtrNowRepointed.exe' 'Startup Program' 'present index')"
  check "... one whose type changed" equal 0 \
    "$(field RESULT quarantine "$user_key\\Run" VtrNowRetyped 'C:\nowhere\VtrNowRetyped.exe' 'Startup Program' 'present index')"
  IFS='|' read -r key value data <<<"$empty2"
  check "... an empty key filled with a value and a subkey" \
    equal 0 "$(field RESULT quarantine "$key" "$value" "$data" 'Empty Registry Key' 'present index')"
  check "... each logged" equal $((changed + 3)) "$(log_count "the entry is no longer what the scan found")"
  check "... each stays as it is now" eval 'reg_value "$run_key" VtrNowRepointed | grep -q notepad &&
    reg_value "$run_key" VtrNowRetyped | grep -q REG_DWORD && reg_value "HKCU\Software\VtrNowEmpty2" VtrFilled'

  # Backups: proven against the digest their record keeps.
  # The value names hold backslashes, which reg_value's pattern would read.
  dll_count() {
    vtr_wine 60 reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDlls' </dev/null 2>/dev/null |
      tr -d '\r' | grep -F -i "\\$1.dll"
  }
  local dll
  for i in 1 2 3 4; do
    dll=$(found 2 "vtrnow$i.dll")
    IFS='|' read -r key value data <<<"$dll"
    check "the shared DLL count vtrnow$i is removed" \
      equal 1 "$(field RESULT quarantine "$key" "$value" "$data" 'Shared DLL' 'present index')"
  done
  check "... each gone" eval '! dll_count vtrnow1 && ! dll_count vtrnow4'
  check "... each record carries its backup's digest" equal 4 \
    "$(iconv -f UTF-16LE -t UTF-8 "$app/NewRecoverDB.db" | grep -c 'vtrnow.*\.dat|sha256:[0-9a-f]\{64\}$')"
  python3 - "$(value_file vtrnow1)" <<'PY'
import sys
path = sys.argv[1]
head = open(path, "rb").read()[:4]
open(path, "wb").write(head + (1).to_bytes(4, "little") + "C:\\users\\Public\\vtr.exe\0".encode("utf-16-le"))
PY
  local second third; second=$(value_file vtrnow2) third=$(value_file vtrnow3)
  cp "$second" "$drive_c/kept.dat"; cp "$third" "$second"; cp "$drive_c/kept.dat" "$third"
  local proofs; proofs=$(log_count "the backup changed since it was made")
  for i in 1 2 3; do
    check "the recover of vtrnow$i from a changed or swapped backup is refused" \
      equal 0 "$(field RESTORED recover "C:\\nowhere\\vtrnow$i.dll")"
  done
  check "... each logged" equal $((proofs + 3)) "$(log_count "the backup changed since it was made")"
  check "... nothing put back" eval '! dll_count vtrnow1 &&
    ! dll_count vtrnow2 && ! dll_count vtrnow3'
  # A record of before the digests: the service refuses it, an
  # administrator's recover in the program puts it back.
  python3 - "$app/NewRecoverDB.db" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, "rb").read().decode("utf-16-le")
text = re.sub(r"(vtrnow4[^\n]*\.dat)\|sha256:[0-9a-f]{64}", r"\1", text)
open(path, "wb").write(text.encode("utf-16-le"))
PY
  check "a record without its backup's digest is refused through the service" \
    equal 0 "$(field RESTORED recover 'C:\nowhere\vtrnow4.dll')"
  check "... saying so" log_has "the record was written before records carried their backup's digest"
  local driver; driver=$(vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" recover </dev/null | tr -d '\r')
  check "... an administrator's recover in the program puts it back" \
    eval 'dll_count vtrnow4 | grep -q -w 0x4'
  check "... and refuses the changed backups there too" \
    equal 3 "$(grep -c $'^FAILED\t.*vtrnow[123]' <<<"$driver")"
  check "... nothing of them put back" eval '! dll_count vtrnow1 &&
    ! dll_count vtrnow2 && ! dll_count vtrnow3'

  # The network restore file: a number outside what the library writes only
  # from a file no standard user could have written.
  local params='HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters'
  reg_run add "$params" /v DefaultTTL /t REG_DWORD /d 128 /f >/dev/null
  reg_run add "$params" /v TcpWindowSize /t REG_DWORD /d 65535 /f >/dev/null
  check "the network settings are optimised" equal 1 "$(field RESULT network 4 1111111110)"
  python3 - "$app/InternetOptimizer.ini" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, "rb").read().decode("latin-1")
text = re.sub(r"(?m)^DefaultTTL=dword:[0-9a-f]{8}", "DefaultTTL=dword:00000000", text)
text = re.sub(r"(?m)^DefaultTTL=(128|-?\d+)\r?$", "DefaultTTL=0\r", text)
open(path, "wb").write(text.encode("latin-1"))
PY
  check "... the forged file holds 0 as what was read" grep -q '^DefaultTTL=dword:00000000' "$app/InternetOptimizer.ini"
  check "the restore from the forged file answers that it was not all done" equal 0 "$(field RESULT network 5 1111111110)"
  check "... the TTL out of range is not written" eval 'reg_value "$params" DefaultTTL | grep -q -w 0x40'
  check "... the other settings are restored" eval 'reg_value "$params" TcpWindowSize | grep -q -w 0xffff'
  echo "--- the refusals"; grep -F Refused "$log"
  stop_service
}

# The records of NewRecoverDB.db (0 when there is none).
record_count() {
  python3 -c 'import os, sys
p = sys.argv[1]
d = open(p, "rb").read().decode("utf-16-le") if os.path.exists(p) else ""
print((d.count("\n") + 1) // 6 if d else 0)' "$app/NewRecoverDB.db"
}

# Entries of the three kinds a record restores: values kept in their
# record's text (startup values), values kept in value files (shared DLL
# counts) and a key tree kept in a hive backup (empty keys); [runs] more
# startup values.
plant_removals() {
  local i
  {
    echo 'REGEDIT4'
    echo
    echo '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]'
    echo '"VtrSvcRun1"="C:\\nowhere\\VtrSvcRun1.exe"'
    echo '"VtrSvcRun2"="C:\\nowhere\\VtrSvcRun2.exe /quiet"'
    for ((i = 1; i <= ${1:-0}; ++i)); do echo "\"VtrSvcMore$i\"=\"C:\\\\nowhere\\\\more$i.exe\""; done
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDlls]'
    echo '"C:\\nowhere\\vtrsvc1.dll"=dword:00000001'
    echo '"C:\\nowhere\\vtrsvc2.dll"=dword:00000002'
    echo
    echo '[HKEY_CURRENT_USER\Software\VtrSvcEmpty\Below\Deeper]'
    echo
  } | sed 's/$/\r/' >"$drive_c/removals.reg"
  vtr_wine 120 regedit /s 'C:\removals.reg'
}
planted_keys() {
  vtr_export_registry 'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run'
  vtr_export_registry 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDlls'
  vtr_export_registry 'HKEY_CURRENT_USER\Software\VtrSvcEmpty'
}

# A recover that ended between its restores and its rewrite left records
# whose backups it spent; the service counts their entries as back, puts
# back the rest, and drops every record.
recoverkill() {
  as_standard_user
  cp "$VTR_FILE_RegistryModuleDriver" "$app/"
  reg_run add 'HKLM\SOFTWARE\Veltrix\RC_Scan_Settings' /v ScanOptions /d 0,2,11 /f >/dev/null
  reg_run add 'HKLM\SOFTWARE\Veltrix\Home_Settings' /v Report_Fname /d 'C:\module-report' /f >/dev/null
  create_service
  start_service
  local n before records out cleaned refused
  for n in 1 all; do
    rm -rf "$app"/NewRecoverDB.db* "$app/RecoverDB.db" "$app/Backup" "$app/NewBackupDB"
    mkdir -p "$app/Backup" "$app/NewBackupDB"
    plant_removals
    before=$(planted_keys)
    check "killed after $n: the planted entries export" grep -q VtrSvcEmpty <<<"$before"
    cleaned=$(run_probe 300 "${VTR_APP_DIR_WIN}RegistryModuleDriver.exe" clean | grep '^CLEANED')
    check "killed after $n: the clean through the service removed every finding" \
      grep -q $'^CLEANED\t[1-9][0-9]*\t0$' <<<"$cleaned"
    records=$(record_count)
    check "killed after $n: ... recording texts, value files and a key tree" [ "$records" -ge 5 ]
    check "killed after $n: ... with their backups" test -n "$(ls "$app/Backup")"
    if [ "$n" = all ]; then
      # Every entry put back, the rewrite lost: the database as it was.
      cp "$app/NewRecoverDB.db" "$drive_c/kept.db"
      vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" recover </dev/null >/dev/null 2>&1
      cp "$drive_c/kept.db" "$app/NewRecoverDB.db"
    else
      VTR_TEST_STOP_AT="recovered:$n" vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" recover </dev/null >/dev/null 2>&1
      check "killed after $n: the console driver's recover ended there" equal 86 "$?"
    fi
    check "killed after $n: ... leaving every record" equal "$records" "$(record_count)"
    refused=$(log_count 'Refused recover')
    out=$(client recover)
    check "killed after $n: the service is asked for every record" equal "SENT=$records" "$(grep '^SENT=' <<<"$out")"
    check "killed after $n: ... and answers each as back" equal "RESTORED=$records" "$(grep '^RESTORED=' <<<"$out")"
    check "killed after $n: ... refusing none" equal "$refused" "$(log_count 'Refused recover')"
    check "killed after $n: the service dropped every record" equal 0 "$(record_count)"
    check "killed after $n: the planted entries are as they were" \
      eval '[ "$before" = "$(planted_keys)" ] || diff <(printf "%s\n" "$before") <(planted_keys)'
    check "killed after $n: a second recover through the service has nothing to send" \
      equal "SENT=0" "$(client recover | grep '^SENT=')"
  done

  # A recover through the service and one of the console driver at once:
  # each record is put back by one of them, and every record goes.
  rm -rf "$app"/NewRecoverDB.db* "$app/RecoverDB.db" "$app/Backup" "$app/NewBackupDB"
  mkdir -p "$app/Backup" "$app/NewBackupDB"
  plant_removals 200
  before=$(planted_keys)
  run_probe 300 "${VTR_APP_DIR_WIN}RegistryModuleDriver.exe" clean >/dev/null
  records=$(record_count)
  check "at once: the clean left records" [ "$records" -ge 5 ]
  vtr_wine 300 "$client_exe" recover </dev/null >"$drive_c/service-recover.txt" 2>&1 &
  local through_service=$!
  sleep 0.2
  vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" recover </dev/null >"$drive_c/driver-recover.txt" 2>&1 &
  local console=$!
  wait "$through_service" "$console"
  local restored recovered
  restored=$(sed -n 's/^RESTORED=//p' "$drive_c/service-recover.txt" | tr -d '\r')
  recovered=$(grep -c $'^RECOVERED\t' "$drive_c/driver-recover.txt")
  echo "at once: $restored through the service, $recovered by the console driver"
  check "at once: the console driver failed nowhere" eval '! grep -q $"^FAILED\t" "$drive_c/driver-recover.txt"'
  check "at once: each record put back once" equal "$records" "$((restored + recovered))"
  check "at once: every record went" equal 0 "$(record_count)"
  check "at once: the planted entries are as they were" \
    eval '[ "$before" = "$(planted_keys)" ] || diff <(printf "%s\n" "$before") <(planted_keys)'
  echo "--- the refusals"; grep -F Refused "$log"
  stop_service
}

case $group in
  life | oldservice | hostile | endtoend | regmodule | restore | network | otherusers | recoverkill | present) "$group" ;;
  *) echo "no group $group"; exit 2 ;;
esac
finish
