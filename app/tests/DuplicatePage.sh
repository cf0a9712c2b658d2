#!/usr/bin/env bash
# The main window's duplicate finder page seen from outside, in an Xvfb and a
# prefix of its own with the suite installed: the page opens with the exclude
# list of a planted ExcludeDB, Recover edits it, a dropped folder is searched
# (copies of listed extensions found in groups; an excluded folder, a
# protected folder and unlisted extensions left out), Select All, Clean moves
# the ticked copies into the Recycle Bin (this prefix's XDG trash), writes
# the report and lists what is left, the Reports page opens the report in
# the duplicate report window, Home brings back boost mode where a drop does
# nothing, and Stop ends a search early. Pictures of the page, empty and with
# results, at 96 and 120 DPI into build/screenshots/main-duplicates-*.png.
source "$(dirname "$0")/../../scripts/testlib.sh"
in_display "$@"
source "$VTR_ROOT/controls/tests/PictureChecks.sh"
export XDG_DATA_HOME=$WINEPREFIX/xdg-data
mkdir -p "$XDG_DATA_HOME"
# A floppy F:, a drive without a Recycle Bin; the drives are read at Wine's start.
mkdir -p "$WINEPREFIX/drive_f"
ln -sfn ../drive_f "$WINEPREFIX/dosdevices/f:"
reg_run add 'HKLM\Software\Wine\Drives' /v f: /d floppy /f >/dev/null 2>&1
"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"
vtr_warm_wineserver
source "$VTR_ROOT/app/tests/MainWindowDriving.sh"
source "$VTR_ROOT/app/tests/ScreenInputDriving.sh"
home_settings='HKLM\SOFTWARE\Veltrix\Home_Settings'
trash=$XDG_DATA_HOME/Trash

# answered <text>: the window shows that message; OK closes it.
answered() { eventually 60 box_is "$1" && ask answer ok >/dev/null && eventually 10 no_box; }
# The rows of a list: tick, then the texts of its columns from the second on.
rows_of() { ask lrows "$1" | grep '^ROW' | cut -f2-; }
results() { rows_of 1317; }
search_ended() { shown_are $'1\t0' 1281 1001; }
enabled_are() { local want=$1; shift; [ "$(ask enabled "$@")" = "$want" ]; }
ticks_are() { [ "$(results | cut -f1)" = "$1" ]; }
no_report_window() { [ "$(ask dupreport)" = NODUPREPORT ]; }
winpath() { sed -e "s|^$WINEPREFIX/drive_c/|C:\\\\|" -e 's|/|\\|g' <<< "$1"; }
md5of() { md5sum "$1" | cut -c1-32 | tr a-f A-F; }

# plant <folder>: two groups of copies of listed extensions, the same file
# in an excluded and in a protected folder, copies of an unlisted extension,
# and two files of one size with other bytes.
plant() {
  local t=$1
  rm -rf "$t"
  mkdir -p "$t/photos/2012" "$t/papers" "$t/excluded/inner" "$t/Microsoft Shared"
  head -c 70000 /dev/urandom > "$t/photos/beach.JPG"
  cp "$t/photos/beach.JPG" "$t/photos/2012/beach copy.jpg"
  cp "$t/photos/beach.JPG" "$t/papers/beach.jpeg"
  head -c 5000 /dev/urandom > "$t/papers/report.pdf"
  cp "$t/papers/report.pdf" "$t/papers/report (1).PDF"
  cp "$t/papers/report.pdf" "$t/excluded/inner/report.pdf"
  cp "$t/papers/report.pdf" "$t/Microsoft Shared/report.pdf"
  head -c 4000 /dev/urandom > "$t/tool.exe"
  cp "$t/tool.exe" "$t/tool2.exe"
  head -c 3000 /dev/urandom > "$t/photos/one.txt"
  head -c 3000 /dev/urandom > "$t/photos/other.txt"
}
# exclude_db <path>...: ExcludeDB with these folders, in this order.
exclude_db() {
  python3 - "$VTR_APP_DIR/ExcludeDB" "$@" <<'PY'
import sys
with open(sys.argv[1], 'wb') as f:
    for path in sys.argv[2:]:
        f.write(path.encode('utf-16-le').ljust(520, b'\0'))
PY
}

tree=$WINEPREFIX/drive_c/dupfind
show=$WINEPREFIX/drive_c/dupshow
excluded_win="$(winpath "$tree")\\excluded"
exclude_db 'C:\elsewhere\one' "$excluded_win" 'C:\elsewhere\two'

