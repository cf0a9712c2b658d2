#!/usr/bin/env bash
# Pictures of the registry cleaner's recover and ignore list pages with rows,
# opened by the host stand-in: a recover list of a few entries beside the
# library, and the stand-in scanner answering the ignore list's request by a
# script. Writes build/screenshots/suite-regrecover-{9331,9332}-<dpi>.png
# (VTR_DPI=120 for 120 DPI, as scripts/capture.sh).
#   suite/modules/regrecover/tests/capture-pages.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
if [ -z "${VTR_IN_DISPLAY:-}" ]; then
  exec "$root/scripts/with-display.sh" --host "$0" "$@"
fi
source "$root/scripts/common.sh"
build=$VTR_BUILD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import sys
folder = sys.argv[1]
records = [
    ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Updater", "C:\\gone\\update.exe", "0", "1", "-"),
    ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", "C:\\gone\\lib.dll", "1", "2", "4", "-"),
    ("HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Classes\\.vtrx", "-", "-", "7", "-1", "C:\\tests\\SuiteHost\\Backup\\1.reg"),
    ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{01234567-89AB-CDEF-0123-456789ABCDEF}", "-", "-", "12", "-1",
     "C:\\tests\\SuiteHost\\Backup\\2.reg"),
    ("HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\VtrEmpty", "-", "-", "11", "-1", "C:\\tests\\SuiteHost\\Backup\\3.reg"),
    ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Helper", "C:\\old\\helper.exe", "0", "1", "-"),
]
open(folder + "/NewRecoverDB.db", "wb").write("\n".join("\n".join(r) for r in records).encode("utf-16-le"))
open(folder + "/ScannerStandIn.script.txt", "w").write(
    "2001 rc 2001 0 2 0 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run|Updater|C:\\gone\\update.exe|Startup Program\n"
    "2001 rc 2001 7 1 0 1 0 HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Classes\\.vtrx|||File Extension\n"
    "2001 rc 2001 11 1 1 1 0 HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\VtrEmpty|||Empty Registry Key\n"
    "2001 rc 2001 15 1 0 0 0 HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Microsoft\\Internet Explorer\\TypedURLs|url1|http://gone.invalid/|URL History\n"
    "2001 rc 2003 -1 0 0 0 0 |||\n")
PY
# The scanner must run from the library's own folder (the library talks only
# to a scanner of its product folder) before the page asks it: the folder is
# laid out here, the scanner started, then the host.
dest=$WINEPREFIX/drive_c/tests/SuiteHost
rm -rf "$dest"; mkdir -p "$dest/setting" "$WINEPREFIX/drive_c/shots" "$build/screenshots"
cp "$build/tests/standins/SuiteHost.exe" "$build/bin/ArdentisDLL.dll" "$build/bin/KelTQResourceDll.dll" \
  "$build/tests/standins/ScannerStandIn.exe" "$work/NewRecoverDB.db" "$work/ScannerStandIn.script.txt" "$dest/"
cp "$root"/suite/setting/*_Strings.ini "$dest/setting/"
if [ -n "${VTR_DPI:-}" ]; then
  for key in 'HKCU\Control Panel\Desktop' \
             'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    vtr_wine 60 reg add "$key" /v LogPixels /t REG_DWORD /d "$VTR_DPI" /f >/dev/null 2>&1
  done
fi
cd "$dest"
for page in 9331 9332; do
  # The scanner ends with the frame's exit request: one for each picture.
  vtr_wine 120 'C:\tests\SuiteHost\ScannerStandIn.exe' >/dev/null 2>&1 &
  scanner=$!
  sleep 3
  vtr_wine 120 'C:\tests\SuiteHost\SuiteHost.exe' 0 --page "$page" --end-after 7000 >/dev/null 2>&1 &
  host=$!
  "$root/scripts/wine-exec.sh" "$build/tests/tools/WindowShot.exe" Ardentis 'C:\shots\window.bmp' --close 3000 \
    >/dev/null 2>&1 && convert "$WINEPREFIX/drive_c/shots/window.bmp" \
      "$build/screenshots/suite-regrecover-$page-${VTR_DPI:-96}.png" &&
    echo "capture-pages.sh: wrote $build/screenshots/suite-regrecover-$page-${VTR_DPI:-96}.png"
  wait "$host" || true
  wait "$scanner" || true
  cd "$dest"
done
