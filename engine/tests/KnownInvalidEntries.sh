# The entries that are really invalid in a prefix as Wine makes it, as this
# prefix has them: sourced by the scan tests of a pristine prefix, after
# testlib.sh. Prefixes differ between machines (one machine's Wine makes
# HKEY_CLASSES_ROOT\.dll, another's does not; the profile folder is that of the
# host user), so each known entry is listed only when this prefix holds it and
# its reason holds here:
#   3   the bitmap fonts Wine registers by bare name but keeps outside the
#       prefix: the file named is not in C:\windows\Fonts (once, when the
#       Wow6432Node twin of the Fonts key is a link to it);
#   7   .dll, when its program identifier does not exist, its content type is
#       not in the MIME database and it has no subkey: no handler, verb or icon;
#   11  keys Wine makes that hold no value at any depth;
#   13  DirectMusic's GMFilePath, when the file it names is missing (Wine names
#       one it does not ship);
#   20  the URL cache's index file in the user's profile, which the cache walk
#       of the browser trace categories makes Wine create: a temporary
#       Internet file.

# The prefix's HKEY_LOCAL_MACHINE\SOFTWARE as regedit exports it, read by the
# helpers below; known_invalid_entries makes it.
vtr_software_export=

# exported_key <key>: its section header in the export, in lower case
# (HKEY_CLASSES_ROOT is the export's SOFTWARE\Classes).
exported_key() {
  local key=${1/#HKEY_CLASSES_ROOT\\/HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\}
  printf '[%s' "${key,,}"
}
# Key names go to awk through the environment: awk reads escapes in -v texts.
key_exists() {
  VTR_KEY="$(exported_key "$1")]" awk 'tolower($0) == ENVIRON["VTR_KEY"] { found = 1; exit } END { exit !found }' \
    "$vtr_software_export"
}
# reg_text <key> <value name>: the text of a string value ("(Default)" names
# the unnamed value); fails when the value is missing.
reg_text() {
  local name='"'${2,,}'"='
  [ "$2" = '(Default)' ] && name='@='
  local text
  text=$(VTR_KEY="$(exported_key "$1")]" VTR_NAME="$name\"" awk '
    /^\[/ { inside = tolower($0) == ENVIRON["VTR_KEY"]; next }
    inside && index(tolower($0), ENVIRON["VTR_NAME"]) == 1 {
      print substr($0, length(ENVIRON["VTR_NAME"]) + 1, length($0) - length(ENVIRON["VTR_NAME"]) - 1)
      found = 1; exit
    }
    END { exit !found }' "$vtr_software_export") || return 1
  text=${text//\\\"/\"}
  printf '%s\n' "${text//\\\\/\\}"
}
has_subkey() {
  VTR_KEY="$(exported_key "$1")\\" awk 'index(tolower($0), ENVIRON["VTR_KEY"]) == 1 { found = 1; exit } END { exit !found }' \
    "$vtr_software_export"
}
# holds_no_value <key>: the key exists and holds no value at any depth.
holds_no_value() {
  VTR_KEY=$(exported_key "$1") awk '
    /^\[/ { header = tolower($0); inside = header == ENVIRON["VTR_KEY"] "]" || index(header, ENVIRON["VTR_KEY"] "\\") == 1
            if (header == ENVIRON["VTR_KEY"] "]") seen = 1; next }
    inside && NF { values = 1 }
    END { exit !(seen && !values) }' "$vtr_software_export"
}
# win_file_exists <C:\path>: the file is in the prefix (names matched as
# Windows matches them, whatever their case).
win_file_exists() {
  local rest=${1#[Cc]:\\} here=$WINEPREFIX/drive_c part next
  local IFS='\'
  for part in $rest; do
    next=$(find "$here" -mindepth 1 -maxdepth 1 -iname "$part" -print -quit 2>/dev/null)
    [ -n "$next" ] || return 1
    here=$next
  done
  [ -f "$here" ]
}

# known_invalid_entries [category id...]: "id<TAB>key<TAB>value<TAB>data" of
# each known invalid entry this prefix holds (of the given categories only,
# when ids are given), sorted.
known_invalid_entries() {
  local ids=" $* " fonts font name file data key progid type appdata index
  local machine=HKEY_LOCAL_MACHINE\\SOFTWARE
  vtr_software_export=$(mktemp)
  # A value set in the native Fonts key that shows in its Wow6432Node twin
  # tells that the twin is a registry link (as Wine makes it): the scan then
  # reports each font once, under the native key.
  local native_fonts='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts'
  local twin_fonts="$machine\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Fonts" font_keys
  reg_run add "$native_fonts" /v VtrLinkProbe /d probe /f >/dev/null 2>&1
  vtr_export_registry 'HKEY_LOCAL_MACHINE\SOFTWARE' >"$vtr_software_export"
  font_keys=("$machine\\Microsoft\\Windows NT\\CurrentVersion\\Fonts")
  reg_text "$twin_fonts" VtrLinkProbe >/dev/null || font_keys+=("$twin_fonts")
  reg_run delete "$native_fonts" /v VtrLinkProbe /f >/dev/null 2>&1
  {
    for fonts in "${font_keys[@]}"; do
      for font in 'Courier:coure.fon' 'MS Sans Serif:sserife.fon' 'MS Serif:serife.fon' 'Small Fonts:smalle.fon'; do
        name=${font%%:*} file=${font#*:}
        data=$(reg_text "$fonts" "$name") && [ "${data,,}" = "$file" ] &&
          ! win_file_exists "C:\\windows\\Fonts\\$data" && printf '3\t%s\t%s\t%s\n' "$fonts" "$name" "$data"
      done
    done

    key=HKEY_CLASSES_ROOT\\.dll
    if progid=$(reg_text "$key" '(Default)') && ! key_exists "HKEY_CLASSES_ROOT\\$progid" &&
       ! has_subkey "$key"; then
      type=$(reg_text "$key" 'Content Type')
      if [ -z "$type" ] || ! key_exists "HKEY_CLASSES_ROOT\\MIME\\Database\\Content Type\\$type"; then
        printf '7\t%s\t\t\n' "$key"
      fi
    fi

    # SOFTWARE\Policies is a key Windows keeps: never offered, even empty.
    for key in "$machine\\Registered Applications" \
               "$machine\\Microsoft\\"{'Advanced INF Setup',Clients,CTF,DFS,'Driver Signing',EnterpriseCertificates} \
               "$machine\\Microsoft\\"{EventSystem,MSMQ,Multimedia,'Non-Driver Signing',Notepad,RAS,'Shared Tools'} \
               "$machine\\Microsoft\\"{SystemCertificates,TermServLicensing,'Transaction Server'}; do
      holds_no_value "$key" && printf '11\t%s\t\t\n' "$key"
    done

    key=$machine\\Microsoft\\DirectMusic
    data=$(reg_text "$key" GMFilePath) && ! win_file_exists "$data" && printf '13\t%s\tGMFilePath\t%s\n' "$key" "$data"

    appdata=$(vtr_wine 60 cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
    index="$appdata\\Microsoft\\Windows\\INetCache\\Content.IE5\\index.dat"
    win_file_exists "$index" && printf '20\t%s\t\t\n' "${index,,}"
  } | awk -F'\t' -v ids="$ids" 'ids == "  " || index(ids, " " $1 " ")' | sort
  rm -f "$vtr_software_export"
}
