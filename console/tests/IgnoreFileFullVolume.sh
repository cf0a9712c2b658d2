#!/usr/bin/env bash
# An ignore file on a full volume: the suite runs from a small drive of its own
# (a tmpfs as drive V:) whose startup ignore file holds 301 entries; with the
# drive filled up, "ignore add" and "ignore remove" say NOT ADDED / NOT REMOVED
# (exit code 1) and the file keeps its bytes, with no new file left beside it;
# with room again, the next add is stored beside all 301.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix driver-ignore-full-volume

volume=$WINEPREFIX/drive_v
mkdir -p "$volume"
# Wine goes first, so that nothing holds the drive; then the drive, then the prefix.
trap '"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; umount "$volume" 2>/dev/null || umount -l "$volume"; rm -rf "$WINEPREFIX"' EXIT
# Room for the programs and 2 MB more.
size_kb=$(( $(du -sk "$VTR_BUILD/bin" | cut -f1) + 2048 ))
mount -t tmpfs -o size=${size_kb}k veltrix-ignore-test "$volume" || { echo "FAILED: tmpfs not mounted"; exit 1; }
ln -sfn "$volume" "$WINEPREFIX/dosdevices/v:"
app=$volume/Veltrix
mkdir -p "$app/IgnoreData" "$app/Log"
find "$VTR_BUILD/bin" -maxdepth 1 \( -name '*.exe' -o -name '*.dll' \) -exec cp {} "$app/" \;

# The archive of 301 startup entries, as the store writes it.
python3 - "$app/IgnoreData/RC0.DB" <<'PY'
import struct, sys
def text(s):
    units = s.encode('utf-16-le')
    return b'\xff\xfe\xff' + bytes([len(s)]) + units
out = bytearray(struct.pack('<H', 301))
for i in range(301):
    out += struct.pack('<H', i)
    out += struct.pack('<HHH', 0xFFFF, 1, 12) + b'CIgnoreEntry' if i == 0 else struct.pack('<H', 0x8001)
    out += text('HKEY_CURRENT_USER\\Software\\VeltrixFull\\%d' % i) + text('v%d' % i) + text('d%d' % i)
    out += bytes([0]) + struct.pack('<i', 0) + text('Startup Program') + bytes([0])
open(sys.argv[1], 'wb').write(out)
PY
cp "$app/IgnoreData/RC0.DB" "$WINEPREFIX/RC0.DB.before"

driver() { (cd "$app" && vtr_wine 120 'V:\Veltrix\VeltrixScan.exe' "$@") | tr -d '\r'; }
listed() { driver ignore list 0 | grep -c $'^IGNORED\t0\t'; }
check "the 301 entries are listed" [ "$(listed)" = 301 ]

# Fill the drive to its last byte.
dd if=/dev/zero of="$volume/filler" bs=64k 2>/dev/null
dd if=/dev/zero of="$volume/filler-tail" bs=1 2>/dev/null
add_out=$(driver ignore add 0 'HKEY_CURRENT_USER\Software\VeltrixFull\new' v d)
add_status=$?
remove_out=$(driver ignore remove 0 'HKEY_CURRENT_USER\Software\VeltrixFull\7' v7 d7)
remove_status=$?
check "a full drive: NOT ADDED" [ "$add_out" = "NOT ADDED" ]
check "a full drive: NOT REMOVED" [ "$remove_out" = "NOT REMOVED" ]
check "both exit with 1 (add $add_status, remove $remove_status)" [ "$add_status$remove_status" = 11 ]
check "the file keeps its bytes" cmp -s "$WINEPREFIX/RC0.DB.before" "$app/IgnoreData/RC0.DB"
check "no new file is left beside it" [ ! -e "$app/IgnoreData/RC0.DB.new" ]

rm -f "$volume/filler" "$volume/filler-tail"
check "with room again the entry is added" [ "$(driver ignore add 0 'HKEY_CURRENT_USER\Software\VeltrixFull\new' v d)" = ADDED ]
check "beside all 301" [ "$(listed)" = 302 ]
finish
