#!/usr/bin/env bash
# The duplicate finder on a tree nobody here wrote: a copy of the host's
# /usr/share/doc (many identical licence files) with planted copies of listed
# and unlisted extensions, a protected folder, an excluded folder and a folder
# link that leads back up the tree. The groups found must be exactly the
# byte-identical groups that fdupes finds among the same files of the listed
# extensions outside the excluded and protected folders. The clean then moves
# the ticked copies into the Recycle Bin (this prefix's XDG trash) and writes
# one report record for each. A drive without a Recycle Bin (a floppy F:)
# loses a file only when the question is answered yes. The report window
# (under Xvfb) shows the cleaned rows in the order cleaned.
source "$(dirname "$0")/../../../scripts/testlib.sh"
in_display "$@"
own_prefix duplicates_real_tree
export XDG_DATA_HOME=$WINEPREFIX/xdg-data
mkdir -p "$XDG_DATA_HOME"
probe_exe=$(lay "$VTR_FILE_DuplicateFinderProbe")
report_exe=$(lay "$VTR_FILE_DuplicateReportProbe")

mkdir -p "$WINEPREFIX/drive_f"
ln -sfn ../drive_f "$WINEPREFIX/dosdevices/f:"
reg_run add 'HKLM\Software\Wine\Drives' /v f: /d floppy /f >/dev/null 2>&1
"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"
vtr_warm_wineserver

tree=$WINEPREFIX/drive_c/doccopy
mkdir -p "$tree"
cp -r /usr/share/doc "$tree/doc"
find "$tree" -type l -delete
chmod -R u+rwX "$tree"
planted=$tree/planted
mkdir -p "$planted/photos/2012" "$planted/papers" "$planted/Microsoft Shared" "$tree/excluded/inner"
head -c 70000 /dev/urandom >"$planted/photos/beach.JPG"
cp "$planted/photos/beach.JPG" "$planted/photos/2012/beach copy.jpg"
cp "$planted/photos/beach.JPG" "$planted/papers/beach.Jpeg.jpg"
head -c 5000 /dev/urandom >"$planted/papers/report.pdf"
cp "$planted/papers/report.pdf" "$planted/papers/report (1).PDF"
cp "$planted/papers/report.pdf" "$planted/Microsoft Shared/report.pdf"  # protected
cp "$planted/papers/report.pdf" "$tree/excluded/inner/report.pdf"        # excluded
head -c 4000 /dev/urandom >"$planted/tool.exe"
cp "$planted/tool.exe" "$planted/tool2.exe"                               # not listed
head -c 4000 /dev/urandom >"$planted/same-size-a.txt"
head -c 4000 /dev/urandom >"$planted/same-size-b.txt"                     # same size, other bytes
ln -s .. "$planted/photos/2012/back-up"                                   # a loop
echo "tree: $(find "$tree" -type f | wc -l) files"

winpath() { sed -e "s|^$WINEPREFIX/drive_c/|C:\\\\|" -e 's|/|\\|g'; }
# The groups as sorted lines of sorted paths joined by " | ".
expected_groups() {
  fdupes -q -r "$tree" | python3 -c '
import sys
listed = set(".ai;.eps;.pcx;.psd;.tiff;.wpg;.bmp;.gif;.jpg;.jpeg;.wmp;.png;.cdr;.tif;.avi;.rm;.vob;.mov;.qt;.mpeg;.mpg;.mpe;.mpa;.dat;.wmv;.wma;.mp4;.mp3;.txt;.asci;.xml;.pdf;.doc;.rtf;.wri;.sam;.dox;.xls;.ppt;.docx;.xlsx;.pptx;.wk3;.vsd;.vsdx;.wg;.123;.wpd;.eml;.htm;.html".split(";"))
excluded, root = sys.argv[1], sys.argv[2]
def kept(path):
    folder = path.rsplit("/", 1)[0].lower()
    dot = path.rfind(".")
    return (dot >= 0 and path[dot:].lower() in listed and not path.startswith(excluded + "/")
            and "microsoft" not in folder and "orliden" not in folder)
groups, group = [], []
for line in sys.stdin.read().split("\n") + [""]:
    if line:
        group.append(line)
        continue
    group = sorted(p for p in group if kept(p))
    if len(group) > 1:
        groups.append(" | ".join(group))
    group = []
print("\n".join(sorted(groups)))
' "$tree/excluded" "$tree" | winpath_groups
}
winpath_groups() { sed -e "s|$WINEPREFIX/drive_c/|C:\\\\|g" -e 's|/|\\|g'; }
found_groups() {
  awk -F'\t' -v tag="$1" '$1 == tag { print $2 "\t" $5 }' | python3 -c '
import sys, collections
groups = collections.defaultdict(list)
for line in sys.stdin.read().splitlines():
    group, path = line.split("\t", 1)
    groups[group].append(path)
print("\n".join(sorted(" | ".join(sorted(g)) for g in groups.values())))'
}

out=$(run_probe 280 "$probe_exe" search 'C:\doccopy' 'C:\doccopy\excluded'); status=$?
check "the search ends, also through the folder link" [ "$status" -eq 0 ]
grep -E '^(OUTCOME|COUNTS)' <<<"$out"
expected=$(expected_groups)
found=$(found_groups ROW <<<"$out")
echo "groups: $(grep -c . <<<"$expected") by fdupes, $(grep -c . <<<"$found") found"
check "the groups are exactly fdupes' byte-identical groups of the listed extensions" [ "$expected" = "$found" ]
[ "$expected" = "$found" ] || diff <(echo "$expected") <(echo "$found") | head -20
check "the planted pictures are one group" grep -qF 'C:\doccopy\planted\papers\beach.Jpeg.jpg | C:\doccopy\planted\photos\2012\beach copy.jpg | C:\doccopy\planted\photos\beach.JPG' <<<"$found"
check "nothing of the protected or excluded folder or of the unlisted extension" \
  bash -c '! grep -qiE "Microsoft Shared|excluded|tool2?\.exe|same-size|back-up" <<<"$1"' _ "$found"
