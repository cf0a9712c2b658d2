#!/usr/bin/env bash
# The system trace categories in a prefix of their own: first as Wine makes it
# (what they find is printed), then on traces planted where Windows keeps
# them: the recycle bins of two drives in the layout of Vista and later and of
# XP, files the shell deleted into the recycle bin, the clipboard, and the
# temporary folders, whose files the scan only reports and the clean removes.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix engine-system-traces
probe_exe=$(lay "$VTR_FILE_SystemTraceProbe")
drive_c=$WINEPREFIX/drive_c
probe() { run_probe 120 "$probe_exe" "$@"; }
found() { grep -qxF "FOUND	$2" <<<"$1"; }
not_found() { ! grep -qiF "FOUND	$2" <<<"$1"; }
exists() { [ -e "$1" ]; }
missing() { [ ! -e "$1" ]; }
sid=S-1-5-21-0-0-0-1000
user=$(basename "$(ls -d "$drive_c"/users/*/ | grep -v /Public/ | head -1)")

echo "== as Wine makes the prefix"
for id in 17 18 19 20; do
  echo "category $id:"; probe scan "$id" | grep '^FOUND' || echo "  (nothing)"
done

echo "== recycle bins of drives C: and D:, Vista layout"
mkdir -p "$WINEPREFIX/drive_d" "$drive_c/work"
ln -sfn ../drive_d "$WINEPREFIX/dosdevices/d:"
# Wine sees a drive added while its server runs only after a restart.
"$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"
vtr_warm_wineserver
bin_c=$drive_c/\$Recycle.Bin/$sid bin_d=$WINEPREFIX/drive_d/\$Recycle.Bin/$sid
mkdir -p "$bin_c" "$bin_d/\$Rd2"
echo x >"$bin_c/\$Rc1.txt"; echo x >"$bin_d/\$Rd1.txt"; echo x >"$bin_d/\$Rd2/inner.txt"
out=$(probe scan 17 cwd 'C:\work')
check "a file of C:'s bin is found" found "$out" "C:\\\$Recycle.Bin\\$sid\\\$Rc1.txt"
check "a file of D:'s bin is found" found "$out" "D:\\\$Recycle.Bin\\$sid\\\$Rd1.txt"
check "a folder of D:'s bin is found" found "$out" "D:\\\$Recycle.Bin\\$sid\\\$Rd2"
check "and its file" found "$out" "D:\\\$Recycle.Bin\\$sid\\\$Rd2\\inner.txt"
check "the sweep leaves the current folder alone" grep -qxF 'CWD	C:\work' <<<"$out"
mkdir -p "$drive_c/outside"; echo keep >"$drive_c/outside/kept.txt"
ln -s "$drive_c/outside" "$bin_c/folderlink"; ln -s "$drive_c/outside/kept.txt" "$bin_c/filelink.txt"
out=$(probe scan 17 clean)
check "nothing outside the bin goes through a link in it" exists "$drive_c/outside/kept.txt"
rm -f "$bin_c/folderlink" "$bin_c/filelink.txt"
check "each planted entry's removal answers 1" bash -c '! grep "^REMOVED" <<<"$1" | grep -v link | grep -qv "^REMOVED	1	"' _ "$out"
empty() { [ -z "$(ls -A "$1")" ]; }
check "C:'s bin is empty" empty "$bin_c"
check "D:'s bin is empty" empty "$bin_d"

echo "== files the shell deleted into the recycle bin"
# Wine's recycle bin is the XDG trash: put it where Windows keeps the user's bin.
echo x >"$drive_c/work/shell1.txt"
export XDG_DATA_HOME=$bin_c
out=$(probe trash 'C:\work\shell1.txt')
check "the shell deletes the file into the bin" grep -qx 'RESULT=0' <<<"$out"
check "the bin holds one item" grep -qx 'ITEMS=1' <<<"$(probe bin)"
out=$(probe scan 17 clean)
check "the deleted file is found" found "$out" "C:\\\$Recycle.Bin\\$sid\\Trash\\files\\shell1.txt"
check "and its index record" found "$out" "C:\\\$Recycle.Bin\\$sid\\Trash\\info\\shell1.txt.trashinfo"
check "after the clean the bin holds nothing" grep -qx 'ITEMS=0' <<<"$(probe bin)"
export XDG_DATA_HOME=$HOME/.local/share

