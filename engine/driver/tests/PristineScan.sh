#!/usr/bin/env bash
# The scan of a prefix as Wine makes it, with the suite installed and nothing
# planted: the system registry categories report exactly the entries listed in
# PristineFindings.txt (id, key, value, data), each of them really invalid:
#   3   the bitmap fonts Wine registers by bare name but keeps outside the
#       prefix (coure.fon, sserife.fon, serife.fon, smalle.fon are not in
#       C:\windows\Fonts);
#   11  keys Wine makes that hold no value at any depth.
# Anything else the scan reports is a false finding.
source "$(dirname "$0")/../../../scripts/testlib.sh"
mkdir -p "$VTR_WINE_DIR/prefixes"
own_prefix engine-pristine-scan
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
expected=$(cat "$(dirname "$0")/PristineFindings.txt")
out=$( (cd "$app" && vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" scan 0 1 2 3 5 9 11) | tr -d '\r')
found=$(awk -F'\t' '$1 == "FOUND" && $6 == "0" { print $2 "\t" $3 "\t" $4 "\t" $5 }' <<<"$out")
same() { diff <(echo "$1") <(echo "$2"); }
check "the scan ran every category" grep -q $'^RESULT\t1$' <<<"$out"
check "the scan reports exactly the known invalid entries" same "$expected" "$found"
finish
