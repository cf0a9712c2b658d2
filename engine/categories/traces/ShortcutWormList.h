// Windows/MSDOS Shortcut: the ".lnk" and ".pif" files of the system drive
// whose target is gone. The list walks the whole drive with the folder walk
// and reads each shortcut through the shell's link object; an item's removal
// deletes the shortcut file with a backup copy, which recovery puts back.
#pragma once
#include "engine/scan/CategoryWorm.h"
#include "engine/scan/CategoryWormList.h"

struct IShellLinkW;
struct IPersistFile;

class CShortcutWorm : public TCategoryWorm<CShortcutWorm, CATEGORY_SHORTCUT> {
public:
    using TCategoryWorm::TCategoryWorm;
    // Deletes the shortcut file through the file removal (backup and recover
    // record); 1 as well when it is gone already.
    BYTE Quarantine() override;
};

class CShortcutWormList : public TCategoryWormList<CShortcutWormList, CShortcutWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    // The walk of the system drive, with COM and one link object held for it.
    void Scan() override;
    // A ".lnk" or ".pif" file (path in lower case) whose target is not
    // present is reported; those of network neighbourhood folders and
    // "_default.pif" are passed over.
    void __CheckEnumeratedFile(const CString& path) override;

protected:
    // The target path the shortcut file names; empty when it does not load
    // into the link object or names no file-system path.
    CString _GetShortcutTarget(const CString& path);
    // Walks the folder tree with the link object made for it (Scan's steps
    // for a folder of the caller's choice).
    void _ScanFolder(const CString& folder);

    // Valid only while a walk runs.
    IShellLinkW* m_pShellLink = nullptr;
    IPersistFile* m_pPersistFile = nullptr;
};