check "copies among the tree's own files are found" grep -qF 'C:\doccopy\doc\' <<<"$found"
groups=$(grep -c . <<<"$found")
unticked=$(awk -F'\t' '$1 == "ROW" && $3 == 0' <<<"$out" | wc -l)
check "one copy of each group stays unticked" [ "$unticked" -eq "$groups" ]

out=$(run_probe 280 "$probe_exe" clean no 'C:\doccopy' 'C:\doccopy\excluded')
ticked=$(awk -F'\t' '$1 == "ROW" && $3 == 1 { print $5 }' <<<"$out")
cleaned=$(awk -F'\t' '$1 == "CLEANED" { print $2 }' <<<"$out")
report=$(awk -F'\t' '$1 == "REPORT" { print $2 }' <<<"$out" | sed -e 's|^C:\\|'"$WINEPREFIX"'/drive_c/|' -e 's|\\|/|g')
echo "cleaned $(grep -c . <<<"$cleaned") of $(grep -c . <<<"$ticked") ticked"
check "every ticked copy was cleaned" [ "$(sort <<<"$cleaned")" = "$(sort <<<"$ticked")" ]
check "no file stayed" bash -c '! grep -q "^NOTCLEANED" <<<"$1"' _ "$out"
gone=1; trashed=1
while IFS= read -r path; do
  unix=$WINEPREFIX/drive_c/$(sed -e 's|^C:\\||' -e 's|\\|/|g' <<<"$path")
  [ -e "$unix" ] && gone=0
  grep -qxF "Path=$unix" "$XDG_DATA_HOME"/Trash/info/*.trashinfo 2>/dev/null || grep -qF "$(basename "$unix" | sed 's/ /%20/g')" "$XDG_DATA_HOME"/Trash/info/*.trashinfo || trashed=0
done <<<"$cleaned"
check "the cleaned files are gone from the tree" [ "$gone" -eq 1 ]
check "the cleaned files are in the Recycle Bin" [ "$trashed" -eq 1 ]
check "the Recycle Bin holds as many files as were cleaned" [ "$(ls "$XDG_DATA_HOME/Trash/files" | wc -l)" -eq "$(grep -c . <<<"$cleaned")" ]
check "the report holds one 1240-byte record per cleaned file" [ "$(stat -c %s "$report")" -eq $((1240 * $(grep -c . <<<"$cleaned"))) ]
check "the search after the clean finds no copies left" bash -c '! grep -q "^LEFT" <<<"$1"' _ "$out"
report_win=$(awk -F'\t' '$1 == "REPORT" { print $2 }' <<<"$out")
shown=$(run_probe 120 "$report_exe" "$report_win" --dump)
check "the report window shows" grep -qx SHOWN <<<"$shown"
check "the report window has its five columns" grep -qx $'COLUMNS\t5' <<<"$shown"
check "the report window lists the cleaned files in the order cleaned" \
  [ "$(awk -F'\t' '$1 == "ROW" { print $3 }' <<<"$shown")" = "$cleaned" ]
# Every ROW with a name, a date ending in its year and a size in bytes.
rows_complete() {
  [ -z "$(awk -F'\t' '$1 == "ROW" && ($2 == "" || $4 !~ /, 20[0-9][0-9]$/ || $5 !~ / bytes$/)' <<<"$1")" ]
}
check "each row has its name, date and size" rows_complete "$shown"
check "one copy of each group is still there" [ -f "$planted/photos/beach.JPG" -o -f "$planted/photos/2012/beach copy.jpg" -o -f "$planted/papers/beach.Jpeg.jpg" ]

# A drive without a Recycle Bin.
printf 'floppy copy' >"$WINEPREFIX/drive_f/a.txt"
printf 'floppy copy' >"$WINEPREFIX/drive_f/b.txt"
trash_before=$(ls "$XDG_DATA_HOME/Trash/files" | wc -l)
out=$(run_probe 120 "$probe_exe" clean no 'F:')
check "no: the question was asked" grep -q $'^ASKED\tF:\\\\' <<<"$out"
check "no: both files stay" [ -f "$WINEPREFIX/drive_f/a.txt" -a -f "$WINEPREFIX/drive_f/b.txt" ]
check "no: nothing is reported as cleaned" bash -c '! grep -q "^CLEANED" <<<"$1" && grep -q "^NOTCLEANED" <<<"$1"' _ "$out"
out=$(run_probe 120 "$probe_exe" clean yes 'F:')
check "yes: one copy is deleted, the other stays" [ "$(ls "$WINEPREFIX/drive_f" | wc -l)" -eq 1 ]
check "yes: it is reported as cleaned" grep -q $'^CLEANED\tF:\\\\' <<<"$out"
report=$(awk -F'\t' '$1 == "REPORT" { print $2 }' <<<"$out" | sed -e 's|^C:\\|'"$WINEPREFIX"'/drive_c/|' -e 's|\\|/|g')
check "yes: its record is in the report" [ "$(stat -c %s "$report" 2>/dev/null)" = 1240 ]
check "yes: the Recycle Bin did not change" [ "$(ls "$XDG_DATA_HOME/Trash/files" | wc -l)" -eq "$trash_before" ]
finish
