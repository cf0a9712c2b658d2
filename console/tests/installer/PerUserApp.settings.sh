# The installer for the current user alone (PerUserApp.nsi): its placeholder
# files, its program under the user's local application data, and how the
# program goes (its own uninstaller, run silently; it copies itself to the
# temporary folder and returns at once, so the removal is waited for).
installer_files=(DummyUserApp.exe DummyUserCom.dll DummyUserCom.tlb DummyUserHook.dll)
program_folder="$(shell_folder 'Local AppData')\\Programs\\DummyUserApp"
program_exe=DummyUserApp.exe
start_menu_folder=DummyUserApp
remove_program() {
  vtr_wine 120 "$program_folder\\uninst.exe" /S
  local waited=0
  while [ -e "$(unix_path "$program_folder")" ] && [ $waited -lt 60 ]; do sleep 1; waited=$((waited + 1)); done
  check "the uninstaller removed the program's folder" test ! -e "$(unix_path "$program_folder")"
  check "the uninstaller removed the Start menu folder" test ! -e "$(unix_path "$programs")/$start_menu_folder"
}
