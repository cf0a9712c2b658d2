; A small program's installer, built with makensis: what an ordinary
; installer writes for a program with a document type, a media type, COM
; classes, a type library, a start entry, a shared library, help files and
; shortcuts. The files themselves are placeholders: only their names count.
Unicode true
Target amd64-unicode
Name "DummyApp"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\DummyApp"
RequestExecutionLevel admin
SilentInstall silent
SetCompressor /SOLID lzma

!define UNINSTALL "Software\Microsoft\Windows\CurrentVersion\Uninstall\DummyApp"
!define CLSID_COMPONENT "{5A0D7A61-3C0B-4E8E-9E1F-2B7C1D0A6E01}"
!define CLSID_APPLICATION "{5A0D7A61-3C0B-4E8E-9E1F-2B7C1D0A6E02}"
!define CLSID_CONTROL "{5A0D7A61-3C0B-4E8E-9E1F-2B7C1D0A6E03}"
!define CLSID_LEGACY32 "{5A0D7A61-3C0B-4E8E-9E1F-2B7C1D0A6E04}"
!define LIBID "{5A0D7A61-3C0B-4E8E-9E1F-2B7C1D0A6E10}"
!define IID_COMPONENT "{5A0D7A61-3C0B-4E8E-9E1F-2B7C1D0A6E20}"

