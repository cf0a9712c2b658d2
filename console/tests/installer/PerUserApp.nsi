; A program's installer for the current user alone, built with makensis: no
; administrator rights, the program under the user's local application data,
; and everything else in the user's own hive: its uninstall entry, its start
; entries (two of them a library started by rundll32, once in the form
; Windows writes), a document type with a
; resource string for its name, a COM class with its program identifiers, a
; type library and its interface among the user's classes, and shortcuts.
; Its uninstaller, as many do, removes the program's files and Start menu
; folder and forgets the rest. The files are placeholders: only their names
; count.
Unicode true
Target amd64-unicode
Name "DummyUserApp"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\DummyUserApp"
RequestExecutionLevel user
SilentInstall silent
SetCompressor /SOLID lzma

!define UNINSTALL "Software\Microsoft\Windows\CurrentVersion\Uninstall\DummyUserApp"
!define RUN "Software\Microsoft\Windows\CurrentVersion\Run"
!define CLASSES "Software\Classes"
!define CLSID_COMPONENT "{6B1E8B72-4D1C-4F9F-8A2E-3C8D2E1B7F01}"
!define LIBID "{6B1E8B72-4D1C-4F9F-8A2E-3C8D2E1B7F10}"
!define IID_COMPONENT "{6B1E8B72-4D1C-4F9F-8A2E-3C8D2E1B7F20}"

Section "Install"
  SetRegView 64
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${FILES}\DummyUserApp.exe"
  File "${FILES}\DummyUserCom.dll"
  File "${FILES}\DummyUserCom.tlb"
  File "${FILES}\DummyUserHook.dll"
  WriteUninstaller "$INSTDIR\uninst.exe"

  ; Add/Remove Programs, for this user
  WriteRegStr HKCU "${UNINSTALL}" "DisplayName" "DummyUserApp 1.0"
  WriteRegStr HKCU "${UNINSTALL}" "DisplayVersion" "1.0"
  WriteRegStr HKCU "${UNINSTALL}" "Publisher" "Dummy Software"
  WriteRegStr HKCU "${UNINSTALL}" "DisplayIcon" "$INSTDIR\DummyUserApp.exe,0"
  WriteRegStr HKCU "${UNINSTALL}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL}" "UninstallString" '"$INSTDIR\uninst.exe"'
  WriteRegStr HKCU "${UNINSTALL}" "QuietUninstallString" '"$INSTDIR\uninst.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL}" "NoModify" 1

  ; Start with Windows: the program, and a hook library through rundll32
  WriteRegStr HKCU "${RUN}" "DummyUserApp" '"$INSTDIR\DummyUserApp.exe" /tray'
  WriteRegStr HKCU "${RUN}" "DummyUserHook" 'rundll32.exe "$INSTDIR\DummyUserHook.dll",StartHook'
  ; and its tray library in the form Windows itself writes, the system folder as a token
  WriteRegExpandStr HKCU "${RUN}" "DummyUserTray" '%SystemRoot%\System32\rundll32.exe "$INSTDIR\DummyUserHook.dll",ShowTray'

  ; The document type, with its name as a resource string of the program
  WriteRegStr HKCU "${CLASSES}\.dmyudoc" "" "DummyUserApp.Document"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Document" "" "Dummy User Document"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Document" "FriendlyTypeName" "@$INSTDIR\DummyUserApp.exe,-200"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Document\DefaultIcon" "" '"$INSTDIR\DummyUserApp.exe",1'
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Document\shell\open\command" "" '"$INSTDIR\DummyUserApp.exe" "%1"'

  ; An in-process class with its program identifiers
  WriteRegStr HKCU "${CLASSES}\CLSID\${CLSID_COMPONENT}" "" "Dummy User Component"
  WriteRegStr HKCU "${CLASSES}\CLSID\${CLSID_COMPONENT}\InprocServer32" "" "$INSTDIR\DummyUserCom.dll"
  WriteRegStr HKCU "${CLASSES}\CLSID\${CLSID_COMPONENT}\InprocServer32" "ThreadingModel" "Apartment"
  WriteRegStr HKCU "${CLASSES}\CLSID\${CLSID_COMPONENT}\ProgID" "" "DummyUserApp.Component.1"
  WriteRegStr HKCU "${CLASSES}\CLSID\${CLSID_COMPONENT}\VersionIndependentProgID" "" "DummyUserApp.Component"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Component.1" "" "Dummy User Component"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Component.1\CLSID" "" "${CLSID_COMPONENT}"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Component" "" "Dummy User Component"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Component\CLSID" "" "${CLSID_COMPONENT}"
  WriteRegStr HKCU "${CLASSES}\DummyUserApp.Component\CurVer" "" "DummyUserApp.Component.1"

  ; The type library and its interface
  WriteRegStr HKCU "${CLASSES}\TypeLib\${LIBID}\1.0" "" "Dummy User Type Library"
  WriteRegStr HKCU "${CLASSES}\TypeLib\${LIBID}\1.0\0\win64" "" "$INSTDIR\DummyUserCom.tlb"
  WriteRegStr HKCU "${CLASSES}\TypeLib\${LIBID}\1.0\FLAGS" "" "0"
  WriteRegStr HKCU "${CLASSES}\Interface\${IID_COMPONENT}" "" "IDummyUserComponent"
  WriteRegStr HKCU "${CLASSES}\Interface\${IID_COMPONENT}\TypeLib" "" "${LIBID}"
  WriteRegStr HKCU "${CLASSES}\Interface\${IID_COMPONENT}\TypeLib" "Version" "1.0"

  ; Shortcuts
  CreateDirectory "$SMPROGRAMS\DummyUserApp"
  CreateShortcut "$SMPROGRAMS\DummyUserApp\DummyUserApp.lnk" "$INSTDIR\DummyUserApp.exe"
  CreateShortcut "$SMPROGRAMS\DummyUserApp\Uninstall DummyUserApp.lnk" "$INSTDIR\uninst.exe"
  CreateShortcut "$DESKTOP\DummyUserApp.lnk" "$INSTDIR\DummyUserApp.exe"
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  RMDir /r "$SMPROGRAMS\DummyUserApp"
  RMDir /r "$INSTDIR"
SectionEnd