echo "== pictures of the page, empty and with results, at 96 and 120 DPI"
for dpi in 96 120; do
  set_dpi $dpi
  plant "$show"
  check "the window opens at $dpi DPI" start
  ask click 1011 >/dev/null
  check "Find Duplicate shows the choice view" eventually 30 shown_are $'1\t1\t1\t0\t0' 1318 1058 1168 1317 1281
  check "picture of the empty page at $dpi DPI" picture "main-duplicates-empty-$dpi"
  ask drop "$(winpath "$show")" >/dev/null
  check "the dropped folder is searched" eventually 120 search_ended
  check "picture of the results at $dpi DPI" picture "main-duplicates-results-$dpi"
  stop
done
set_dpi 96
for dpi in 96 120; do
  empty=$shots/main-duplicates-empty-$dpi.png results=$shots/main-duplicates-results-$dpi.png
  check "empty page at $dpi DPI: the title in near-black" inked "$empty" 300x18+190+90 9 8 8 20
  check "empty page at $dpi DPI: white beside the exclude list" near "$empty" 690,200 255 255 255
  check "results at $dpi DPI: the clean hint in red" inked "$results" 400x20+190+130 255 0 0 20
  check "results at $dpi DPI: the title in near-black" inked "$results" 300x18+190+90 9 8 8 20
done

echo "== the page opens with the exclude list; Recover edits it"
check "the window opens" start
check "the page is hidden in boost mode" [ "$(ask shown 1317 1318 1058 1168 1322)" = $'0\t0\t0\t0\t0' ]
ask click 1011 >/dev/null
check "the choice view: drives, excludes, folder, title; no results, Scan enabled, no Clean" \
  eventually 30 shown_are $'1\t1\t1\t1\t0\t1\t0' 1318 1058 1168 1322 1317 1000 1281
check "Scan is enabled" [ "$(ask enabled 1000)" = 1 ]
check "the title asks for a choice" text_is 1322 'Select Drive or Folder to Scan for Duplicate File'
check "the exclude list: newest folder on top" \
  [ "$(rows_of 1058)" = $'0\tC:\\elsewhere\\two\n0\t'"$excluded_win"$'\n0\tC:\\elsewhere\\one' ]
ask click 1000 >/dev/null
check "Scan with nothing chosen asks for a path" answered '||||Please Insert File Path First.'
ask click 1339 >/dev/null
check "Recover with nothing ticked asks for a choice" answered '||||Please select the option(s) to Recover.'
check "and ExcludeDB keeps three records" [ "$(stat -c %s "$VTR_APP_DIR/ExcludeDB")" = 1560 ]
ask lcheck 1058 0 1 >/dev/null
ask click 1339 >/dev/null
check "Recover of the ticked row says so" answered '||||Folder Recovered.'
check "ExcludeDB keeps the two others" [ "$(stat -c %s "$VTR_APP_DIR/ExcludeDB")" = 1040 ]
check "the list shows them" [ "$(rows_of 1058)" = $'0\t'"$excluded_win"$'\n0\tC:\\elsewhere\\one' ]

ask lcheck 1318 0 1 >/dev/null
check "a ticked drive takes the place of the folder" eventually 10 enabled_are $'0\t0' 1168 1319
ask lcheck 1318 0 0 >/dev/null
check "with no drive ticked the folder can be chosen again" eventually 10 enabled_are $'1\t1' 1168 1319

echo "== a dropped folder is searched: the copies in groups, excluded and protected folders left out"
plant "$tree"
ask drop "$excluded_win\\inner" >/dev/null
check "a folder inside an excluded one is not searched" answered '||||This path is excluded.'
check "the choice view stays" [ "$(ask shown 1318 1058 1000 1001 1317)" = $'1\t1\t1\t0\t0' ]
ask drop "$(winpath "$tree")" >/dev/null
check "the search ends on the results view" eventually 120 search_ended
check "the choice controls are hidden, the results shown" \
  [ "$(ask shown 1318 1058 1168 1317 1324 1332 1333)" = $'0\t0\t0\t1\t1\t1\t1' ]
check "Scan shows, disabled" [ "$(ask shown 1000)/$(ask enabled 1000)" = 1/0 ]
check "the title names the results" text_is 1322 'Duplicate File History'
check "the percentage ends at 100" text_is 1347 '100% '
check "five duplicates" text_is 1343 ': 5  '
check "four folders searched (not the excluded or the protected one)" text_is 1345 ': 4  '
check "nine files examined" text_is 1344 ': 9  '
rows=$(results); echo "$rows"
jpg=$(md5of "$tree/photos/beach.JPG") pdf=$(md5of "$tree/papers/report.pdf")
w() { winpath "$tree/$1"; }
check "the rows are the five copies" [ "$(cut -f3 <<< "$rows" | sort)" = "$(printf '%s\n' "$(w papers/beach.jpeg)" \
  "$(w 'papers/report (1).PDF')" "$(w papers/report.pdf)" "$(w 'photos/2012/beach copy.jpg')" "$(w photos/beach.JPG)" | sort)" ]
