#!/usr/bin/env bash
# The scan of a prefix as Wine makes it, with the suite installed and nothing
# planted: every category (0-14, then 15-21) reports exactly the entries listed
# in PristineFindings.txt (id, key, value, data), each of them really invalid:
#   3   the bitmap fonts Wine registers by bare name but keeps outside the
#       prefix (coure.fon, sserife.fon, serife.fon, smalle.fon are not in
#       C:\windows\Fonts);
#   7   .dll, whose program identifier "dllfile" does not exist and whose
#       content type is not in the MIME database: no handler, verb or icon;
#   11  keys Wine makes that hold no value at any depth;
#   13  DirectMusic's GMFilePath, C:\windows\system32\drivers\gm.dls, a file
#       Wine names but does not ship;
#   20  the URL cache's index file, which the cache walk of the browser trace
#       categories makes Wine create: a temporary Internet file.
# Anything else the scan reports is a false finding.
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix engine-pristine-scan
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
expected=$(cat "$(dirname "$0")/PristineFindings.txt")
scan() { (cd "$app" && vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan "$@") | tr -d '\r'; }
out=$(scan; scan 15 16 17 18 19 20 21)
found=$(awk -F'\t' '$1 == "FOUND" && $6 == "0" { print $2 "\t" $3 "\t" $4 "\t" $5 }' <<<"$out")
same() { diff <(echo "$1") <(echo "$2"); }
check "both scans ran every category" [ "$(grep -c $'^RESULT\t1$' <<<"$out")" = 2 ]
check "the scan reports exactly the known invalid entries" same "$expected" "$found"
finish
