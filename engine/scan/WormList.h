// CWormList: the found items of one scan category, the base of every
// category's list class. It decides for each new finding whether it reaches
// the scanner's OnFoundEntry or is dropped (covered by an ignore line, or held
// already: the category's stored ignore entries are loaded into the list
// before its walk). Constructing a list refreshes the scanner's user SID list
// and profile map and loads the hives of users whose registry is not loaded.
//
// A category's list class derives from TCategoryWormList (CategoryWormList.h),
// which makes its items and keeps its class-wide found counter.
#pragma once
#include "classlib/Collections.h"
#include "engine/scan/ClassesView.h"
#include "engine/scan/EngineBuild.h"
#include "engine/scan/Worm.h"
#include <string>
#include <unordered_map>
#include <unordered_set>

class CSystemScanner;
class CPathExpander;

class CWormList : public CArray<CWorm*, CWorm*> {
public:
    // A list without a scanner behaves as a stopped one.
    explicit CWormList(CSystemScanner* scanner);
    // Destroys every held item.
    virtual ~CWormList();
    CWormList(const CWormList&) = delete;
    CWormList& operator=(const CWormList&) = delete;

    // How __CheckAllPossiblePathEntry judges a text: 1 stopped, 2 an invalid
    // path, 3 not a path, 4 a valid path. The base: 4.
    virtual int GetPathKind(const CString& text);
    // The per-file hook of the folder walk; the base does nothing.
    virtual void __CheckEnumeratedFile(const CString& path);
    // Makes an item of the category, counts it and hands it to
    // __ReportInvalidEntry: 1 reported, 0 dropped.
    virtual BYTE ReportNewWorm(const CString& key, const CString& value, const CString& data, BYTE flag1,
                               BYTE flag2) = 0;
    // Makes an item of the category and hands it to __AddNewToIgnoreList.
    virtual BYTE AddNewWormToIgnoreList(const CString& key, const CString& value, const CString& data,
                                        BYTE flag1, BYTE flag2) = 0;
    // The category's walk.
    virtual void Scan() = 0;
    // The category class's found counter of the running scan.
    virtual int DecreaseWormCount() = 0;
    virtual int GetWormCount() = 0;
    virtual void ResetWormCount() = 0;
    virtual int IncreaseWormCount() = 0;

    // Takes the item: 0 when stopped or dropped (the count is taken back),
    // else OnFoundEntry, the item is held and 1 returned.
    BYTE __ReportInvalidEntry(CWorm* item);
    // Takes the item: held (1) unless it is dropped (0); a change unless the
    // list is loading.
    BYTE __AddNewToIgnoreList(CWorm* item);
    // 1 when the item is covered by an ignore line or held already (key, value
    // and data without regard to case).
    BYTE __LookupIgnoreList(const CWorm* item);
    // Destroys the first held item equal to the entry, flags included; 1 when
    // there was one.
    BYTE RemoveWorm(const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2);
    BYTE IsScanStopped() const;
    // 1 when a file of exactly this name (case included) is among the "*.dat"
    // files of the backup folder.
    static BYTE FindFileInBackupFolder(const CString& fileName);

    void SetLoading(BYTE loading) { m_byLoading = loading; }
    BYTE IsLoading() const { return m_byLoading; }
    BYTE IsChanged() const { return m_byChanged; }
    void ClearChanged() { m_byChanged = 0; }
    int GetReportedCount() const { return m_nReportedCount; }

protected:
    void _UpdateSIDArray();
    void _UpdateUserProfileDirMap();
    void _LoadAllUsersKey();

    // The registry and folder walkers of the categories' Scan bodies
    // (__Check... and __Find...) are members here too; they live in their own
    // source files.

    // Path tests on registry data. __CheckFilePath: 1 when some text value of
    // the key tree is a present path (CheckPath in plain mode, else
    // CheckFilePath). __FindInvalidPathEntries leaves in names the subkeys of
    // root\subKey without such a path; 1 when any is left.
    BYTE __CheckFilePath(HKEY key, BYTE plainMode);
    BYTE __FindInvalidPathEntries(const CString& subKey, CStringArray& names, HKEY root, BYTE plainMode);
    // One value's path: 1 valid (or stopped), 2 key missing, 3 value missing
    // or empty, 4 invalid path; text gets the trimmed value.
    int __CheckFilePathInData(const CString& key, const CString& valueName, HKEY root, CString& text);
    int __CheckFolderPathInData(const CString& key, const CString& valueName, HKEY root, CString& text);
    // 1 unless a recorded server path of the class id is missing and none is present.
    BYTE __IsCLSIDHavingValidPathEntries(const CString& clsid);