check "names, sizes and digests in their columns" [ "$(awk -F'\t' '{ print $2 "/" $4 "/" $6 }' <<< "$rows" | sort)" = "$(printf '%s\n' \
  "beach.jpeg/70000 bytes/$jpg" "report (1).PDF/5000 bytes/$pdf" "report.pdf/5000 bytes/$pdf" \
  "beach copy.jpg/70000 bytes/$jpg" "beach.JPG/70000 bytes/$jpg" | sort)" ]
check "sorted by digest" [ "$(cut -f6 <<< "$rows")" = "$(cut -f6 <<< "$rows" | sort -f)" ]
check "every copy ticked but the first of its group" \
  [ "$(awk -F'\t' '{ print ($6 == last ? "copy" : "first") "=" $1; last = $6 }' <<< "$rows" | sort | uniq -c | tr -s ' ')" = \
    "$(printf ' 3 copy=1\n 2 first=0')" ]
check "each row's creation date reads as a date" [ "$(cut -f5 <<< "$rows" | grep -cE '^[A-Z][a-z]+day, [A-Z][a-z]+ [0-9]{2}, [0-9]{4}$')" = 5 ]
ask click 1324 >/dev/null
check "Select All off unticks every copy" eventually 10 ticks_are "$(cut -f1 <<< "$rows" | tr 1 0)"
ask click 1324 >/dev/null
check "Select All on ticks the copies again" eventually 10 ticks_are "$(cut -f1 <<< "$rows")"

