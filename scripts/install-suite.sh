#!/usr/bin/env bash
# Stand-in for the suite's installer: lays the built programs into
# C:\Program Files\Kel Veltrix\ of the prefix, makes the folders the programs
# expect and writes the values the installer writes under HKLM\SOFTWARE\Veltrix.
# -E: a step that fails inside a function (vtr_wine) is named too.
set -Eeuo pipefail
trap 'echo "install-suite.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR
source "$(dirname "$0")/common.sh"
version=$(cat "$VTR_BUILD/product-version.txt")

mkdir -p "$VTR_APP_DIR"
find "$VTR_BUILD/bin" -maxdepth 1 \( -name '*.exe' -o -name '*.dll' \) -exec cp {} "$VTR_APP_DIR/" \;
for folder in Log setting IgnoreData Backup BackupDB NewBackupDB; do
  mkdir -p "$VTR_APP_DIR/$folder"
done

reg=$WINEPREFIX/drive_c/veltrix-install.reg
app_dir_reg=${VTR_APP_DIR_WIN//\\/\\\\}
cat > "$reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Veltrix]
"AppFolder"="$app_dir_reg"
"ProductVersionNo"="$version"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Veltrix\\Settings]
REG
vtr_wine 120 regedit /s 'C:\veltrix-install.reg'
rm -f "$reg"

# The main program runs as the user and writes its settings under
# HKLM\SOFTWARE\Veltrix and its logs, ignore lists, backups and run reports in
# these folders of the program folder: the installer gives the Users group
# write access to exactly these, passed on to what is made inside them. Each
# settings key is made here and named, since Wine passes an inheritable entry
# on neither to an existing subkey nor to a new one. The program folder itself
# and its programs stay closed to them. Wine keeps no DACL of a file or folder.
mkdir -p "$VTR_APP_DIR/VeltrixScanReportDB"
grant=$WINEPREFIX/drive_c/UsersWriteAccess.exe
cp "$VTR_BUILD/tests/install/UsersWriteAccess.exe" "$grant"
settings_keys=(Settings Schedule_Info Home_Settings RC_Scan_Settings Privacy_Settings)
grant_args=(key 'MACHINE\SOFTWARE\Veltrix')
{
  printf 'Windows Registry Editor Version 5.00\n'
  for key in "${settings_keys[@]}"; do
    printf '\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Veltrix\\%s]\n' "$key"
    grant_args+=(key "MACHINE\SOFTWARE\Veltrix\\$key")
  done
} > "$reg"
vtr_wine 120 regedit /s 'C:\veltrix-install.reg'
rm -f "$reg"
for folder in Log IgnoreData Backup BackupDB NewBackupDB VeltrixScanReportDB; do
  grant_args+=(folder "${VTR_APP_DIR_WIN}${folder}")
done
vtr_wine 120 'C:\UsersWriteAccess.exe' grant "${grant_args[@]}"
rm -f "$grant"

# The System Restore client in the system folder, where the service loads it:
# our own stand-in in place of Wine's (which aborts on SRRemoveRestorePoint),
# taken as native.
srclient=$VTR_BUILD/standins/srclient/SrClient.dll
if [ -f "$srclient" ]; then
  cp "$srclient" "$WINEPREFIX/drive_c/windows/system32/srclient.dll"
  rm -f "$WINEPREFIX/drive_c/windows/system32/RestorePoints.txt"
  cat > "$reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]
"srclient"="native"
REG
  vtr_wine 120 regedit /s 'C:\veltrix-install.reg'
  rm -f "$reg"
fi

# The privacy cleaning servers (Tracewipe.dll): registered as in-process COM
# servers, as the installer does.
vtr_wine 120 regsvr32 /s "${VTR_APP_DIR_WIN}Tracewipe.dll"

# The main program's help file, built beside the programs.
[ ! -f "$VTR_BUILD/bin/Veltrix.chm" ] || cp "$VTR_BUILD/bin/Veltrix.chm" "$VTR_APP_DIR/"
