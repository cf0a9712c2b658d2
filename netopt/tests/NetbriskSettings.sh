#!/usr/bin/env bash
# Netbrisk.dll loaded by a test program and called by ordinal, in a prefix of
# its own: optimising writes the tuned values and the restore file, a second
# call has nothing to do, restoring gives back the keys exactly as they were
# (a value that was missing, one that was 0, interfaces with MTUs of their own),
# under each Windows version whose values differ; refused restores, the
# missing console user, and the index files scheduled for deletion.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix netbrisk-settings
drive_c=$WINEPREFIX/drive_c
"$VTR_ROOT/scripts/install-suite.sh"
probe=$(lay "$VTR_FILE_NetbriskProbe")
mkdir -p "$drive_c/tests/Log"
library="${VTR_APP_DIR_WIN}Netbrisk.dll"
ini=$drive_c/tests/InternetOptimizer.ini
log=$drive_c/tests/Log/ScanLog.txt

tcpip='HKLM\SYSTEM\CurrentControlSet\Services\Tcpip'
params="$tcpip\\Parameters"
mstcp='HKLM\SYSTEM\CurrentControlSet\Services\VxD\MSTCP'
nettrans='HKLM\SYSTEM\CurrentControlSet\Services\Class\NetTrans'
dns='HKLM\SYSTEM\CurrentControlSet\Services\Dnscache\Parameters'
inet='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
services='HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services'
keys=("$services\Tcpip" "$services\Dnscache" "$services\VxD" "$services\Class"
      'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings')

# A machine without network interfaces: the MTU group has nothing to tune,
# and says so from the second call on.
reg_run delete 'HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces' /f >/dev/null 2>&1 || true
rm -f "$ini"
mtu_only() { run_probe 120 "$probe" "$library" set 000000001 "$1" | sed -n 's/^RESULT //p'; }
check "no interfaces: the MTU group records its state" test "$(mtu_only 1)" = 1
check "no interfaces: a second call has nothing to do" test "$(mtu_only 1)" = 0
check "no interfaces: the restore records its state" test "$(mtu_only 0)" = 1
check "no interfaces: a second restore has nothing to do" test "$(mtu_only 0)" = 0
rm -f "$ini"

# The machine before optimising: values that exist, one that is 0, ones that
# are missing, two interfaces with MTUs of their own and one without.
cat > "$drive_c/plant.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters]
"TcpWindowSize"=dword:0000ffff
"DefaultTTL"=dword:00000080
"EnablePMTUBHDetect"=dword:00000000
"SackOpts"=dword:00000001

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\{11111111-AAAA-0000-0000-000000000001}]
"MTU"=dword:00000578

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\{22222222-BBBB-0000-0000-000000000002}]
"MTU"=dword:00000240

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\{33333333-CCCC-0000-0000-000000000003}]

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Tcpip\ServiceProvider]
"LocalPriority"=dword:000001f3

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Dnscache\Parameters]
"CacheHashTableSize"=dword:000000d3

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\VxD\MSTCP]
"DefaultTTL"="32"
"SackOpts"="0"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\VxD\MSTCP\ServiceProvider]
"DnsPriority"=dword:00000007

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Class\NetTrans\0000]
"MaxMTU"="1400"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Class\NetTrans\0001]
"MaxMTU"="576"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings]
"MaxConnectionsPerServer"=dword:00000002
REG
vtr_wine 60 regedit /s 'C:\plant.reg'