echo "== Clean: the ticked copies into the Recycle Bin, the report, the rescan"
# Keep the second JPG copy: untick it.
second_jpg=$(awk -F'\t' -v d="$jpg" '$6 == d { n++; if (n == 3) print NR - 1 }' <<< "$rows")
ask lcheck 1317 "$second_jpg" 0 >/dev/null
cleaned=$(results | awk -F'\t' '$1 == 1 { print $3 }')
kept_jpg=$(awk -F'\t' -v r="$second_jpg" 'NR - 1 == r { print $3 }' <<< "$rows")
echo "to clean: $cleaned"
check "two files ticked" [ "$(grep -c . <<< "$cleaned")" = 2 ]
trash_before=$(ls "$trash/files" 2>/dev/null | wc -l)
ask click 1281 >/dev/null
check "Clean says the files are deleted" answered '||||File deleted.'
all_gone=1; all_trashed=1
while IFS= read -r path; do
  unix=$WINEPREFIX/drive_c/${path#C:\\}; unix=${unix//\\//}
  [ ! -e "$unix" ] || all_gone=0
  grep -qF "$(basename "$unix" | sed 's/ /%20/g')" "$trash"/info/*.trashinfo 2>/dev/null || all_trashed=0
done <<< "$cleaned"
check "the ticked files are gone" [ "$all_gone" = 1 ]
check "and in the Recycle Bin" [ "$all_trashed" = 1 ]
check "the Recycle Bin holds two more files" [ "$(ls "$trash/files" | wc -l)" = $((trash_before + 2)) ]
report=$(reg_data "$home_settings" Dublicate_Fname)
echo "report: $report"
check "Dublicate_Fname names a file of the report folder" \
  grep -qE '^C:\\Program Files\\Kel Veltrix\\DuplicateFileScanReportDB\\[0-9]{2}-[0-9]{2}-[0-9]{4}_[0-9]{2}-[0-9]{2}-[0-9]{2}$' <<< "$report"
report_file=$VTR_APP_DIR/DuplicateFileScanReportDB/${report##*\\}
check "the report holds one record per cleaned file" [ "$(stat -c %s "$report_file")" = 2480 ]
after=$(results); echo "$after"
check "the rescan lists the JPG and its kept copy, unticked; the lone PDF is gone" \
  [ "$(cut -f1,3 <<< "$after" | sort)" = "$(printf '0\t%s\n' "$kept_jpg" "$(awk -F'\t' -v d="$jpg" '$6 == d { print $3; exit }' <<< "$rows")" | sort)" ]
ask click 1281 >/dev/null
check "Clean with nothing ticked asks for a choice" answered '||||Please select the option(s) to delete.'
check "and the rows stay listed" [ "$(results | wc -l)" = 2 ]

echo "== the Reports page opens the clean's report in the duplicate report window"
ask click 1263 >/dev/null
check "the Reports page lists the report" eventually 30 grep -qF "$report" <<< "$(ask rows)"
row=$(ask rows | grep '^ROW' | awk -F'\t' -v r="$report" '$3 == r { print NR - 1 }')
ask activate "$row" >/dev/null
check "the duplicate report window opens" eventually 30 ask dupreport
dup=$(ask dupreport); echo "$dup"
name=${report##*\\}
check "its caption is the clean's date and time" \
  [ "$(head -1 <<< "$dup" | cut -f2,3)" = "Date:${name:0:10} Time:${name:11:8}"$'\t2' ]
check "its rows are the cleaned files, in the order cleaned" \
  [ "$(grep '^DUPROW' <<< "$dup" | cut -f3)" = "$cleaned" ]
ask closedupreport >/dev/null
check "the report window closes" eventually 10 no_report_window

echo "== a copy on a drive without a Recycle Bin goes only when the question is answered yes"
floppy=$WINEPREFIX/drive_f/dups
mkdir -p "$floppy"
head -c 3000 /dev/urandom > "$floppy/a.txt"
cp "$floppy/a.txt" "$floppy/b.txt"
ask click 1011 >/dev/null
eventually 30 shown_are 1 1318
ask drop 'F:\dups' >/dev/null
check "the floppy's folder is searched" eventually 120 search_ended
check "two rows, the second ticked" [ "$(results | cut -f1 | tr -d '\n')" = 01 ]
ask click 1281 >/dev/null
check "Clean asks before deleting for good" eventually 60 box_has 'without a Recycle Bin'
ask answer cancel >/dev/null
check "No: the clean says what was not deleted" answered '||||1 file(s) could not be deleted.'
check "both files stay" [ -e "$floppy/a.txt" -a -e "$floppy/b.txt" ]
check "and both are listed again" [ "$(ask count 1317)" = 2 ]
report=$(reg_data "$home_settings" Dublicate_Fname)
check "the report records nothing" [ ! -s "$VTR_APP_DIR/DuplicateFileScanReportDB/${report##*\\}" ]
ask lcheck 1317 1 1 >/dev/null
gone_file=$(results | awk -F'\t' 'NR == 2 { print $3 }')
ask click 1281 >/dev/null
check "Clean asks again" eventually 60 box_has 'without a Recycle Bin'
ask answer ok >/dev/null
check "Yes: the file is deleted" answered '||||File deleted.'
check "the ticked file is gone, the other stays" [ ! -e "$floppy/${gone_file##*\\}" -a "$(ls "$floppy" | wc -l)" = 1 ]
check "nothing of the floppy went to the Recycle Bin" [ -z "$(grep -l drive_f "$trash"/info/*.trashinfo 2>/dev/null)" ]

echo "== Home brings back boost mode: a drop does nothing there"
press "$main" 1262
check "Home hides the page" eventually 10 shown_are $'0\t0\t0' 1317 1318 1322
plant "$tree"
ask drop "$(winpath "$tree")" >/dev/null
# The drop's handler logs that it ignores the drop as it returns: no search
# can start after that.
check "the drop is logged as ignored" eventually 30 grep -q 'REturn' "$VTR_APP_DIR/Log/VeltrixLog.Log"
check "a drop in boost mode starts no search" [ "$(ask shown 1317 1001 1343)" = $'0\t0\t0' ]

echo "== Stop ends a search early"
# Long enough to be stopped on any machine: 4000 folders, each with a copy of one file.
big=$WINEPREFIX/drive_c/dupbig copies=4000
rm -rf "$big"
python3 - "$big" "$copies" <<'PY'
import os, sys
content = os.urandom(2000)
for i in range(int(sys.argv[2])):
    os.makedirs(f"{sys.argv[1]}/d{i}")
    open(f"{sys.argv[1]}/d{i}/copy.txt", "wb").write(content)
PY
ask click 1011 >/dev/null
eventually 30 shown_are 1 1318
ask drop "$(winpath "$big")" >/dev/null
check "the search runs: Stop shows" eventually 30 shown_are $'1\t0' 1001 1000
ask click 1001 >/dev/null
check "Stop ends it" eventually 60 search_ended
stopped=$(ask count 1317)
echo "rows after Stop: $stopped, percentage: $(ask text 1347)"
check "fewer rows than copies" [ "$stopped" -lt "$copies" ]
check "the percentage stops short of 100" [ "$(ask text 1347)" != '100% ' ]
ask click 1011 >/dev/null
eventually 30 shown_are 1 1318
begin=$(date +%s%N)
ask drop "$(winpath "$big")" >/dev/null
check "the next search runs to its end" eventually 280 search_ended
echo "a whole search of $copies folders: $(( ($(date +%s%N) - begin) / 1000000 )) ms"
check "and finds every copy" [ "$(ask count 1317)" = "$copies" ]

echo "== closing the window during a search stops the search, then the window goes"
ask click 1011 >/dev/null
eventually 30 shown_are 1 1318
ask drop "$(winpath "$big")" >/dev/null
check "the search runs" eventually 30 shown_are $'1\t0' 1001 1000
ask close >/dev/null
check "closing asks first" eventually 30 box_is '||Do you want to abort the boosting?|Click on '"'OK'"' to continue...'
ask answer ok >/dev/null
check "the window goes once the search has stopped" eventually 60 gone "$started"
finish
