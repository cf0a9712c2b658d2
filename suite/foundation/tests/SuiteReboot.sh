#!/usr/bin/env bash
# The suite's CEnumProcess::RebootSystem from a probe in a prefix of its own:
# the forced restart ends every process of the prefix, the probe and a
# sleeping bystander included (Wine carries out a restart by ending the
# prefix's processes).
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix suite-reboot
probe=$(lay "$VTR_FILE_SuiteRebootProbe")

vtr_wine 120 "$probe" sleep 60000 >"$WINEPREFIX/bystander.txt" 2>&1 &
bystander=$!
check "the bystander sleeps" eventually 30 grep -q '^ASLEEP=1' "$WINEPREFIX/bystander.txt"
out=$(vtr_wine 120 "$probe" reboot | tr -d '\r')
check "the probe called RebootSystem" grep -q '^BEFORE=1' <<<"$out"
check "the probe itself was ended" bash -c "! grep -q '^AFTER=1' <<<\"\$1\"" _ "$out"
check "the bystander was ended" ends_within 15 "$bystander"

finish
