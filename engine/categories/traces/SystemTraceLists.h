// The categories of what Windows itself accumulates: the recycle bins' files,
// the clipboard's contents, the Application event log's records and the
// temporary files. Nothing is judged invalid: every trace is reported, and
// its removal takes no backup.
//
// Source files: RecycleBinWormList.cpp, ClipboardWormList.cpp,
// WinAppLogWormList.cpp, TempFileWormList.cpp, SystemTraceWorms.cpp (the
// removals).
#pragma once
#include "engine/scan/CategoryWorm.h"
#include "engine/scan/CategoryWormList.h"

// Recycle Bin File: each file and folder in the recycle bin of every drive.
class CRecycleBinWorm : public TCategoryWorm<CRecycleBinWorm, CATEGORY_RECYCLE_BIN> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CRecycleBinWormList : public TCategoryWormList<CRecycleBinWormList, CRecycleBinWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;

    // Reports the entries the search pattern lists, a folder after its
    // contents (with recurse); dot entries, links, entries both system and
    // hidden and the index files "info" and "info2" are passed over. 0 after a
    // failure, else 1.
    BYTE EnumerateRecycleBin(const CString& pattern, BYTE recurse);

    // The search patterns of one drive's recycle bin ("C:"): on Windows Vista
    // to 8 the folder of the logged-on user's SID (none without a SID), before
    // Vista "\RECYCLED" and the "\RECYCLER" folder of the first of sids.
    static CStringArray _RecycleBinPatterns(const CString& drive, bool vistaLayout, const CString& userSid,
                                            const CStringArray& sids);
    // "A:" to "Z:" for each drive that is there. The process's current drive
    // and folder are left alone.
    static CStringArray _PresentDrives();

protected:
    // Walks the recycle bin of every present drive, the "\RECYCLER" folders
    // before Vista with the first of sids, until the scan is stopped.
    void _SweepDrives(const CStringArray& sids);
};

// Clipboard: one finding when the clipboard holds data.
class CClipboardWorm : public TCategoryWorm<CClipboardWorm, CATEGORY_CLIPBOARD> {
public:
    using TCategoryWorm::TCategoryWorm;
    // Empties the clipboard.
    BYTE Quarantine() override;
};

class CClipboardWormList : public TCategoryWormList<CClipboardWormList, CClipboardWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
    // Adds up the bytes of the clipboard's formats (on Vista to 8 the bitmap
    // handle left out), up to the first one without measurable data; one
    // finding when that is not 0.
    void DoClipBoardScan();

    // The window the engine opens the clipboard for: the program's main
    // window, null (the default) in a program that has none.
    static void SetOwnerWindow(HWND window) { s_hOwnerWindow = window; }
    static HWND GetOwnerWindow() { return s_hOwnerWindow; }

private:
    static inline HWND s_hOwnerWindow = nullptr;
};

// Windows Application Log: one finding when the Application event log holds
// records (read and cleared through CEventLogAccess, EventLogAccess.h).
class CWinAppLogWorm : public TCategoryWorm<CWinAppLogWorm, CATEGORY_APPLICATION_LOG> {
public:
    using TCategoryWorm::TCategoryWorm;
    // Clears the log, without a backup file.
    BYTE Quarantine() override;
};

class CWinAppLogWormList : public TCategoryWormList<CWinAppLogWormList, CWinAppLogWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
};

// Temporary File: every file in the user's temporary folder, the Internet
// cache folder and the Windows Temp folder. The scan only reports them; the
// removal refuses a file another program holds open.
class CTempFileWorm : public TCategoryWorm<CTempFileWorm, CATEGORY_TEMP_FILE> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CTempFileWormList : public TCategoryWormList<CTempFileWormList, CTempFileWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
    // Reports the file found by the folder walk.
    void __CheckEnumeratedFile(const CString& path) override;

    // The folders walked, in order: the user's temporary folder (long form),
    // the Internet cache folder and the Windows folder's Temp. A folder that
    // is a drive's root is left out: a clean removes what the walk finds.
    CStringArray _TempFolders();
};
