#!/usr/bin/env bash
# A clean followed by a recover leaves the registry as it was: in a prefix of
# its own with the suite installed, invalid entries of every system registry
# category are planted; VeltrixScan clean removes them (and whatever else the
# scan finds), recover puts everything back, and the exports of
# HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE\SOFTWARE before and after are equal.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix engine-clean-recover
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
app="$WINEPREFIX/drive_c/Program Files/Kel Veltrix"
drive_c=$WINEPREFIX/drive_c
driver() { (cd "$app" && vtr_wine 300 "${VTR_APP_DIR_WIN}VeltrixScan.exe" "$@") | tr -d '\r'; }
same() { diff <(echo "$1") <(echo "$2") | head -20; [ "$1" = "$2" ]; }
has_line() { grep -qF -- "$2" <<<"$1"; }
lacks() { ! grep -F -- "$2" <<<"$1"; }   # prints what it should not find

cat >"$drive_c/plant.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]
"VtrMissingProgram"="C:\\missing\\nothing.exe /quiet"
"VtrNumber"=dword:00000007

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDlls]
"C:\\missing\\vtrgone.dll"=dword:00000002

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Vtr Missing (TrueType)"="vtrmissing.ttf"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\Help]
"vtrmissing.hlp"="C:\\missing"

[HKEY_CURRENT_USER\AppEvents\Schemes\Apps\VtrApp\VtrEvent\.Current]
@="C:\\missing\\vtrsound.wav"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Programs\VtrGoneFolder]
"Order"=hex:01,02,03,00,ff

[HKEY_CURRENT_USER\Software\VtrEmpty\Below\Deeper]
REG
vtr_wine 60 regedit /s 'C:\plant.reg'
before=$(registry_snapshot)
check "the planted entries are in the registry" has_line "$before" '"VtrMissingProgram"='

out=$(driver clean 0 1 2 3 5 9 11)
for planted in 'VtrMissingProgram' 'VtrNumber' 'vtrgone.dll' 'Vtr Missing (TrueType)' 'vtrmissing.hlp' \
               'VtrEvent\.Current' 'VtrGoneFolder' 'SOFTWARE\VtrEmpty'; do
  check "clean removes $planted" has_line "$out" "$planted"
done
check "clean removed every entry it found" lacks "$out" $'FAILED\t'
check "the clean run wrote its backup index file" compgen -G "$app/NewBackupDB/[0-3][0-9]_[01][0-9]_20[0-9][0-9] *"
cleaned=$(registry_snapshot)
check "the planted values are gone" lacks "$cleaned" '"VtrMissingProgram"='
check "the planted empty key is gone" lacks "$cleaned" 'Software\VtrEmpty]'

out=$(driver recover)
check "recover put every entry back" lacks "$out" $'FAILED\t'
check "recover reported what it put back" has_line "$out" $'RECOVERED\t'
check "the registry is as it was before the clean" same "$before" "$(registry_snapshot)"
out=$(driver recover)
check "a second recover has nothing left to do" lacks "$out" $'RECOVERED\t'
finish
