#!/usr/bin/env bash
# A hive backup restored at the next start: in a prefix of its own two test
# hives are backed up, changed, restored and the prefix restarted
# (wineboot -r carries out PendingFileRenameOperations); the files are then
# looked at from the host. Last, a restore whose registration fails must leave
# the pending list as it found it.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix foundation-hive-restore
# A fresh wineserver would carry out the pending list: keep one for the whole test.
"$WINESERVER" -p
probe_exe=$(lay "$VTR_FILE_HiveBackupProbe")
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d); trap 'rm -rf "$work"; "$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; rm -rf "$WINEPREFIX"' EXIT

probe() { run_probe 120 "$probe_exe" "$@"; }
field() { sed -n "s/^$1=//p" <<<"$2"; }
host_path() { local p=${1#C:\\}; echo "$drive_c/${p//\\//}"; }
same() { cmp -s "$1" "$2"; }
others_shut_out() { [ "$(( 0$(stat -c %a "$1") & 7 ))" -eq 0 ]; }
equal() { [ "$1" = "$2" ] || { printf 'expected:\n%s\ngot:\n%s\n' "$1" "$2"; false; }; }

mkdir -p "$drive_c/hives"
probe hives 'C:\hives' VtrHiveA VtrHiveB || { echo "FAILED: test hives not made"; exit 1; }

out=$(probe backup)
folder_win=$(field FOLDER "$out")
folder=$(host_path "$folder_win")
check "no OrlidenBackup before the first backup" equal -1 "$(field COUNT_BEFORE "$out")"
check "the backup made OrlidenBackup and one dated folder" equal 1 "$(field COUNT_AFTER "$out")"
check "the backup saved both hives" equal 1 "$(field RESULT "$out")"
check "the folder is named d-m-yyyy_h-m" grep -Eq '\\OrlidenBackup\\[1-9][0-9]?-[1-9][0-9]?-[0-9]{4}_[0-9]{1,2}-[0-9]{1,2}$' <<<"$folder_win"
check "OrlidenBackup is shut to other users" others_shut_out "$drive_c/windows/OrlidenBackup"
check "the dated folder is shut to other users" others_shut_out "$folder"
for hive in VtrHiveA VtrHiveB; do
  check "$hive.bk holds the saved key" grep -q "\"marker\"=\"$hive\"" "$folder/$hive.bk"
done

# After the backup both hives change; B's copy leaves the folder, so B stays as it is.
cp "$folder/VtrHiveA.bk" "$work/A.bk"
for hive in VtrHiveA VtrHiveB; do echo changed >"$drive_c/hives/$hive.hive"; done
rm "$folder/VtrHiveB.bk"
touch "$drive_c/hives/other.txt"
probe schedule-delete 'C:\hives\other.txt'

out=$(probe restore "$folder_win")
check "the restore is registered" equal 1 "$(field RESULT "$out")"
nt_folder="\\??\\$folder_win"
check "the copy replaces the hive, then the spare copy takes the copy's name; nothing else added" \
  equal "PENDING=\\??\\C:\\hives\\other.txt
PENDING=
PENDING=$nt_folder\\VtrHiveA.bk
PENDING=!\\??\\C:\\hives\\VtrHiveA.hive
PENDING=$nt_folder\\VtrHiveA.bk.bak
PENDING=!$nt_folder\\VtrHiveA.bk" "$(probe pending)"
check "the spare copy is made at once" same "$work/A.bk" "$folder/VtrHiveA.bk.bak"

vtr_wine 120 wineboot -r >/dev/null 2>&1
check "after the restart the hive file is the backup" same "$work/A.bk" "$drive_c/hives/VtrHiveA.hive"
check "the backup folder still holds the copy" same "$work/A.bk" "$folder/VtrHiveA.bk"
check "no spare copy is left" [ ! -e "$folder/VtrHiveA.bk.bak" ]
check "a hive without a copy is untouched" equal changed "$(cat "$drive_c/hives/VtrHiveB.hive")"
check "the other program's deletion was carried out too" [ ! -e "$drive_c/hives/other.txt" ]
check "nothing is left pending" equal "" "$(probe pending)"

# A third hive's file cannot be the target of a move: A's registrations are taken back.
cp "$work/A.bk" "$folder/VtrHiveZ.bk"
probe list-unmovable VtrHiveZ
touch "$drive_c/hives/other.txt"
probe schedule-delete 'C:\hives\other.txt'
before=$(probe pending)
out=$(probe restore "$folder_win")
check "a restore with a failing registration fails" equal 0 "$(field RESULT "$out")"
check "the pending list is as it was" equal "$before" "$(probe pending)"
check "no spare copies are left" equal "" "$(cd "$folder" && ls *.bak 2>/dev/null)"

finish
