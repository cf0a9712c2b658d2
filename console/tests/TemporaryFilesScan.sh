#!/usr/bin/env bash
# The temporary file categories through the console driver, in a prefix of its
# own with the suite installed: files planted in the user's temporary folder,
# the Internet cache folder, the Windows Temp folder and a Mozilla profile's
# cache. "scan 20 21" reports them and leaves every one; "clean 20 21"
# removes what it reports.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix engine-temporary-files-scan
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
drive_c=$WINEPREFIX/drive_c
driver() { (cd "$app" && vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" "$@") | tr -d '\r'; }
# The folder the variable names, on the host.
host_folder() {
  local win; win=$(vtr_wine 60 cmd /c "echo %$1%" | tr -d '\r')
  win=${win#C:\\}
  printf '%s/%s' "$drive_c" "${win//\\//}"
}
temp=$(host_folder TEMP) appdata=$(host_folder APPDATA) windows=$(host_folder windir)
mozilla_cache=$appdata/Mozilla/Firefox/Profiles/vtr.default/cache
mkdir -p "$temp/vtrsub" "$windows/temp" "$mozilla_cache/0A"
planted=("$temp/VtrScanA.tmp" "$temp/vtrsub/vtrscanb.tmp" "$windows/temp/vtrscanc.tmp" "$mozilla_cache/0A/vtrentry")
for f in "${planted[@]}"; do echo x >"$f"; done
echo keep >"$appdata/Mozilla/Firefox/Profiles/vtr.default/prefs.js"
# Every file below the folders the categories walk, with its content.
listing() { find "$temp" "$windows/temp" "$appdata/Mozilla" -type f -printf '%p %s\n' 2>/dev/null | sort; }
has_line() { grep -qiF -- "$2" <<<"$1"; }
before=$(listing)

out=$(driver scan 20 21)
# category | the end of the finding's key
while IFS='|' read -r id end; do
  check "the scan reports $end" grep -qiE "^FOUND\s$id\s.*\\\\${end//\\/\\\\}\s" <<<"$out"
done <<'FINDINGS'
20|vtrscana.tmp
20|vtrsub\vtrscanb.tmp
20|temp\vtrscanc.tmp
21|vtr.default\cache\0A\vtrentry
21|vtr.default\cache\0A
FINDINGS
check "the scan leaves every file as it was" diff <(echo "$before") <(listing)

out=$(driver clean 20 21)
for f in "${planted[@]}"; do
  check "the clean removes $(basename "$f")" test ! -e "$f"
done
check "... each one reported" [ "$(grep -c -i $'^REMOVED\t2[01]\t.*vtr' <<<"$out")" -ge 4 ]
check "... and leaves the profile's other files" test -s "$appdata/Mozilla/Firefox/Profiles/vtr.default/prefs.js"
finish
