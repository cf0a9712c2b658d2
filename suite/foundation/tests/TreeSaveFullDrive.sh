#!/usr/bin/env bash
# A history tree saved, and a run merged into it, on a full drive (a small
# tmpfs as drive V:): the save and the merge fail, the old file keeps its
# bytes and still loads, and no new file is left beside it; with room again
# a run merges into the old file, and the larger history is saved and loads.
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix suite-tree-full-drive

volume=$WINEPREFIX/drive_v
mkdir -p "$volume"
trap '"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; umount "$volume" 2>/dev/null || umount -l "$volume"; rm -rf "$WINEPREFIX"' EXIT
size_kb=$(( $(stat -c %s "$VTR_FILE_TreeSaveProbe") / 1024 + 4096 ))
mount -t tmpfs -o size=${size_kb}k veltrix-tree-test "$volume" || { echo "FAILED: tmpfs not mounted"; exit 1; }
ln -sfn "$volume" "$WINEPREFIX/dosdevices/v:"
mkdir -p "$volume/Suite/Data" "$volume/Suite/Log"
cp "$VTR_FILE_TreeSaveProbe" "$volume/Suite/"

probe() { (cd "$volume/Suite" && vtr_wine 120 'V:\Suite\TreeSaveProbe.exe' "$@") | tr -d '\r'; }
db='V:\Suite\Data\PrivacyGuard.DB'
probe save "$db" 100 >/dev/null
check "a first history is saved" [ -s "$volume/Suite/Data/PrivacyGuard.DB" ]
cp "$volume/Suite/Data/PrivacyGuard.DB" "$WINEPREFIX/before.DB"

dd if=/dev/zero of="$volume/filler" bs=64k 2>/dev/null
dd if=/dev/zero of="$volume/filler-tail" bs=1 2>/dev/null
probe save "$db" 20000 >/dev/null
status=$?
check "a save on the full drive fails (exit $status)" [ "$status" = 1 ]
check "the old file keeps its bytes" cmp -s "$WINEPREFIX/before.DB" "$volume/Suite/Data/PrivacyGuard.DB"
check "no new file is left beside it" [ ! -e "$volume/Suite/Data/PrivacyGuard.DB.new" ]
check "the old file still loads" [ "$(probe load "$db")" = "ITEMS 100" ]
probe merge "$db" 20000 >/dev/null
check "a merge on the full drive leaves the old file's bytes" cmp -s "$WINEPREFIX/before.DB" "$volume/Suite/Data/PrivacyGuard.DB"
check "and no new file beside it" [ ! -e "$volume/Suite/Data/PrivacyGuard.DB.new" ]
check "and the old file still loads" [ "$(probe load "$db")" = "ITEMS 100" ]

rm -f "$volume/filler" "$volume/filler-tail"
probe merge "$db" 300 >/dev/null
check "with room again a run merges into the old file" [ "$(probe load "$db")" = "ITEMS 400" ]
probe save "$db" 20000 >/dev/null
check "and the larger history is saved" [ "$(probe load "$db")" = "ITEMS 20000" ]
finish
