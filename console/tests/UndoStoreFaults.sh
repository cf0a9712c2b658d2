#!/usr/bin/env bash
# The undo store under faults, driven through VeltrixScan.exe in a prefix of
# this group's own (one CTest entry per group):
#   damaged     recover databases damaged in their lines
#   damaged_fields  ... in their fields and encoding, and databases that cannot be read
#   kill [step] the clean killed between the steps of a removal (after the
#               backup, the recover record, the index record, the removal)
#   fullvolume  the program folder on a drive that fills up during the clean
#   concurrent  two cleans of the same entries at once
#   crafted     records that name backups they were not made from
#   names       value names a record cannot carry
#   recoverkill recovers killed between their restores and their rewrite
#   recoverconcurrent  two recovers at once
# Each case starts from an empty undo store and planted entries, and ends with
# a recover: whatever was recoverable before the fault is put back, so the
# registry is as it was before the clean, and every failure was reported
# (FAILED lines, a non-zero exit code).
# With --through hivecomb the cleans run through the scan library Hivecomb.dll
# (HivecombDriver.exe, the console driver's clean over the library's exports)
# and the recovers through the console driver, which reads the same store.
#   UndoStoreFaults.sh [--through hivecomb] <group> [arguments of the group]
source "$(dirname "$0")/../../scripts/testlib.sh"
through=console
if [ "${1:-}" = --through ]; then through=$2; shift 2; fi
group=${1:?group}; shift
own_prefix "engine-undo-faults-$through-$group${1:+-$1}"
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
clean_program=VeltrixScan.exe
if [ "$through" = hivecomb ]; then
  cp "$VTR_BUILD/tests/probes/HivecombDriver.exe" "$app/"
  clean_program=HivecombDriver.exe
fi
app_win=$VTR_APP_DIR_WIN
drive_c=$WINEPREFIX/drive_c
categories=(0 2 11)

# driver <args...>: runs the installed driver; its output in $out, its exit
# code in $driver_status.
driver() {
  local program=VeltrixScan.exe
  [ "$1" != clean ] || program=$clean_program
  # run_probe's rule: once more only when Wine did not start it (no output
  # and a failure); the drivers print a line for everything they do. A run
  # told to stop at a step runs once.
  if [ -n "${VTR_TEST_STOP_AT:-}" ]; then
    out=$( (cd "$drive_c" && vtr_wine 300 "${app_win}$program" "$@") )
    driver_status=$?
    out=${out//$'\r'/}
  else
    out=$( (cd "$drive_c" && run_probe 300 "${app_win}$program" "$@") )
    driver_status=$?
  fi
}
same() { diff <(echo "$1") <(echo "$2") | head -20; [ "$1" = "$2" ]; }
has_line() { grep -qF -- "$2" <<<"$1"; }
lacks() { ! grep -F -- "$2" <<<"$1"; }
count_of() { grep -c -- "$2" <<<"$1"; }
reset_store() {
  rm -rf "$app"/NewRecoverDB.db* "$app/RecoverDB.db" "$app/Backup" "$app/NewBackupDB"
  mkdir -p "$app/Backup" "$app/NewBackupDB"
}
# utf16 <file>: standard input written as UTF-16LE without a mark.
utf16() { python3 -c 'import sys; open(sys.argv[1], "wb").write(sys.stdin.buffer.read().decode("utf-8").encode("utf-16-le"))' "$1"; }

# plant [runs] [dlls]: invalid startup values (text), shared DLL counts
# (numbers, kept in value files) and an empty key tree.
plant() {
  local runs=${1:-3} dlls=${2:-2} i
  {
    echo 'REGEDIT4'
    echo
    echo '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]'
    for ((i = 1; i <= runs; ++i)); do echo "\"VtrFault$i\"=\"C:\\\\missing\\\\fault$i.exe /quiet\""; done
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDlls]'
    for ((i = 1; i <= dlls; ++i)); do printf '"C:\\\\missing\\\\vtrfault%d.dll"=dword:%08x\n' "$i" "$i"; done
    echo
    echo '[HKEY_CURRENT_USER\Software\VtrFaultEmpty\Below\Deeper]'
    echo
  } | sed 's/$/\r/' >"$drive_c/plant.reg"
  vtr_wine 120 regedit /s 'C:\plant.reg'
}

# A record of a value removed before the fault, which recover must put back.
prior_record='HKEY_CURRENT_USER\Software\VtrFaultPrior
prior
C:\missing\prior.exe
0
1
-'
prior_value='"prior"="C:\\missing\\prior.exe"'

