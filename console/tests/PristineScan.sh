#!/usr/bin/env bash
# The scan of a prefix as Wine makes it, with the suite installed and nothing
# planted: every category (0-14, then 15-21) reports exactly the known invalid
# entries this prefix holds (engine/tests/KnownInvalidEntries.sh), each of them
# checked in the prefix itself. Anything else the scan reports is a false
# finding.
source "$(dirname "$0")/../../scripts/testlib.sh"
source "$VTR_ROOT/engine/tests/KnownInvalidEntries.sh"
own_prefix engine-pristine-scan
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
scan() { (cd "$app" && vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan "$@") | tr -d '\r'; }
out=$(scan; scan 15 16 17 18 19 20 21)
# The reported rows that are not child rows: id, key, value, data.
found=$(awk -F'\t' '$1 == "FOUND" && $6 == "0" { print $2 "\t" $3 "\t" $4 "\t" $5 }' <<<"$out" | sort)
# After the scan: the browser trace categories' cache walk makes the URL cache's index file.
expected=$(known_invalid_entries)
same() { diff <(echo "$1") <(echo "$2"); }
check "both scans ran every category" [ "$(grep -c $'^RESULT\t1$' <<<"$out")" = 2 ]
check "this prefix holds known invalid entries to find" [ -n "$expected" ]
check "the scan reports exactly the known invalid entries this prefix holds" same "$expected" "$found"
finish