    // Reporting walkers: a whole key with its contents as child rows, named
    // subkeys, and every text value of a key.
    void __EnumerateKeyAndReportToUI(HKEY key, const CString& keyText);
    void __ReportInvalidKey(const CString& subKey, HKEY root);
    void __ReportInvalidIDToUI(const CString& subKey, const CStringArray& names, HKEY root);
    void _EnumValueAndReportToUI(HKEY key, const CString& keyText, HKEY root);
    void __ReportAllValueAndDataToUI(const CString& subKey, HKEY root);
    void __ReportAllValueAndDataToUIForAllUsers(const CString& subKey);
    // Values whose name (namesArePaths) or data is not a present path
    // (CheckPath in plain mode, else CheckFilePath; dataIsFolder tests the
    // data followed by the value name). The wrappers walk root\subKey.
    void _EnumValueEntryWithInvalidPath(HKEY key, const CString& keyText, HKEY root, BYTE namesArePaths,
                                        BYTE plainMode, BYTE dataIsFolder);
    void _EnumValueEntryWithInvalidPathOf(const CString& subKey, HKEY root, BYTE namesArePaths, BYTE dataIsFolder);
    void __FindInvalidFilePathInRegData(const CString& subKey, HKEY root);
    void __FindInvalidFilePathInRegDataForAllUsers(const CString& subKey);
    void __FindInvalidFilePathInRegValue(const CString& subKey, HKEY root);
    void __FindInvalidFilePathInRegDataPlusValue(const CString& subKey, HKEY root);
    // Multi-string values of root\subKey none of whose strings holding token
    // (lower case) names a present path; joined strings are reported.
    void __FindInvalidPathInMultiStringData(const CString& subKey, const CString& token, HKEY root);

    // Values of the key tree judged by GetPathKind: a value whose name or
    // data is an invalid path (kind 2) is reported, unless its name is a valid
    // one. Nothing below HKEY_LOCAL_MACHINE ...\ActiveX Compatibility.
    BYTE __CheckAllPossiblePathEntry(HKEY key, const CString& keyText);
    void __FindInvalidFolderPathInRegValue(const CString& subKey, HKEY root);

    // Keys named in names (at any depth below root\subKey) whose unnamed
    // value names a path that is not present are reported with their contents;
    // 1 when a stop left keys unexamined.
    BYTE __FindInvalidKey(const CString& subKey, const CStringArray& names, HKEY root);
    BYTE __FindInvalidKeyForAllUsers(const CString& subKey, const CStringArray& names);
    BYTE _EnumerateForInvalidKey(HKEY key, const CString& keyText, const CStringArray& names, HKEY root);
    BYTE _SearchInIgnoreList(const CString& name, const CString& keyText, const CStringArray& names, HKEY root);

    // Walks a folder tree (reparse points, System Volume Information and
    // Windows.old passed over) and hands each file's lower-cased path to
    // __CheckEnumeratedFile.
    void __Scan(const CString& folder);

    // Calls walk(root, path) for the user's hive: HKEY_CURRENT_USER and the
    // path; in the scan library's build HKEY_USERS and "<user>\path" for each
    // user of the SID list, while the scan runs (a user whose hive is not
    // loaded has no such key and yields nothing).
    template <class Walk>
    void _ForEachUserHive(const CString& subKey, Walk walk)
    {
        if constexpr (!engine::kScanLibraryBuild) {
            walk(HKEY_CURRENT_USER, subKey);
        } else if (m_pSIDArray) {
            for (INT_PTR i = 0; i < m_pSIDArray->GetSize() && !IsScanStopped(); ++i)
                walk(HKEY_USERS, m_pSIDArray->GetAt(i) + L"\\" + subKey);
        }
    }

    // ReportNewWorm with the scanner's show-administrator-entries flag.
    BYTE _ReportWalked(const CString& key, const CString& value, const CString& data, BYTE flag1);

    int m_nReportedCount = 0;
    CSystemScanner* m_pScanner;
    // The held items by a hash of key, value and data that texts equal without
    // regard to case share: __LookupIgnoreList compares an entry only with
    // the items of its hash. Kept by the base's own Add; made anew after a
    // removal, or when the item count shows the array changed otherwise.
    std::unordered_multimap<size_t, const CWorm*> m_mapHeld;
    INT_PTR m_nHeldIndexed = 0;
    void _NoteHeld(const CWorm* item);
    bool _IsHeld(const CWorm& item);
    // The reported registry entries by the name of the key their path leads
    // to (links followed) and their value and data, in lower case: an entry
    // met again through a link is the one reported before.
    std::unordered_set<std::wstring> m_setReachedEntries;
    // The key the last entry named and the name it led to: the entries of
    // one key come one after another.
    CString m_strLastReachedKey;
    CString m_strLastReachedName;
    CString _ReachedEntry(const CWorm& item);
    bool _WasReachedBefore(const CWorm& item);
    BYTE m_byLoading = 0;
    BYTE m_byChanged = 0;
    CRegistry* m_pRegistry = nullptr;
    CPathExpander* m_pExpander = nullptr;
    CStringArray* m_pSIDArray = nullptr;
    CMapStringToString* m_pProfileMap = nullptr;
    // The classes as the user sees them (the user's over the machine's).
    CClassesView m_classesView;
};
