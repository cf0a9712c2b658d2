#!/usr/bin/env bash
# Stand-in for the suite's installer: lays the built programs into
# C:\Program Files\Kel Veltrix\ of the prefix, makes the folders the programs
# expect and writes the values the installer writes under HKLM\SOFTWARE\Veltrix.
set -euo pipefail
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
