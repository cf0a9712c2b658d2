// The categories that check registry areas Windows keeps itself: programs
// started at logon, Start menu order entries, shared DLL counts, installed
// fonts, application event sounds, help file registrations and empty keys
// under the software hives. Each is a list class, whose Scan walks its keys,
// and an item class, whose Quarantine removes one finding: the value for the
// startup, shared DLL, font and help file categories, the key for the others.
//
// Source files: ValueCategoryLists.cpp (the four value walks),
// StartMenuItemWormList.cpp, SoundAppEventWormList.cpp,
// EmptyRegKeyWormList.cpp, SystemRegistryWorms.cpp (the removals).
#pragma once
#include "engine/scan/CategoryWorm.h"
#include "engine/scan/CategoryWormList.h"

// Startup Program: values of the Run keys whose command line names no
// present file.
class CStartupWorm : public TCategoryWorm<CStartupWorm, CATEGORY_STARTUP> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CStartupWormList : public TCategoryWormList<CStartupWormList, CStartupWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
};

// Start Menu Item: MenuOrder keys of folders that are in neither the user's
// nor the common Start menu.
class CStartMenuItemWorm : public TCategoryWorm<CStartMenuItemWorm, CATEGORY_START_MENU> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CStartMenuItemWormList : public TCategoryWormList<CStartMenuItemWormList, CStartMenuItemWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;

protected:
    // root\key stands for the folder relative to the Start menu: when it is
    // in neither Start menu folder, the key is reported with its contents and
    // its subkeys are not looked at; otherwise each subkey is checked as the
    // folder's subfolder of the same name.
    void _CheckMenuOrderKey(HKEY root, const CString& key, const CString& folder, const CString& userFolder,
                            const CString& commonFolder);
};

// Shared DLL: SharedDlls values whose name is no present file.
class CSharedDLLWorm : public TCategoryWorm<CSharedDLLWorm, CATEGORY_SHARED_DLL> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CSharedDLLWormList : public TCategoryWormList<CSharedDLLWormList, CSharedDLLWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
};

// Font: installed fonts whose file is not present; a bare file name is
// looked for in the Windows Fonts folder.
class CFontWorm : public TCategoryWorm<CFontWorm, CATEGORY_FONT> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CFontWormList : public TCategoryWormList<CFontWormList, CFontWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
};

// Sound & App Events: ".Default" and ".Current" keys of application events
// whose sound file is not present.
class CSoundAppEventWorm : public TCategoryWorm<CSoundAppEventWorm, CATEGORY_SOUND_EVENTS> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CSoundAppEventWormList : public TCategoryWormList<CSoundAppEventWormList, CSoundAppEventWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;

protected:
    // The names of the keys that hold an event's sound file.
    static CStringArray _EventKeyNames();
};

// Help File: help registrations whose folder and file name give no present
// file.
class CHelpFileWorm : public TCategoryWorm<CHelpFileWorm, CATEGORY_HELP_FILE> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CHelpFileWormList : public TCategoryWormList<CHelpFileWormList, CHelpFileWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
};

// Empty Registry Key: direct subkeys of the software keys that hold no data
// anywhere below them.
// Whether the key (its full text, "HKEY_CURRENT_USER\\SOFTWARE\\Classes") is
// one Windows keeps whatever it holds: the root of a hive or one of the
// shared keys of the software keys. Such a key is never offered, nor removed.
bool IsKeyWindowsKeeps(const CString& keyText);

class CEmptyRegKeyWorm : public TCategoryWorm<CEmptyRegKeyWorm, CATEGORY_EMPTY_KEY> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CEmptyRegKeyWormList : public TCategoryWormList<CEmptyRegKeyWormList, CEmptyRegKeyWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;

protected:
    // Reports each empty direct subkey of hive\parent with its contents; a
    // registry link is passed over.
    void _FindEmptySubKeys(HKEY hive, const CString& parent);
    // 1 when the open key holds something: a named value, data longer than
    // an empty unnamed text, a registry link, or a subkey that holds something
    // ("VirtualStore" and subkeys that do not open do not count). 1 as well
    // when the scan is stopped or the key cannot be queried or checked: a
    // doubtful key is never empty.
    BYTE _CheckAllPossibleEmptyKeys(HKEY key);
};
