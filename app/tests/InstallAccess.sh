#!/usr/bin/env bash
# The installer stand-in gives the Users group write access to the product's
# key and its settings keys (what the main program writes as the user),
# passed on to what is made inside them, and to no other key.
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix app_install_access
check "the suite installs" "$VTR_ROOT/scripts/install-suite.sh"
show=$(lay "$VTR_FILE_UsersWriteAccess")
dacl() { run_probe 30 "$show" show key "$1"; }
# An allow entry for BU (Users): read, set value, create subkey; passed on.
users_write() { dacl "$1" | grep -qE '\(A;OICI;CCDCLCSWRPRC;;;BU\)'; }
not_users_write() { ! users_write "$1"; }

for key in '' '\Settings' '\Schedule_Info' '\Home_Settings' '\RC_Scan_Settings' '\Privacy_Settings'; do
  check "SOFTWARE\\Veltrix$key is open to the Users" users_write "MACHINE\\SOFTWARE\\Veltrix$key"
done
check "the Run key is not opened to them" not_users_write 'MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
check "nor SOFTWARE" not_users_write 'MACHINE\SOFTWARE'
finish
