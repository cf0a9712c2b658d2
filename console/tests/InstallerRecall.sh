#!/usr/bin/env bash
# Recall and precision on a real installer's leftovers. The argument names
# the installer: installer/<name>.nsi, built here with makensis for a small
# program; installer/<name>.settings.sh (its files, its program folder and
# how the program is removed); installer/<name>.leftovers.txt (what it leaves
# behind). In a prefix of its own with the suite installed, it is installed
# silently and the program is run once as far as the shell goes (its MuiCache
# names). Then:
# - with the program installed the scan reports nothing beyond the fresh
#   prefix's own findings;
# - with the program removed (its folder deleted by hand, or its own
#   uninstaller run) the scan reports every leftover in the category that
#   owns it (the ones that category does not walk, by the deep scan), each
#   once, and nothing else beyond the fresh prefix's own findings;
# - clean and recover give back the registry and the shortcuts exactly.
# The figures (recall per leftover, per owning category and by the deep scan,
# precision) are printed as "figure:" lines.
source "$(dirname "$0")/../../scripts/testlib.sh"
here=$(cd "$(dirname "$0")" && pwd)
name=${1:?the name of the installer}
own_prefix "driver-installer-recall-$name"
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
drive_c=$WINEPREFIX/drive_c
driver() { (cd "$app" && vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" "$@") | tr -d '\r'; }
# The reported rows that are not child rows: id, key, value, data.
found() { awk -F'\t' '$1 == "FOUND" && $6 == "0" { print $2 "\t" $3 "\t" $4 "\t" $5 }' <<<"$1" | sort; }
same() { diff <(echo "$1") <(echo "$2") | head -40; [ "$1" = "$2" ]; }
shell_folder() { reg_data 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' "$1"; }
unix_path() { local p=${1#[Cc]:}; printf '%s' "$drive_c${p//\\//}"; }
# A Windows path as a .reg file or a sed replacement writes it.
doubled() { printf '%s' "${1//\\/\\\\}"; }
programs=$(shell_folder Programs) desktop=$(shell_folder Desktop)
source "$here/installer/$name.settings.sh"

# The installer, built here from its script and placeholder files.
work=$WINEPREFIX/installer-build
mkdir -p "$work/files"
for file in "${installer_files[@]}"; do
  echo "placeholder of $file" >"$work/files/$file"
done
makensis -V1 -DOUTFILE="$drive_c/${name}Setup.exe" -DFILES="$work/files" "$here/installer/$name.nsi" >/dev/null
check "makensis built the installer" test -s "$drive_c/${name}Setup.exe"

pristine=$(found "$(driver scan)")
vtr_wine 120 "C:\\${name}Setup.exe" /S
check "the installer laid the program" test -f "$(unix_path "$program_folder")/$program_exe"
# What the shell writes the first time it starts the program (Windows 7).
cat >"$drive_c/muicache.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache]
"$(doubled "$program_folder\\$program_exe").FriendlyAppName"="$name"
"$(doubled "$program_folder\\$program_exe").ApplicationCompany"="Dummy Software"
REG
vtr_wine 60 regedit /s 'C:\muicache.reg'
check "with the program installed the scan reports nothing of it" same "$pristine" "$(found "$(driver scan)")"

remove_program
out=$(driver scan)
check "the scan ran every category" grep -q $'^RESULT\t1$' <<<"$out"
new=$(comm -13 <(echo "$pristine") <(found "$out"))
leftovers=$(grep -v '^#' "$here/installer/$name.leftovers.txt" |
  sed -e "s|<Programs>|$(doubled "$programs")|" -e "s|<Desktop>|$(doubled "$desktop")|" \
      -e "s|<Program>|$(doubled "$program_folder")|")

# One awk program measures: keys are compared in lower case, with the classes
# under HKEY_CLASSES_ROOT, the user's hive as HKEY_CURRENT_USER and every
# Wow6432Node left out (what Wine links to its twin is one entry). A finding
# covers a leftover when it names its key and value, or reports its key or a
# key above it whole; a leftover key or file is covered by a finding of that
# key whatever its value (a shortcut's value is its target). A leftover that
# its category does not walk must still be found when it names a file; the
# program identifiers of classes passed over name none.
measure() {
  awk -F'\t' -v mode="$1" '
    function norm(key) {
      key = tolower(key)
      sub(/^hkey_local_machine\\software\\classes\\/, "hkey_classes_root\\", key)
      sub(/^hkey_local_machine\\software\\wow6432node\\classes\\/, "hkey_classes_root\\", key)
      sub(/^hkey_users\\s-1-5-21-[0-9-]+\\/, "hkey_current_user\\", key)
      gsub(/\\wow6432node/, "", key)
      return key
    }
    function covers(f, key, value) {
      if (fkey[f] == key) return fvalue[f] == "" || value == "" || fvalue[f] == value
      return fvalue[f] == "" && index(key, fkey[f] "\\") == 1
    }
    FNR == NR { n++; owner[n] = $1; key[n] = norm($2); value[n] = tolower($3); gap[n] = $4; next }
    { m++; fid[m] = $1; fkey[m] = norm($2); fvalue[m] = tolower($3); row[m] = $0
      twin = $1 SUBSEP fkey[m] SUBSEP fvalue[m]; if (twin in seen) twice[m] = 1; seen[twin] = 1 }
    END {
      for (i = 1; i <= n; i++) {
        byowner = 0; byany = 0; bydeep = 0
        for (f = 1; f <= m; f++)
          if (covers(f, key[i], value[i])) {
            byany = 1; used[f] = 1
            if (fid[f] == owner[i]) byowner = 1
            if (fid[f] == 13) bydeep = 1
          }
        total[owner[i]]++; got[owner[i]] += byowner; any += byany; mine += byowner; deep += bydeep
        if (mode == "missed-by-owner" && !byowner && gap[i] == "") print owner[i] "\t" key[i] "\t" value[i]
        if (mode == "missed" && !byany && (gap[i] == "" || value[i] != "")) print owner[i] "\t" key[i] "\t" value[i]
      }
      for (f = 1; f <= m; f++) {
        if (used[f]) real++
        if (mode == "not-leftovers" && !used[f]) print row[f]
        if (mode == "twice" && twice[f]) print row[f]
        if (twice[f]) doubled++
      }
      if (mode == "figures") {
        printf "figure: recall %d of %d leftovers (%d %%), by the owning category %d of %d (%d %%), by the deep scan %d of %d\n",
               any, n, 100 * any / n, mine, n, 100 * mine / n, deep, n
        for (c = 0; c <= 21; c++) if (c in total) printf "figure: category %d found %d of %d\n", c, got[c], total[c]
        printf "figure: precision %d of %d new findings are leftovers (%d %%), %d of them reported a second time\n",
               real, m, m ? 100 * real / m : 100, doubled + 0
      }
    }' <(echo "$leftovers") <(echo "$new")
}
measure figures
nothing() { [ -z "$1" ] || { echo "$1"; false; }; }
check "every leftover is found" nothing "$(measure missed)"
check "every leftover its category walks is found there" nothing "$(measure missed-by-owner)"
check "every new finding is a leftover" nothing "$(measure not-leftovers)"
check "no leftover is reported twice" nothing "$(measure twice)"

shortcut=${program_exe%.exe}.lnk
shortcuts() {
  (cd "$(unix_path "$programs")" && { find "$start_menu_folder" 2>/dev/null || true; } | sort; cd "$(unix_path "$desktop")" && ls)
}
before=$(registry_snapshot) links=$(shortcuts)
out=$(driver clean 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14)
check "clean removed every entry it found" nothing "$(grep $'^FAILED\t' <<<"$out")"
check "the shortcuts are gone" test ! -e "$(unix_path "$desktop")/$shortcut"
# What the clean left empty may be offered next, but never the root of a hive
# or a key Windows keeps (the user's classes, which the clean may empty).
kept_keys='^11\t(HKEY_CURRENT_USER|HKEY_USERS\\[^\\]+|HKEY_LOCAL_MACHINE)\\(software|software\\wow6432node)\\(classes|clients|microsoft|policies|registeredapplications|wow6432node)\t'
out=$(driver scan)
check "after the clean no key Windows keeps is offered as empty" nothing "$(found "$out" | grep -iP "$kept_keys")"
check "the user's classes key is still there" vtr_wine 60 reg query 'HKCU\Software\Classes'
out=$(driver recover)
check "recover put every entry back" nothing "$(grep $'^FAILED\t' <<<"$out")"
check "the registry is as it was before the clean" same "$before" "$(registry_snapshot)"
check "the shortcuts are back under their own names" same "$links" "$(shortcuts)"
finish