# case_damaged <what> <database> <prior record readable> <line of the record
# recover cannot read, "-" for none> [odd]
case_damaged() {
  local what=$1 db=$2 prior_readable=$3 unreadable_line=$4 odd_byte=${5:-}
  reset_store
  plant
  local before
  before=$(registry_snapshot)
  printf '%s' "$db" | utf16 "$app/NewRecoverDB.db"
  [ -z "$odd_byte" ] || printf 'A' >>"$app/NewRecoverDB.db"
  local damaged_sum
  damaged_sum=$(md5sum <"$app/NewRecoverDB.db")
  local out
  driver clean "${categories[@]}"
  check "$what: clean removed every entry" lacks "$out" $'FAILED\t'
  check "$what: clean said it set the database aside" has_line "$out" $'SETASIDE\t'
  local aside
  aside=$(compgen -G "$app/NewRecoverDB.db.damaged-*" | head -1)
  check "$what: the damaged database is kept as it was" [ "$(md5sum <"$aside")" = "$damaged_sum" ]
  driver recover
  check "$what: recover put back everything" lacks "$out" $'FAILED\t'
  if [ "$unreadable_line" = - ]; then
    check "$what: recover names no unreadable record" lacks "$out" $'UNREADABLE\t'
    check "$what: recover exits 0" [ "$driver_status" -eq 0 ]
  else
    check "$what: recover names the record it could not read" \
      has_line "$out" "UNREADABLE"$'\t'"$app_win$(basename "$aside")"$'\t'"$unreadable_line"
    check "$what: ... and only that one" [ "$(count_of "$out" $'^UNREADABLE\t')" -eq 1 ]
    check "$what: ... and exits 1" [ "$driver_status" -eq 1 ]
  fi
  local after
  after=$(registry_snapshot)
  if [ "$prior_readable" = 1 ]; then
    check "$what: the record from before the damage was recovered" has_line "$after" "$prior_value"
    reg_run delete 'HKCU\Software\VtrFaultPrior' /f >/dev/null
    after=$(registry_snapshot)
  else
    check "$what: the damaged database is still as it was" [ "$(md5sum <"$aside")" = "$damaged_sum" ]
  fi
  check "$what: the registry is as it was before the clean" same "$before" "$after"
  driver recover
  check "$what: a second recover has nothing left" lacks "$out" $'RECOVERED\t'
}

group_damaged() {
  local p=$prior_record nl=$'\n'
  case_damaged "an odd length" "$p" 1 - odd
  case_damaged "a cut record" "$p${nl}HKEY_CURRENT_USER\\SOFT" 1 7
  case_damaged "an empty line, then a record" "$nl$nl$p" 1 -
  case_damaged "a trailing separator" "$p$nl" 1 -
  case_damaged "a line too many" "$p${nl}extra" 1 7
  case_damaged "a line too few" "$(sed 3d <<<"$p")" 0 1
}

