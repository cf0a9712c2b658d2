// The categories whose findings are registry entries of installed programs
// and of the user's own keys: application registrations whose program or
// folder is gone, the user's recent-file lists naming missing files, network
// shares of missing folders, the most-recently-used lists (traces, listed
// whole), and the deep scan of every value in the user and machine hives
// whose text is a path that does not exist.
//
// Source files: ApplicationInfoWormList.cpp, CurrentUserWormList.cpp,
// SharedFolderWormList.cpp, MRUWormList.cpp, DeepScanWormList.cpp (with the
// path kind that the application and deep scan categories share),
// ApplicationUserWorms.cpp (the removals).
#pragma once
#include "engine/scan/CategoryWorm.h"
#include "engine/scan/CategoryWormList.h"

class CPathExpander;

// How the application and deep scan categories judge a value name or text:
// 1 when stopped, 3 for a text that is no path candidate (neither a backslash
// nor all of dot, colon and percent sign, or not 5 to 260 characters long),
// 4 for a present path, 2 for a missing one the expander saw as a path, 3
// otherwise.
int PathKindOfText(const CString& text, BYTE stopped, CPathExpander& expander);

// Application Info: Installer folder values naming a missing folder, and
// application-path and uninstall keys whose program is gone (the machine's,
// then the user's own uninstall entries of a per-user installation).
class CApplicationInfoWorm : public TCategoryWorm<CApplicationInfoWorm, CATEGORY_APPLICATION_INFO> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CApplicationInfoWormList : public TCategoryWormList<CApplicationInfoWormList, CApplicationInfoWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    int GetPathKind(const CString& text) override;
    void Scan() override;

protected:
    // The subkeys of root\uninstallKey, last to first, whose
    // UninstallString, or else QuietUninstallString, names no present
    // program; a subkey with neither value is left out.
    void _FindGoneUninstallEntries(const CString& uninstallKey, CStringArray& names,
                                   HKEY root = HKEY_LOCAL_MACHINE);
    // The same reported whole.
    void _ReportGoneUninstallEntries(const CString& uninstallKey, HKEY root);
    // Reports whole the application-path subkeys of HKEY_LOCAL_MACHINE\key
    // without a present path in them; with bareNameTest a subkey whose own
    // name is a program the expander finds is left out.
    void _ReportGoneAppPaths(const CString& key, BYTE bareNameTest);
};

// Logged On User: values of the current user's recent-file lists that name a
// missing file.
class CCurrentUserWorm : public TCategoryWorm<CCurrentUserWorm, CATEGORY_LOGGED_ON_USER> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CCurrentUserWormList : public TCategoryWormList<CCurrentUserWormList, CCurrentUserWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
    // The recent-file list keys under HKEY_CURRENT_USER, in the order walked.
    static const CStringArray& RecentFileListKeys();
};

// Shared Folder: network shares (values of the server service's Shares key)
// whose folder no longer exists.
class CSharedFolderWorm : public TCategoryWorm<CSharedFolderWorm, CATEGORY_SHARED_FOLDER> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CSharedFolderWormList : public TCategoryWormList<CSharedFolderWormList, CSharedFolderWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
    // The server service's shares, below HKEY_LOCAL_MACHINE.
    static const CString& SharesKey();
};

// MRU Entries: every entry of the most-recently-used lists, a trace rather
// than a fault.
class CMRUWorm : public TCategoryWorm<CMRUWorm, CATEGORY_MRU> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CMRUWormList : public TCategoryWormList<CMRUWormList, CMRUWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
    // The list keys under HKEY_CURRENT_USER whose values are reported, in
    // the order walked.
    static const CStringArray& ListKeys();
    // The open/save dialog list whose subkeys are reported on the Windows of
    // the version tag: OpenSavePidlMRU on "Windows Vista" (exactly), else
    // OpenSaveMRU.
    static const CString& OpenSaveListKey(const CString& osTag);
};

// Deep Scan: any value in the user hives and the machine hives whose name or
// text is a path that does not exist.
class CDeepScanWorm : public TCategoryWorm<CDeepScanWorm, CATEGORY_DEEP_SCAN> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override;
};

class CDeepScanWormList : public TCategoryWormList<CDeepScanWormList, CDeepScanWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    int GetPathKind(const CString& text) override;
    void Scan() override;

protected:
    // Walks root\subKey, when it opens, with the key text keyText.
    void _WalkHive(HKEY root, const CString& subKey, const CString& keyText);
};
