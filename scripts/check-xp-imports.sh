#!/usr/bin/env bash
# check-xp-imports.sh <list of binaries> <allowlist>: reads the import table
# of each program and library in the list (one path a line) and fails on any
# imported function that the allowlist does not hold, naming the file, the
# DLL and the function. The allowlist holds the functions known to exist on
# Windows XP x64; a program importing anything else would not load there.
# A file whose header asks for a subsystem version above 5.2 fails as well.
set -uo pipefail
list=$1 allowlist=$2
objdump=x86_64-w64-mingw32-objdump

# "dll function" lines of the allowlist, DLL names in lower case.
allowed=$(sed -e 's/#.*//' "$allowlist" | awk 'NF >= 2 { print tolower($1) " " $2 }' | sort -u)

# imports <file>: "dll function" per imported function ("dll #ordinal" for
# one imported by ordinal), from the import tables only.
imports() {
  "$objdump" -p "$1" | awk '
    /^The Import Tables/ { inside = 1; next }
    /^The [A-Z]/ && !/^The Import Tables/ { inside = 0 }
    !inside { next }
    /DLL Name:/ { dll = tolower($3); next }
    dll && /^\t[0-9a-f]+\t/ {
      if ($NF == "<none>") print dll " #" $(NF - 1); else print dll " " $NF
    }'
}

files=0 failures=0
while IFS= read -r file; do
  [ -n "$file" ] || continue
  if [ ! -f "$file" ]; then
    echo "missing: $file"; failures=$((failures + 1)); continue
  fi
  files=$((files + 1))
  subsystem=$("$objdump" -p "$file" | awk '/^MajorSubsystemVersion/ { major = $2 } /^MinorSubsystemVersion/ { minor = $2 }
    END { print major "." minor }')
  if [ "${subsystem%.*}" -gt 5 ] || { [ "${subsystem%.*}" -eq 5 ] && [ "${subsystem#*.}" -gt 2 ]; }; then
    echo "subsystem version $subsystem, above Windows XP x64's 5.2: $(basename "$file")"
    failures=$((failures + 1)); continue
  fi
  found=$(imports "$file" | sort -u)
  if [ -z "$found" ]; then
    echo "no imports read from $file"; failures=$((failures + 1)); continue
  fi
  unknown=$(comm -23 <(printf '%s\n' "$found") <(printf '%s\n' "$allowed"))
  if [ -n "$unknown" ]; then
    while IFS= read -r line; do
      echo "not known on Windows XP x64: $(basename "$file") imports $line"
    done <<<"$unknown"
    failures=$((failures + 1))
  fi
done <"$list"

echo "$files files checked, $failures with faults"
[ "$files" -gt 0 ] && [ "$failures" -eq 0 ]