group_damaged_fields() {
  local p=$prior_record nl=$'\n'
  case_damaged "a type line that is not a number" "$(sed '5s/.*/C:\\missing\\b.exe \/x/' <<<"$p")" 0 1
  case_damaged "an overflowing type line" "$(sed '5s/.*/99999999999/' <<<"$p")" 0 1
  case_damaged "a category out of range" "$(sed '4s/.*/22/' <<<"$p")" 0 1
  case_damaged "a byte-order mark" $'\xef\xbb\xbf'"$p" 0 1
  case_damaged "a line inside the second record" "$p$nl$(sed '2a\
inserted' <<<"$p")" 1 7
  # Another encoding: the same record in UTF-8 bytes.
  reset_store
  plant
  local before out
  before=$(registry_snapshot)
  printf '%s' "$prior_record" >"$app/NewRecoverDB.db"
  driver clean "${categories[@]}"
  check "UTF-8: clean set the database aside" has_line "$out" $'SETASIDE\t'
  driver recover
  check "UTF-8: recover put back everything" lacks "$out" $'FAILED\t'
  check "UTF-8: recover names the record it could not read" grep -qE $'^UNREADABLE\t.*NewRecoverDB\\.db\\.damaged-[^\t]*\t1$' <<<"$out"
  check "UTF-8: ... and exits 1" [ "$driver_status" -eq 1 ]
  check "UTF-8: the registry is as it was" same "$before" "$(registry_snapshot)"

  # Records the strict reading refuses where no clean set them aside: a NUL
  # in the data in NewRecoverDB.db, six-line records under the old name.
  local name sum
  for name in NewRecoverDB.db RecoverDB.db; do
    reset_store
    if [ "$name" = NewRecoverDB.db ]; then
      printf '%s' "$prior_record" |
        python3 -c 'import sys; t = sys.stdin.read().split("\n"); t[2] += "\0tail"; sys.stdout.write("\n".join(t))' |
        utf16 "$app/$name"
    else
      printf '%s' "$prior_record" | utf16 "$app/$name"
    fi
    sum=$(md5sum <"$app/$name")
    driver recover
    check "$name: recover names the record it could not read" has_line "$out" "UNREADABLE"$'\t'"$app_win$name"$'\t'1
    check "$name: ... and exits 1" [ "$driver_status" -eq 1 ]
    check "$name: ... puts back nothing" lacks "$out" $'RECOVERED\t'
    check "$name: ... and keeps the file as it was" [ "$(md5sum <"$app/$name")" = "$sum" ]
  done

  # A database that cannot be read is reported, not taken for an empty one.
  reset_store
  mkdir "$app/NewRecoverDB.db"
  driver recover
  check "a folder in the database's place: reported" has_line "$out" $'UNREADABLE\t'
  check "a folder in the database's place: non-zero exit" [ "$driver_status" -ne 0 ]
  rmdir "$app/NewRecoverDB.db"
  truncate -s 1G "$app/NewRecoverDB.db"
  driver recover
  check "a database of 1 GiB: reported" has_line "$out" $'UNREADABLE\t'
  check "a database of 1 GiB: non-zero exit" [ "$driver_status" -ne 0 ]
  rm -f "$app/NewRecoverDB.db"
}