Section "Install"
  SetRegView 64
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${FILES}\DummyApp.exe"
  File "${FILES}\DummyCom.dll"
  File "${FILES}\DummyCom.tlb"
  File "${FILES}\DummyCtl.ocx"
  File "${FILES}\DummyLegacy.dll"
  File "${FILES}\DummyShared.dll"
  File "${FILES}\DummyApp.hlp"
  File "${FILES}\DummyApp.chm"
  WriteUninstaller "$INSTDIR\uninst.exe"

  ; Add/Remove Programs
  WriteRegStr HKLM "${UNINSTALL}" "DisplayName" "DummyApp 1.0"
  WriteRegStr HKLM "${UNINSTALL}" "DisplayVersion" "1.0"
  WriteRegStr HKLM "${UNINSTALL}" "Publisher" "Dummy Software"
  WriteRegStr HKLM "${UNINSTALL}" "DisplayIcon" "$INSTDIR\DummyApp.exe,0"
  WriteRegStr HKLM "${UNINSTALL}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL}" "UninstallString" '"$INSTDIR\uninst.exe"'
  WriteRegStr HKLM "${UNINSTALL}" "QuietUninstallString" '"$INSTDIR\uninst.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL}" "NoModify" 1

  ; App Paths
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\App Paths\DummyApp.exe" "" "$INSTDIR\DummyApp.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\App Paths\DummyApp.exe" "Path" "$INSTDIR"

  ; The document type: an extension naming its program identifier
  WriteRegStr HKCR ".dmydoc" "" "DummyApp.Document"
  WriteRegStr HKCR "DummyApp.Document" "" "Dummy Document"
  WriteRegStr HKCR "DummyApp.Document\DefaultIcon" "" '"$INSTDIR\DummyApp.exe",1'
  WriteRegStr HKCR "DummyApp.Document\shell\open\command" "" '"$INSTDIR\DummyApp.exe" "%1"'
  WriteRegStr HKCR "DummyApp.Document\shell\print\command" "" '"$INSTDIR\DummyApp.exe" /p "%1"'
  WriteRegStr HKCR "DummyApp.Document\shell\printto\command" "" '"$INSTDIR\DummyApp.exe" /t "%1" "%2" "%3" "%4"'

  ; The media type
  WriteRegStr HKCR ".dmymedia" "" "DummyApp.Media"
  WriteRegStr HKCR "DummyApp.Media" "" "Dummy Media"
  WriteRegStr HKCR "DummyApp.Media\DefaultIcon" "" "$INSTDIR\DummyApp.exe,2"
  WriteRegStr HKCR "DummyApp.Media\shell" "" "play"
  WriteRegStr HKCR "DummyApp.Media\shell\play\command" "" '"$INSTDIR\DummyApp.exe" /play "%1"'
  WriteRegStr HKCR "DummyApp.Media\shell\repair\command" "" '"$INSTDIR\DummyApp.exe" /r "%1"'

  ; An in-process class with its program identifiers
  WriteRegStr HKCR "CLSID\${CLSID_COMPONENT}" "" "Dummy Component"
  WriteRegStr HKCR "CLSID\${CLSID_COMPONENT}\InprocServer32" "" "$INSTDIR\DummyCom.dll"
  WriteRegStr HKCR "CLSID\${CLSID_COMPONENT}\InprocServer32" "ThreadingModel" "Apartment"
  WriteRegStr HKCR "CLSID\${CLSID_COMPONENT}\ProgID" "" "DummyApp.Component.1"
  WriteRegStr HKCR "CLSID\${CLSID_COMPONENT}\VersionIndependentProgID" "" "DummyApp.Component"
  WriteRegStr HKCR "CLSID\${CLSID_COMPONENT}\TypeLib" "" "${LIBID}"
  WriteRegStr HKCR "DummyApp.Component.1" "" "Dummy Component"
  WriteRegStr HKCR "DummyApp.Component.1\CLSID" "" "${CLSID_COMPONENT}"
  WriteRegStr HKCR "DummyApp.Component" "" "Dummy Component"
  WriteRegStr HKCR "DummyApp.Component\CLSID" "" "${CLSID_COMPONENT}"
  WriteRegStr HKCR "DummyApp.Component\CurVer" "" "DummyApp.Component.1"

  ; The program as an automation server
  WriteRegStr HKCR "CLSID\${CLSID_APPLICATION}" "" "Dummy Application"
  WriteRegStr HKCR "CLSID\${CLSID_APPLICATION}\LocalServer32" "" '"$INSTDIR\DummyApp.exe" /automation'
  WriteRegStr HKCR "CLSID\${CLSID_APPLICATION}\ProgID" "" "DummyApp.Application"
  WriteRegStr HKCR "DummyApp.Application" "" "Dummy Application"
  WriteRegStr HKCR "DummyApp.Application\CLSID" "" "${CLSID_APPLICATION}"

  ; An ActiveX control
  WriteRegStr HKCR "CLSID\${CLSID_CONTROL}" "" "Dummy Control"
  WriteRegStr HKCR "CLSID\${CLSID_CONTROL}\InprocServer32" "" "$INSTDIR\DummyCtl.ocx"
  WriteRegStr HKCR "CLSID\${CLSID_CONTROL}\InprocServer32" "ThreadingModel" "Apartment"
  WriteRegStr HKCR "CLSID\${CLSID_CONTROL}\Control" "" ""
  WriteRegStr HKCR "CLSID\${CLSID_CONTROL}\ToolboxBitmap32" "" "$INSTDIR\DummyCtl.ocx,1"
  WriteRegStr HKCR "CLSID\${CLSID_CONTROL}\Implemented Categories\{40FC6ED4-2438-11CF-A3DB-080036F12502}" "" ""
  WriteRegStr HKCR "CLSID\${CLSID_CONTROL}\ProgID" "" "DummyApp.Control.1"
  WriteRegStr HKCR "DummyApp.Control.1" "" "Dummy Control"
  WriteRegStr HKCR "DummyApp.Control.1\CLSID" "" "${CLSID_CONTROL}"

  ; The type library, registered for 64-bit clients only, and its interface
  WriteRegStr HKCR "TypeLib\${LIBID}\1.0" "" "Dummy Type Library"
  WriteRegStr HKCR "TypeLib\${LIBID}\1.0\0\win64" "" "$INSTDIR\DummyCom.tlb"
  WriteRegStr HKCR "TypeLib\${LIBID}\1.0\FLAGS" "" "0"
  WriteRegStr HKCR "TypeLib\${LIBID}\1.0\HELPDIR" "" "$INSTDIR"
  WriteRegStr HKCR "Interface\${IID_COMPONENT}" "" "IDummyComponent"
  WriteRegStr HKCR "Interface\${IID_COMPONENT}\ProxyStubClsid32" "" "{00020424-0000-0000-C000-000000000046}"
  WriteRegStr HKCR "Interface\${IID_COMPONENT}\TypeLib" "" "${LIBID}"
  WriteRegStr HKCR "Interface\${IID_COMPONENT}\TypeLib" "Version" "1.0"

  ; Start with Windows, the shared library's count, the help files
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Run" "DummyApp" '"$INSTDIR\DummyApp.exe" /tray'
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\SharedDLLs" "$INSTDIR\DummyShared.dll" 1
  WriteRegStr HKLM "Software\Microsoft\Windows\Help" "DummyApp.hlp" "$INSTDIR"
  WriteRegStr HKLM "Software\Microsoft\Windows\HTML Help" "DummyApp.chm" "$INSTDIR"

  ; A class for 32-bit clients
  SetRegView 32
  WriteRegStr HKCR "CLSID\${CLSID_LEGACY32}" "" "Dummy Legacy Component"
  WriteRegStr HKCR "CLSID\${CLSID_LEGACY32}\InprocServer32" "" "$INSTDIR\DummyLegacy.dll"
  WriteRegStr HKCR "CLSID\${CLSID_LEGACY32}\InprocServer32" "ThreadingModel" "Both"
  ; and its tray library, started for 32-bit programs in the form Windows writes
  WriteRegExpandStr HKLM "Software\Microsoft\Windows\CurrentVersion\Run" "DummyTray32" '%SystemRoot%\System32\rundll32.exe "$INSTDIR\DummyLegacy.dll",ShowTray'
  SetRegView 64

  ; Shortcuts
  CreateDirectory "$SMPROGRAMS\DummyApp"
  CreateShortcut "$SMPROGRAMS\DummyApp\DummyApp.lnk" "$INSTDIR\DummyApp.exe"
  CreateShortcut "$SMPROGRAMS\DummyApp\DummyApp Help.lnk" "$INSTDIR\DummyApp.chm"
  CreateShortcut "$SMPROGRAMS\DummyApp\Uninstall DummyApp.lnk" "$INSTDIR\uninst.exe"
  CreateShortcut "$DESKTOP\DummyApp.lnk" "$INSTDIR\DummyApp.exe"
SectionEnd

Section "Uninstall"
  SetRegView 64
  DeleteRegKey HKLM "${UNINSTALL}"
  RMDir /r "$INSTDIR"
SectionEnd
