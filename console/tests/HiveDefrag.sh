#!/usr/bin/env bash
# VeltrixScan analyze and defrag in a prefix of its own: two test hives, made
# and listed by the hive backup's probe and padded from the host, are
# measured, then defragmented; the prefix's restart (wineboot -r carries out
# PendingFileRenameOperations) puts each compacted copy in place of its hive
# file, which is then looked at from the host.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix engine-hive-defrag
# A fresh wineserver would carry out the pending list and forget the loaded
# test hives: keep one until the restart.
"$WINESERVER" -p
probe_exe=$(lay "$VTR_FILE_HiveBackupProbe")
driver_exe=$(lay "$VTR_FILE_VeltrixScan")
drive_c=$WINEPREFIX/drive_c
hives=$drive_c/hives
work=$(mktemp -d); trap 'rm -rf "$work"; "$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; rm -rf "$WINEPREFIX"' EXIT

probe() { run_probe 120 "$probe_exe" "$@"; }
driver() { vtr_wine 120 "$driver_exe" "$@" | tr -d '\r'; }
equal() { [ "$1" = "$2" ] || { printf 'expected:\n%s\ngot:\n%s\n' "$1" "$2"; false; }; }
copies() { (cd "$hives" && ls *.bk 2>/dev/null); }

mkdir -p "$hives"
probe hives 'C:\hives' VtrHiveA VtrHiveB || { echo "FAILED: test hives not made"; exit 1; }
# The hives are loaded: their files are not read again, and their copies
# (one value each) stay below 1 KB.
truncate -s 64K "$hives/VtrHiveA.hive"
truncate -s 32K "$hives/VtrHiveB.hive"
figures=$(printf 'HIVE\tVtrHiveA\t64\t0\nHIVE\tVtrHiveB\t32\t0\nRESULT\t96\t0\t100')

out=$(driver analyze); code=$?
check "analyze succeeds" equal 0 "$code"
check "analyze prints each hive and the sums" equal "$figures" "$out"
check "analyze leaves no copies next to the hives" equal "" "$(copies)"
check "analyze registers nothing" equal "" "$(probe pending)"

out=$(driver defrag); code=$?
check "defrag succeeds" equal 0 "$code"
check "defrag prints each hive and the sums" equal "$figures" "$out"
check "defrag registers one replacing move per hive and nothing else" \
  equal 'PENDING=\??\C:\hives\VtrHiveA.bk
PENDING=!\??\C:\hives\VtrHiveA.hive
PENDING=\??\C:\hives\VtrHiveB.bk
PENDING=!\??\C:\hives\VtrHiveB.hive' "$(probe pending)"
for hive in VtrHiveA VtrHiveB; do
  check "$hive.bk is the saved key" grep -q "\"marker\"=\"$hive\"" "$hives/$hive.bk"
  cp "$hives/$hive.bk" "$work/$hive.bk"
done

vtr_wine 120 wineboot -r >/dev/null 2>&1
for hive in VtrHiveA VtrHiveB; do
  check "after the restart $hive.hive is its compacted copy" cmp -s "$work/$hive.bk" "$hives/$hive.hive"
done
check "no copy is left" equal "" "$(copies)"
check "nothing is left pending" equal "" "$(probe pending)"

finish