echo "== XP layout"
"$VTR_ROOT/scripts/set-winver.sh" SystemTraceProbe.exe winxp64
storage='HKCU\Software\Microsoft\Protected Storage System Provider'
reg_run add "$storage\\S-1-5-21-7-7-7-1001" /f >/dev/null
reg_run add "$storage\\S-1-5-21-7-7-7-1002" /f >/dev/null
mkdir -p "$drive_c/RECYCLED" "$drive_c/RECYCLER/S-1-5-21-7-7-7-1001" "$drive_c/RECYCLER/S-1-5-21-7-7-7-1002" \
  "$WINEPREFIX/drive_d/RECYCLED"
echo x >"$drive_c/RECYCLED/Dc1.txt"; echo x >"$drive_c/RECYCLED/INFO2"
echo x >"$drive_c/RECYCLER/S-1-5-21-7-7-7-1001/Dc2.txt"; echo x >"$drive_c/RECYCLER/S-1-5-21-7-7-7-1002/Dc3.txt"
echo x >"$WINEPREFIX/drive_d/RECYCLED/Dd1.txt"; echo x >"$bin_c/\$Rvista.txt"
out=$(probe scan 17)
check "RECYCLED is walked" found "$out" 'C:\RECYCLED\Dc1.txt'
check "on every drive" found "$out" 'D:\RECYCLED\Dd1.txt'
check "its index file is not reported" not_found "$out" 'INFO2'
check "RECYCLER is walked for the first SID" found "$out" 'C:\RECYCLER\S-1-5-21-7-7-7-1001\Dc2.txt'
check "and for no other" not_found "$out" 'Dc3.txt'
check "the Vista bin is not walked" not_found "$out" 'Rvista'
probe clip 1 2048
check "a bitmap first ends the clipboard's measure before Vista" not_found "$(probe scan 18)" 'Clipboard'
"$VTR_ROOT/scripts/set-winver.sh" SystemTraceProbe.exe default
check "from Vista on the bitmap handle is passed over" grep -q '^FOUND	2\.[0-9][0-9] KB space is consumed by Clipboard\.$' <<<"$(probe scan 18)"
probe clip 0 2048
check "the clipboard's bytes are reported" found "$(probe scan 18 clean)" '2.00 KB space is consumed by Clipboard.'
check "the clean empties it" not_found "$(probe scan 18)" 'Clipboard'

echo "== temporary folders"
temp=$drive_c/users/$user/Temp cache=$drive_c/users/$user/AppData/Local/Microsoft/Windows/INetCache
wintemp=$drive_c/windows/temp
mkdir -p "$temp/sub" "$cache" "$wintemp" "$drive_c/keep"
for f in "$temp/A.tmp" "$temp/sub/b.tmp" "$cache/c.dat" "$wintemp/d.tmp" "$wintemp/busy.tmp" "$drive_c/keep/e.tmp"; do
  echo x >"$f"
done
files=("$temp/A.tmp" "$temp/sub/b.tmp" "$cache/c.dat" "$wintemp/d.tmp" "$wintemp/busy.tmp" "$drive_c/keep/e.tmp")
all_there() { local f; for f in "${files[@]}"; do [ -e "$f" ] || { echo "gone: $f"; return 1; }; done; }
lower_user=${user,,}
# path on drive C: | the finding's key
findings="$temp/A.tmp|c:\\users\\$lower_user\\temp\\a.tmp
$temp/sub/b.tmp|c:\\users\\$lower_user\\temp\\sub\\b.tmp
$cache/c.dat|c:\\users\\$lower_user\\appdata\\local\\microsoft\\windows\\inetcache\\c.dat
$wintemp/d.tmp|c:\\windows\\temp\\d.tmp"
out=$(probe scan 20 hold 'C:\windows\temp\busy.tmp')
while IFS='|' read -r path key; do
  check "the scan finds $key, in lower case" found "$out" "$key"
done <<<"$findings"
check "... and a file in use" found "$out" 'c:\windows\temp\busy.tmp'
check "the scan leaves every file" all_there
out=$(probe scan 20 hold 'C:\windows\temp\busy.tmp' clean)
while IFS='|' read -r path key; do
  check "the clean removes $key" bash -c 'grep -qxF "$1" <<<"$2" && [ ! -e "$3" ]' _ "REMOVED	1	$key" "$out" "$path"
done <<<"$findings"
check "the clean refuses the file in use" grep -qxF 'REMOVED	0	c:\windows\temp\busy.tmp' <<<"$out"
check "... which stays" exists "$wintemp/busy.tmp"
check "the folder stays" exists "$temp/sub"
check "nothing else is touched" exists "$drive_c/keep/e.tmp"
echo x >"$drive_c/rootfile.tmp"
out=$(probe scan 20 tmp 'C:\')
check "a temporary folder set to the drive's root is not walked" bash -c '[ -e "$1" ] && ! grep -qi rootfile <<<"$2"' _ \
  "$drive_c/rootfile.tmp" "$out"
finish