group_kill() {
  local step n out before steps=("$@")
  [ ${#steps[@]} -gt 0 ] || steps=(backup record index removed)
  for step in "${steps[@]}"; do
    for n in 1 4 6; do
      reset_store
      plant
      before=$(registry_snapshot)
      VTR_TEST_STOP_AT="$step:$n" driver clean "${categories[@]}"
      check "killed at $step of removal $n: the clean ended there" [ "$driver_status" -eq 86 ]
      driver recover
      check "killed at $step of removal $n: recover failed nowhere" lacks "$out" $'FAILED\t'
      check "killed at $step of removal $n: the registry is as it was" same "$before" "$(registry_snapshot)"
    done
  done
}

group_fullvolume() {
  # A drive of this run's own: the library's and the driver's runs of this
  # group may go at the same time.
  local mountpoint=$VTR_BUILD/wine/mounts/undo-faults-$$
  mkdir -p "$mountpoint"
  if ! mount -t tmpfs -o size=48m tmpfs "$mountpoint"; then
    check "a small drive can be mounted for the test (needs root)" false
    return
  fi
  trap 'umount "'"$mountpoint"'" 2>/dev/null; rmdir "'"$mountpoint"'" 2>/dev/null; "$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; rm -rf "$WINEPREFIX"' EXIT
  ln -sfn "$mountpoint" "$WINEPREFIX/dosdevices/d:"
  mkdir -p "$mountpoint/Veltrix/Backup" "$mountpoint/Veltrix/NewBackupDB" "$mountpoint/Veltrix/Log" \
           "$mountpoint/Veltrix/IgnoreData" "$mountpoint/Veltrix/setting"
  cp "$app/VeltrixScan.exe" "$app/Calderin.dll" "$mountpoint/Veltrix/"
  local small_app=$mountpoint/Veltrix small_driver='D:\Veltrix\VeltrixScan.exe'
  local run out before free
  for free in 8192 16384 40960; do
    rm -f "$small_app"/NewRecoverDB.db* "$small_app"/Backup/* "$small_app"/NewBackupDB/* "$mountpoint/filler"
    plant 30 20
    before=$(registry_snapshot)
    # Fill the drive, then give back a little: the clean runs out of room.
    dd if=/dev/zero of="$mountpoint/filler" bs=4096 status=none 2>/dev/null
    truncate -s "-$free" "$mountpoint/filler"
    out=$( (cd "$drive_c" && vtr_wine 300 "$small_driver" clean "${categories[@]}") | tr -d '\r'); run=$?
    check "$free bytes free: the clean ran out of room and said so" has_line "$out" $'FAILED\t'
    check "$free bytes free: a non-zero exit" [ "$run" -ne 0 ]
    check "$free bytes free: some entries were removed" has_line "$out" $'REMOVED\t'
    python3 - "$small_app/NewRecoverDB.db" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
assert len(data) % 2 == 0, "odd length"
lines = data.decode("utf-16-le").split("\n") if data else []
assert len(lines) % 6 == 0, "a cut record: %d lines" % len(lines)
PY
    check "$free bytes free: the database holds whole records only" [ $? -eq 0 ]
    rm -f "$mountpoint/filler"
    out=$( (cd "$drive_c" && vtr_wine 300 "$small_driver" recover) | tr -d '\r'); run=$?
    check "$free bytes free: recover put back everything" [ "$run" -eq 0 ]
    check "$free bytes free: the registry is as it was" same "$before" "$(registry_snapshot)"
  done
  rm -f "$WINEPREFIX/dosdevices/d:"
}

# plant_tree: a tree of 300 keys with no value, one finding of the empty-key
# category.
plant_tree() {
  python3 - >"$drive_c/tree.reg" <<'PY'
print("REGEDIT4\r\n\r")
for i in range(300):
    print("[HKEY_CURRENT_USER\\Software\\VtrFaultTree\\K%d\\Leaf]\r\n\r" % i)
PY
  vtr_wine 120 regedit /s 'C:\tree.reg'
}

# twice_at_once <args...>: two drivers with the same arguments at once; their
# outputs in $first and $second.
twice_at_once() {
  (cd "$drive_c" && vtr_wine 300 "${app_win}VeltrixScan.exe" "$@" >"$drive_c/first.out") &
  local first_pid=$!
  (cd "$drive_c" && vtr_wine 300 "${app_win}VeltrixScan.exe" "$@" >"$drive_c/second.out") &
  wait "$first_pid" $!
  first=$(tr -d '\r' <"$drive_c/first.out") second=$(tr -d '\r' <"$drive_c/second.out")
}

group_concurrent() {
  local before first second
  reset_store
  plant 40 30
  plant_tree
  before=$(registry_snapshot)
  twice_at_once clean "${categories[@]}"
  check "two cleans at once: neither failed" lacks "$first$second" $'FAILED\t'
  python3 - "$app/NewRecoverDB.db" "$app/Backup" <<'PY'
import os, sys
lines = open(sys.argv[1], "rb").read().decode("utf-16-le").split("\n")
records = [tuple(lines[i:i + 6]) for i in range(0, len(lines), 6)]
entries = [(r[0].lower(), r[1]) for r in records]
assert len(entries) == len(set(entries)), "an entry was recorded twice"
for r in records:
    # The backup line: the backup's path, then "|sha256:" and its digest.
    backup = r[5].split("|sha256:")[0]
    if backup != "-":
        assert os.path.exists(os.path.join(sys.argv[2], backup.split("\\")[-1])), "backup gone: " + r[5]
PY
  check "two cleans at once: each entry recorded once, every backup there" [ $? -eq 0 ]
  local out
  driver recover
  check "two cleans at once: recover failed nowhere" lacks "$out" $'FAILED\t'
  check "two cleans at once: the registry is as it was" same "$before" "$(registry_snapshot)"
}

group_crafted() {
  reset_store
  cat >"$drive_c/crafted.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\VtrCrafted]
"kept"="precious"
"other"="value"

[HKEY_CURRENT_USER\Software\VtrFaultEmpty\Below\Deeper]
REG
  vtr_wine 60 regedit /s 'C:\crafted.reg'
  local out
  driver clean 11
  local backup
  backup=$(compgen -G "$app/Backup/*VtrFaultEmpty*.dat" | head -1)
  check "an empty key was removed with a backup" [ -n "$backup" ]
  rm -f "$app"/NewRecoverDB.db*
  local users_docs=$drive_c/users/crafted
  mkdir -p "$users_docs"
  printf 'mine' >"$users_docs/mine.txt"
  local backup_win="${app_win}Backup\\$(basename "$backup")"
  local before
  before=$(registry_snapshot)
  printf '%s' "HKEY_CURRENT_USER\\Software\\VtrCrafted
-
-
13
0
$backup_win
C:\\users\\crafted\\elsewhere.txt
v
d
20
0
C:\\users\\crafted\\mine.txt
HKEY_CURRENT_USER\\Software\\VtrCrafted
kept
x
0
1
${app_win}Backup\\..\\VeltrixScan.exe" | utf16 "$app/NewRecoverDB.db"
  driver recover
  check "crafted records: recover reports them failed" [ "$(count_of "$out" $'^FAILED\t')" -eq 3 ]
  check "crafted records: a non-zero exit" [ "$driver_status" -ne 0 ]
  check "crafted records: the registry is unchanged" same "$before" "$(registry_snapshot)"
  check "crafted records: the document stays where it is" [ "$(cat "$users_docs/mine.txt")" = mine ]
  check "crafted records: nothing was copied elsewhere" [ ! -e "$users_docs/elsewhere.txt" ]
  check "crafted records: the other key's backup stays" [ -e "$backup" ]
  check "crafted records: the program stays" [ -e "$app/VeltrixScan.exe" ]
}

group_names() {
  reset_store
  cat >"$drive_c/names.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]
"-"="C:\\missing\\dash.exe"
"(Default)"="C:\\missing\\literal.exe"
@="C:\\missing\\unnamed.exe"
"VtrPlain"="C:\\missing\\plain.exe"
REG
  vtr_wine 60 regedit /s 'C:\names.reg'
  local before out
  before=$(registry_snapshot)
  driver clean 0
  check "names: the value named - is refused" has_line "$out" $'FAILED\t0\tHKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\t-\t'
  check "names: (Default) naming two values is refused" has_line "$out" $'FAILED\t0\tHKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\t(Default)\t'
  check "names: a plain value is removed" has_line "$out" $'REMOVED\t0\tHKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\tVtrPlain'
  check "names: a non-zero exit" [ "$driver_status" -ne 0 ]
  local cleaned
  cleaned=$(registry_snapshot)
  check "names: the refused values are still there" has_line "$cleaned" '"-"="C:\\missing\\dash.exe"'
  check "names: the unnamed value is still there" has_line "$cleaned" '@="C:\\missing\\unnamed.exe"'
  driver recover
  check "names: recover put back the plain value" [ "$driver_status" -eq 0 ]
  check "names: the registry is as it was" same "$before" "$(registry_snapshot)"
}

# record_count: the records of NewRecoverDB.db.
record_count() {
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read().decode("utf-16-le"); print((d.count("\n") + 1) // 6 if d else 0)' \
    "$app/NewRecoverDB.db"
}

# A recover that ends between its restores and its rewrite leaves records
# whose backups it spent: the next recover counts their entries as back.
group_recoverkill() {
  local n out before records
  for n in 1 4 all; do
    reset_store
    plant
    before=$(registry_snapshot)
    driver clean "${categories[@]}"
    records=$(record_count)
    check "recover killed after $n restores: the clean left records of keys, value files and texts" \
      [ "$records" -ge 6 ]
    if [ "$n" = all ]; then
      # Every entry put back, the rewrite lost: the database as it was before.
      cp "$app/NewRecoverDB.db" "$drive_c/kept.db"
      driver recover
      cp "$drive_c/kept.db" "$app/NewRecoverDB.db"
    else
      VTR_TEST_STOP_AT="recovered:$n" driver recover
      check "recover killed after $n restores: it ended there" [ "$driver_status" -eq 86 ]
    fi
    driver recover
    check "recover killed after $n restores: the next recover failed nowhere" lacks "$out" $'FAILED\t'
    check "recover killed after $n restores: ... put back or found back every record" \
      [ "$(count_of "$out" $'^RECOVERED\t')" -eq "$records" ]
    check "recover killed after $n restores: ... and exits 0" [ "$driver_status" -eq 0 ]
    check "recover killed after $n restores: the registry is as it was" same "$before" "$(registry_snapshot)"
    driver recover
    check "recover killed after $n restores: a third recover has nothing left" same $'RESULT\t0\t0' "$out"
  done
}

# Two recovers at once: one waits for the other, and reads what it left.
group_recoverconcurrent() {
  local before records first second
  reset_store
  plant 40 30
  plant_tree
  before=$(registry_snapshot)
  local out
  driver clean "${categories[@]}"
  records=$(record_count)
  check "two recovers at once: the clean left records" [ "$records" -ge 70 ]
  twice_at_once recover
  check "two recovers at once: neither failed" lacks "$first"$'\n'"$second" $'FAILED\t'
  check "two recovers at once: every record put back once" \
    [ "$(count_of "$first"$'\n'"$second" $'^RECOVERED\t')" -eq "$records" ]
  local nothing=$'RESULT\t0\t0'
  check "two recovers at once: the one that waited found nothing left" \
    eval '[ "$first" = "$nothing" ] || [ "$second" = "$nothing" ]'
  check "two recovers at once: the registry is as it was" same "$before" "$(registry_snapshot)"
  driver recover
  check "two recovers at once: a third has nothing left" same "$nothing" "$out"
}

"group_$group" "$@"
finish
