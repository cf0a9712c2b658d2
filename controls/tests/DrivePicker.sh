#!/usr/bin/env bash
# The drive picker in a prefix of its own, with an Xvfb, given drives of more
# types than the fixed C:: a CD-ROM D:, a network drive E:, a removable F: and
# a RAM disk H:. With the main window's flags (0x1D) the CD-ROM is left out
# and the others appear in letter order; each type's bit lists that drive
# alone, 0 nothing; a letter with no drive behind it (G:) is never listed.
source "$(dirname "$0")/../../scripts/testlib.sh"
in_display "$@"
probe_exe=$(lay "$VTR_FILE_DrivePickerProbe")

for drive in d e f h; do
  mkdir -p "$WINEPREFIX/drive_$drive"
  ln -sfn "../drive_$drive" "$WINEPREFIX/dosdevices/$drive:"
done
# A letter whose link leads nowhere.
ln -sfn "$WINEPREFIX/no-such-folder" "$WINEPREFIX/dosdevices/g:"
reg_run add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f >/dev/null 2>&1
reg_run add 'HKLM\Software\Wine\Drives' /v e: /d network /f >/dev/null 2>&1
reg_run add 'HKLM\Software\Wine\Drives' /v f: /d floppy /f >/dev/null 2>&1
reg_run add 'HKLM\Software\Wine\Drives' /v h: /d ramdisk /f >/dev/null 2>&1
# Wine sees the drives and their types after a restart of its server.
"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"
vtr_warm_wineserver

letters() { run_probe 120 "$probe_exe" "$1" | awk -F'\t' '$1 == "ROW" { printf "%s", $2 }'; }
all=$(letters 1F)
echo "drives listed with 0x1F: $all"
check "flags 0x1D: C, E, F and H, without the CD-ROM" [ "$(letters 1D)" = CEFH ]
check "flags 0x02: the CD-ROM alone" [ "$(letters 02)" = D ]
check "flags 0x08: the network drive alone" [ "$(letters 08)" = E ]
check "flags 0x04: the removable drive alone" [ "$(letters 04)" = F ]
check "flags 0x10: the RAM disk alone" [ "$(letters 10)" = H ]
check "flags 0x01: the fixed drive alone" [ "$(letters 01)" = C ]
check "a letter whose folder is gone is left out" [ "$all" = CDEFH ]
check "flags 0: nothing" [ -z "$(letters 0)" ]
out=$(run_probe 120 "$probe_exe" 1F)
check "one column" grep -qx $'COLUMNS\t1' <<<"$out"
check "every row has the shell's name" [ -z "$(awk -F'\t' '$1 == "ROW" && $3 == ""' <<<"$out")" ]
finish