snapshot() { local key; for key in "${keys[@]}"; do vtr_export_registry "$key"; done; }
netbrisk() { run_probe 120 "$probe" "$library" "$@" | sed -n 's/^RESULT //p'; }
equal() { [ "$1" = "$2" ] || { printf 'expected [%s], got [%s]\n' "$1" "$2"; false; }; }
# value <key> <name>: the data as reg query shows it ("<none>" when missing).
value() { reg_data "$1" "$2" || echo "<none>"; }
# The file moves waiting for the next start, as reg shows them.
pending_moves() { reg_data 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager' PendingFileRenameOperations; }
value_is() { equal "$3" "$(value "$1" "$2")"; }
entry() { tr -d '\r' <"$ini" | awk -F= -v s="[$1]" -v k="$2" '/^\[/ { in_s = ($0 == s) } in_s && $1 == k { print $2 }'; }
entry_is() { equal "$3" "$(entry "$1" "$2")"; }
same_registry() {
  local now; now=$(snapshot)
  [ "$1" = "$now" ] && echo "(the same $(wc -l <<<"$now") lines)" || { diff <(printf '%s\n' "$1") <(printf '%s\n' "$now"); false; }
}

before=$(snapshot)
check "the planted keys export" test -n "$before"

for version in winxp64 win8 win98; do
  "$VTR_ROOT/scripts/set-winver.sh" NetbriskProbe.exe "$version"
  rm -f "$ini"
  echo "--- $version"
  if [ "$version" = win98 ]; then
    check "$version: optimise all runs" equal 1 "$(netbrisk set 111111111 1)"
    check "$version: the receive window" value_is "$mstcp" DefaultRcvWindow 64240
    check "$version: TTL as text" value_is "$mstcp" DefaultTTL 64
    check "$version: black hole detection" value_is "$mstcp" PMTUBlackHoleDetect 0
    check "$version: duplicate acks" value_is "$mstcp" MaxDupAcks 2
    check "$version: 1323 options" value_is "$mstcp" Tcp1323Opts 1
    check "$version: priorities stay numbers" value_is "$mstcp\\ServiceProvider" NetbtPriority 0x8
    check "$version: every transport's MaxMTU" value_is "$nettrans\\0001" MaxMTU 1500
    check "$version: the NT keys untouched" value_is "$params" DefaultTTL 0x80
    check "$version: the user's settings untouched" value_is "$inet" MaxConnectionsPerServer 0x2
    check "$version: no entry for the groups 98 has not" entry_is Optimization SetHTTPPatch ""
    check "$version: each transport's own saved MaxMTU" entry_is Setting 'MaxMTU:0000' 1400
  else
    check "$version: optimise all runs" equal 1 "$(netbrisk set 111111111 1)"
    check "$version: window size" value_is "$params" TcpWindowSize 0x3ebc0
    check "$version: global window size, missing before" value_is "$params" GlobalMaxTcpWindowSize 0x3ebc0
    check "$version: 1323 options with group 1" value_is "$params" Tcp1323Opts 0x1
    check "$version: TTL" value_is "$params" DefaultTTL 0x40
    check "$version: duplicate acks" value_is "$params" TcpMaxDupAcks 0x2
    check "$version: priorities" value_is "$tcpip\\ServiceProvider" NetbtPriority 0x8
    check "$version: DNS cache" value_is "$dns" MaxSOACacheEntryTtlLimit 0x12d
    check "$version: the user's connections" value_is "$inet" MaxConnectionsPer1_0Server 0x4
    check "$version: first interface's MTU" value_is "$params\\Interfaces\\{11111111-AAAA-0000-0000-000000000001}" MTU 0x5dc
    check "$version: interface without MTU" value_is "$params\\Interfaces\\{33333333-CCCC-0000-0000-000000000003}" MTU 0x5dc
    check "$version: the 98 keys untouched" value_is "$mstcp" DefaultTTL 32
    check "$version: every group recorded" \
      equal "YES YES YES YES YES YES YES YES YES" "$(for g in SetTcpWindowSize SetDefaultTTL SetBlackHoleDetect SetSackOpts \
        SetTcpMaxDupAck SetHTTPPatch SetDNSErrorCaching SetHostResolutionPriority SetMTUSize; do entry Optimization $g; done | xargs)"
    check "$version: the old window size saved as %d" entry_is Setting TcpWindowSize 65535
    check "$version: a missing value saved as 0, not found" \
      equal "0 NO" "$(entry Setting GlobalMaxTcpWindowSize) $(entry SettingFound GlobalMaxTcpWindowSize)"
    check "$version: a 0 value saved as 0, found" \
      equal "0 YES" "$(entry Setting EnablePMTUBHDetect) $(entry SettingFound EnablePMTUBHDetect)"
    check "$version: each interface's own MTU" \
      equal "1400 576" "$(entry Setting 'MTU:{11111111-AAAA-0000-0000-000000000001}') $(entry Setting 'MTU:{22222222-BBBB-0000-0000-000000000002}')"
  fi
  check "$version: the same call again has nothing to do" equal 0 "$(netbrisk set 111111111 1)"
  check "$version: restore all runs" equal 1 "$(netbrisk set 111111111 0)"
  check "$version: restore gives back the keys exactly" same_registry "$before"
  check "$version: a second restore has nothing to do" equal 0 "$(netbrisk set 111111111 0)"
done
"$VTR_ROOT/scripts/set-winver.sh" NetbriskProbe.exe default

echo "--- refused restores"
rm -f "$ini"
check "nothing chosen: nothing done" equal 0 "$(netbrisk set 000000000 1)"
check "... and no restore file" test ! -e "$ini"
check "TTL optimised" equal 1 "$(netbrisk set 010000001 1)"
# set_saved <key> <data>: the entry of the section "Setting", changed by hand.
set_saved() { sed -i "/^\[Setting\]/,/^\[/ s/^$1=.*/$1=$2/" "$ini"; }
set_saved DefaultTTL 999
check "a saved TTL out of range fails the restore" equal 2 "$(netbrisk set 010000001 0)"
check "... the TTL stays as it was" value_is "$params" DefaultTTL 0x40
check "... the group stays recorded optimised" entry_is Optimization SetDefaultTTL YES
check "... the groups after it were restored" entry_is Optimization SetMTUSize NO
check "... their values too" value_is "$params\\Interfaces\\{11111111-AAAA-0000-0000-000000000001}" MTU 0x578
check "... and the log names it" grep -q 'Restore refused for DefaultTTL: saved data "999"' "$log"
set_saved DefaultTTL 128
check "with the saved TTL mended the restore runs" equal 1 "$(netbrisk set 010000001 0)"
check "... and the keys are back" same_registry "$before"

echo "--- refused writes"
# lock|unlock <key below HKLM>: everyone may only read it, or do anything.
key_access() { equal 1 "$(run_probe 60 "$probe" "$1" "$2" | sed -n 's/^DONE //p')"; }
second_interface='SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\{22222222-BBBB-0000-0000-000000000002}'
rm -f "$ini"
check "the second interface locked" key_access lock "$second_interface"
check "an MTU write refused fails the group" equal 2 "$(netbrisk set 000000001 1)"
check "... the first interface's MTU is put back" value_is "$params\\Interfaces\\{11111111-AAAA-0000-0000-000000000001}" MTU 0x578
check "... and the group is not recorded optimised" bash -c '[ "$(awk -F= "\$1 == \"SetMTUSize\" { print \$2 }" "$1" | tr -d "\r")" != YES ]' _ "$ini"
check "... and the log names the value" grep -q "Optimising failed: MTU" "$log"
check "the second interface unlocked" key_access unlock "$second_interface"
check "the MTUs and the TTL optimised" equal 1 "$(netbrisk set 010000001 1)"
tcpip_parameters='SYSTEM\CurrentControlSet\Services\Tcpip\Parameters'
check "the Tcpip parameters locked" key_access lock "$tcpip_parameters"
check "a refused TTL restore fails" equal 2 "$(netbrisk set 010000001 0)"
check "... leaves the group recorded optimised" entry_is Optimization SetDefaultTTL YES
check "... and restores the later group" entry_is Optimization SetMTUSize NO
check "the Tcpip parameters unlocked" key_access unlock "$tcpip_parameters"
check "the restore runs again" equal 1 "$(netbrisk set 010000001 0)"
check "... and the keys are back" same_registry "$before"

echo "--- values outside their documented ranges before optimising"
# A TTL of 0, no duplicate acks, an interface's MTU of 0: values outside what
# the optimiser itself writes come back only from a restore file no standard
# user could have written. Wine keeps no security descriptor of a file, so
# here the restore refuses them as damaged and leaves them optimised.
rm -f "$ini"
reg_run add "$params" /v DefaultTTL /t REG_DWORD /d 0 /f >/dev/null
reg_run add "$params" /v TcpMaxDupAcks /t REG_DWORD /d 0 /f >/dev/null
reg_run add "$params\\Interfaces\\{22222222-BBBB-0000-0000-000000000002}" /v MTU /t REG_DWORD /d 0 /f >/dev/null
unusual=$(snapshot)
check "TTL, acks and MTUs optimised" equal 1 "$(netbrisk set 011110001 1)"
check "... the TTL tuned" value_is "$params" DefaultTTL 0x40
check "restore all of them refuses the values outside their ranges" equal 2 "$(netbrisk set 011110001 0)"
check "... the TTL stays as optimised" value_is "$params" DefaultTTL 0x40
check "... the duplicate acks too" value_is "$params" TcpMaxDupAcks 0x2
check "... and the MTU" value_is "$params\\Interfaces\\{22222222-BBBB-0000-0000-000000000002}" MTU 0x5dc

echo "--- no console user"
# regedit made a window, and so started Wine's desktop, explorer.exe: a fresh
# session has none.
"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"
vtr_warm_wineserver
# A copy of the test program that loads a wtsapi32.dll refusing the console
# user's token, with no Explorer running: nobody is logged on.
nouser='C:\nouser\NoUserProbe.exe'
mkdir -p "$drive_c/nouser/Log"
cp "$VTR_FILE_NetbriskProbe" "$drive_c/nouser/NoUserProbe.exe"
lay "$VTR_FILE_NoConsoleUserWts" nouser >/dev/null
nouser_library=$(lay "$VTR_FILE_Netbrisk" nouser)   # whose imports are sought beside it
reg_run add 'HKCU\Software\Wine\AppDefaults\NoUserProbe.exe\DllOverrides' /v wtsapi32 /d native /f >/dev/null
nouser_result() { run_probe 120 "$nouser" "$nouser_library" "$@" | sed -n 's/^RESULT //p'; }
check "without a logged-on user the per-user group fails" equal 2 "$(nouser_result set 000001000 1)"
check "... and the caller's own settings are untouched" value_is "$inet" MaxConnectionsPerServer 0x2
check "... and nothing is recorded for it" equal "" "$(awk -F= '$1 == "SetHTTPPatch"' "$drive_c/nouser/InternetOptimizer.ini" 2>/dev/null)"
check "a group before it still ran, the result says failed" equal 2 "$(nouser_result set 010001000 1)"
check "... the TTL changed" value_is "$params" DefaultTTL 0x40
check "the group restored again" equal 1 "$(nouser_result set 010000000 0)"
# The user is sought at each call: a library that stays loaded (the
# service's) sees the person who logged on since its last call.
rm -f "$drive_c/nouser/InternetOptimizer.ini" "$drive_c/nouser/go"
answers=$drive_c/nouser/answers.txt
(vtr_wine 120 "$nouser" "$nouser_library" set 000001000 1 again 'C:\nouser\go' >"$answers" 2>/dev/null &)
first_answer() { grep -q RESULT "$answers"; }
check "first call, nobody logged on" eventually 30 first_answer
check "... fails" equal "RESULT 2" "$(head -1 "$answers" | tr -d '\r')"
shell=$(lay "$VTR_FILE_ExplorerStandIn" shell)
(vtr_wine 120 "$shell" 60000 >/dev/null 2>&1 &)
sleep 2
touch "$drive_c/nouser/go"
two_answers() { [ "$(grep -c RESULT "$answers")" = 2 ]; }
check "a user logged on (explorer.exe runs): the next call of the same library" eventually 30 two_answers
check "... changes the user's settings" equal "RESULT 1" "$(sed -n 2p "$answers" | tr -d '\r')"
check "... in the user's hive" value_is "$inet" MaxConnectionsPerServer 0x4
check "the group restored" equal 1 "$(nouser_result set 000001000 0)"
check "... and the user's value is back" value_is "$inet" MaxConnectionsPerServer 0x2

echo "--- index.dat"
sid=S-1-5-21-0-0-0-1000
profile_win=$(reg_data "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\$sid" ProfileImagePath)
profile_win=$(vtr_wine 60 cmd /c echo "$profile_win" | tr -d '\r')
profile=$drive_c/${profile_win#C:\\}
profile=${profile//\\//}
check "the profile folder of the prefix's user exists" test -d "$profile"
cache="$profile/AppData/Local/Microsoft/Windows/Temporary Internet Files/Content.IE5"
cookies="$profile/AppData/Roaming/Microsoft/Windows/Cookies"
mkdir -p "$cache" "$cookies" "$profile/AppData/Local/Microsoft/Windows/History/History.IE5/index.dat" \
  "$profile/Documents" "$drive_c/elsewhere"
for f in "$cache/index.dat" "$cookies/index.dat" "$profile/Documents/index.dat" "$drive_c/elsewhere/index.dat"; do
  printf 'cache' > "$f"
done
ln -s "$drive_c/elsewhere" "$cache/Linked"
check "ClearIndexDatFile scheduled all it found" equal 1 "$(netbrisk clear)"
pending=$(pending_moves)
echo "$pending"
check "the cache index is scheduled" grep -qi 'Content.IE5\\index.dat' <<<"$pending"
check "the cookie index is scheduled" grep -qi 'Cookies\\index.dat' <<<"$pending"
check "the linked folder's file is not" bash -c '! grep -qi "Linked" <<<"$1"' _ "$pending"
check "a folder named index.dat is not" bash -c '! grep -qi "History.IE5" <<<"$1"' _ "$pending"
check "a file outside the cache folders is not" bash -c '! grep -qi "Documents" <<<"$1"' _ "$pending"
check "the log has Clean File and the path" grep -q "Clean File${profile_win//\\/\\\\}" "$log"

# A profile whose name lies outside the ANSI code page is searched and its
# index scheduled as any other (the key written from a UTF-16 file, so that no
# code page stands between).
wide_name='Wide Ωμέγα 漢字 Profile'
wide_sid=S-1-5-21-0-0-0-1077
wide_cache="$drive_c/users/$wide_name/AppData/Local/Microsoft/Windows/INetCache/IE"
mkdir -p "$wide_cache"
printf 'cache' >"$wide_cache/index.dat"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\%s]\r\n"ProfileImagePath"="C:\\\\users\\\\%s"\r\n' \
  "$wide_sid" "$wide_name" | iconv -f UTF-8 -t UTF-16 >"$drive_c/wide-profile.reg"
check "the profile with the wide name is listed" vtr_wine 60 regedit /S 'C:\wide-profile.reg'
check "ClearIndexDatFile with it scheduled all it found" equal 1 "$(netbrisk clear)"
pending=$(pending_moves)
check "the index below the wide profile name is scheduled" grep -q 'Profile\\AppData\\Local\\Microsoft\\Windows\\INetCache\\IE\\index.dat' <<<"$pending"

# A profile named through a linked folder: what is scheduled is the path the
# open file really has, not the name it was found under.
linked_sid=S-1-5-21-0-0-0-1078
mkdir -p "$drive_c/users/Linked User/AppData/Local/Microsoft/Windows/INetCache/IE"
printf 'cache' >"$drive_c/users/Linked User/AppData/Local/Microsoft/Windows/INetCache/IE/index.dat"
ln -s "$drive_c/users" "$drive_c/linkedprofiles"
check "the profile named through a link is listed" reg_run add \
  "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\$linked_sid" /v ProfileImagePath /d 'C:\linkedprofiles\Linked User' /f
check "ClearIndexDatFile with it scheduled all it found" equal 1 "$(netbrisk clear)"
pending=$(pending_moves)
check "its index is scheduled by its real path" grep -qi 'users\\Linked User\\AppData\\Local\\Microsoft\\Windows\\INetCache\\IE\\index.dat' <<<"$pending"
check "... never by the linked name" bash -c '! grep -qi "linkedprofiles" <<<"$1"' _ "$pending"

# A folder of the profile swapped for a link to a folder elsewhere and back,
# over and over, while the indexes are scheduled: what is scheduled is always
# a file below the profile, never one the link leads to.
mkdir -p "$drive_c/elsewhere/IE"
printf 'target' >"$drive_c/elsewhere/IE/index.dat"
swap=$cache/Swapped
mkdir -p "$swap"
printf 'cache' >"$swap/index.dat"
(
  end=$((SECONDS + 20))
  while [ $SECONDS -lt $end ] && [ ! -e "$drive_c/swap.stop" ]; do
    mv "$swap" "$swap.real" && ln -s "$drive_c/elsewhere/IE" "$swap"
    rm -f "$swap" && mv "$swap.real" "$swap"
  done
) &
swapper=$!
for round in 1 2 3 4 5 6; do netbrisk clear >/dev/null; done
touch "$drive_c/swap.stop"
wait "$swapper"
pending=$(pending_moves)
check "no file the swapped link leads to is ever scheduled" bash -c '! grep -qi "elsewhere" <<<"$1"' _ "$pending"
session_manager='SYSTEM\CurrentControlSet\Control\Session Manager'
check "the Session Manager key locked" key_access lock "$session_manager"
check "a file that cannot be scheduled is reported" equal 0 "$(netbrisk clear)"
check "... and logged" grep -q "MoveFileEx failed: " "$log"
check "the Session Manager key unlocked" key_access unlock "$session_manager"
service_library="${VTR_APP_DIR_WIN}Netbriskx64.dll"
check "the service's copy answers by ordinal too" \
  equal "0 1" "$(run_probe 60 "$probe" "$service_library" set 000000000 1 | sed -n 's/^RESULT //p') $(run_probe 60 "$probe" "$service_library" clear | sed -n 's/^RESULT //p')"
finish
