# The machine-wide installer (DummyApp.nsi): its placeholder files, its
# program, and how the program goes (its folder deleted by hand).
installer_files=(DummyApp.exe DummyCom.dll DummyCom.tlb DummyCtl.ocx DummyLegacy.dll DummyShared.dll DummyApp.hlp DummyApp.chm)
program_folder='C:\Program Files\DummyApp'
program_exe=DummyApp.exe
start_menu_folder=DummyApp
remove_program() { rm -rf "$(unix_path "$program_folder")"; }
