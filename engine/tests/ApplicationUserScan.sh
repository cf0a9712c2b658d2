#!/usr/bin/env bash
# The application and user categories in a prefix of their own, with the
# suite installed: on the prefix as Wine makes it they report exactly the known
# invalid entries of theirs that this prefix holds (KnownInvalidEntries.sh:
# DirectMusic's GMFilePath, when the General MIDI sound set it names is
# missing); and the MRU category lists the open/save dialog lists of
# OpenSavePidlMRU when the driver runs as Windows Vista, those of OpenSaveMRU
# as Windows 7 and as Windows XP x64.
source "$(dirname "$0")/../../scripts/testlib.sh"
source "$(dirname "$0")/KnownInvalidEntries.sh"
own_prefix engine-application-user-scan
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
scan() { (cd "$app" && vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan "$@") | tr -d '\r'; }
# The reported rows that are not child rows: id, key, value, data.
found() { awk -F'\t' '$1 == "FOUND" && $6 == "0" { print $2 "\t" $3 "\t" $4 "\t" $5 }' <<<"$1"; }
same() { diff <(echo "$1") <(echo "$2"); }

out=$(scan 4 6 8 10 13)
check "the scan ran every category" grep -q $'^RESULT\t1$' <<<"$out"
check "the scan reports exactly the known invalid entries this prefix holds" same \
  "$(known_invalid_entries 4 6 8 10 13)" "$(found "$out" | sort)"

dialogs='Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32'
reg_run add "HKCU\\$dialogs\\OpenSavePidlMRU\\txt" /v MRUListEx /t REG_BINARY /d 00000000 /f >/dev/null
reg_run add "HKCU\\$dialogs\\OpenSaveMRU\\txt" /v a /d 'C:\a.txt' /f >/dev/null
pidl=$'10\tHKEY_CURRENT_USER\\'"$dialogs"$'\\OpenSavePidlMRU\\txt\t\t'
plain=$'10\tHKEY_CURRENT_USER\\'"$dialogs"$'\\OpenSaveMRU\\txt\t\t'
"$VTR_ROOT/scripts/set-winver.sh" VeltrixScan.exe vista
check "as Windows Vista the scan lists OpenSavePidlMRU's subkeys alone" same "$pidl" "$(found "$(scan 10)")"
"$VTR_ROOT/scripts/set-winver.sh" VeltrixScan.exe winxp64
check "as Windows XP x64 the scan lists OpenSaveMRU's subkeys alone" same "$plain" "$(found "$(scan 10)")"
"$VTR_ROOT/scripts/set-winver.sh" VeltrixScan.exe default
check "as Windows 7 the scan lists OpenSaveMRU's subkeys alone" same "$plain" "$(found "$(scan 10)")"
finish
