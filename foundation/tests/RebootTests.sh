#!/usr/bin/env bash
# CEnumProcess::RebootSystem from a probe in a prefix of its own: each type of
# forced end of the session ends every process of the prefix, the probe and a
# sleeping bystander included; any other type only turns the shutdown
# privilege on. Wine carries out restart, shut-down and log-off alike: it ends
# the prefix's processes.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix foundation-reboot
probe=$(lay "$VTR_FILE_ProcessProbe")

equal() { [ "$1" = "$2" ] || { printf 'expected [%s], got [%s]\n' "$1" "$2"; false; }; }
lives_on() { ! ends_within "$@"; }

for type in 3 0 1 2; do
  vtr_wine 120 "$probe" sleep 60000 >"$WINEPREFIX/bystander.txt" 2>&1 &
  bystander=$!
  check "type $type: the bystander sleeps" eventually 30 grep -q '^ASLEEP=1' "$WINEPREFIX/bystander.txt"
  # A forced end is awaited; without it the probe answers at once.
  ends=ends; [ "$type" = 3 ] && ends=
  out=$(vtr_wine 120 "$probe" reboot "$type" $ends | tr -d '\r')
  check "type $type: the probe called RebootSystem" grep -q '^BEFORE=1' <<<"$out"
  if [ "$type" = 3 ]; then
    check "type 3: the probe lives on with the shutdown privilege on" grep -q '^SHUTDOWN_PRIVILEGE=1' <<<"$out"
    check "type 3: the bystander lives on" lives_on 3 "$bystander"
    "$WINESERVER" -k; wait "$bystander" 2>/dev/null
  else
    check "type $type: the probe itself was ended" equal "" "$(grep '^SHUTDOWN_PRIVILEGE' <<<"$out")"
    check "type $type: the bystander was ended" ends_within 15 "$bystander"
  fi
  "$WINESERVER" -w
done

finish
