// CSystemScanner: the front object of the scan engine. A program derives its
// scanner from it, implements the four notifications and calls it on one
// thread. It runs the scan categories one list at a time, keeps what every
// category list shares (stop flag, show-administrator-entries flag, ignore
// lines, registry object, path expander, user SIDs and profile folders) and
// keeps the categories' ignore lists.
//
// Source files: SystemScanner.cpp (construction, flags, scanning),
// SystemScannerIgnore.cpp (the ignore lists).
#pragma once
#include <atomic>
#include <vector>
#include "classlib/Collections.h"
#include "engine/pathexpander/PathExpander.h"
#include "engine/scan/CategoryTable.h"
#include "engine/scan/EngineBuild.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"

class CRemovalSession;
class CWormList;
struct CRecoverRecord;
struct ExpectedEntryState;

class CSystemScanner {
public:
    // The most ids StartSanning reads (the scan library's build: 20).
    static constexpr int MAX_SCAN_IDS = engine::kScanLibraryBuild ? 20 : 15;
    // The progress code sent after a category is that id plus this (the scan
    // library's build: the category count, so that no end code is an id).
    static constexpr int PROGRESS_END_OFFSET = engine::kScanLibraryBuild ? CATEGORY_COUNT : 15;

    CSystemScanner();
    // Saves a changed current list, then unloads the user hives the lists
    // loaded.
    virtual ~CSystemScanner();
    CSystemScanner(const CSystemScanner&) = delete;
    CSystemScanner& operator=(const CSystemScanner&) = delete;

    // One entry a category list reports during a scan; count: the category's
    // findings so far, this one included.
    virtual void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                              int categoryId, int kind, const CString& name, BYTE flag2, int count) = 0;
    // One stored ignore entry LoadIgnoreList lists; count is -1.
    virtual void OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                               int categoryId, int kind, const CString& name, BYTE adminFlag, int count) = 0;
    // One record of a recover database.
    virtual void OnRecoverEntry(const CString& key, const CString& value, const CString& data, int categoryId,
                                int valueType, const CString& backupFile) = 0;
    // The id before a category runs, the id + PROGRESS_END_OFFSET after it.
    virtual void OnScanProgress(int code) = 0;

    // Sets the stop flag and the path expander's; may be called from another
    // thread while a scan runs.
    void SetStopFlag(BYTE flag);
    BYTE GetStopFlag() const { return m_byStopFlag; }
    void SetShowAdminIgnoreDb(BYTE flag) { m_byShowAdminIgnoreDb = flag; }
    BYTE GetShowAdminIgnoreDb() const { return m_byShowAdminIgnoreDb; }
    // 1 when the DWORD ShowAdminIgnoreDb under the product key (64-bit view)
    // is non-zero, 0 otherwise or when it is missing: what a program gives
    // SetShowAdminIgnoreDb right after constructing its scanner.
    static BYTE ReadShowAdminIgnoreDb(HKEY root = HKEY_LOCAL_MACHINE, LPCWSTR subKey = CSTR_PRODUCT_KEY);
    // The id of the display name (exact, case included); -1 for any other.
    static int _GetCategoryId(const CString& name);

    // Runs the categories of ids in turn, up to MAX_SCAN_IDS of them or the
    // first negative id (null: none), while the stop flag is clear: 1 when
    // each ran.
    BYTE StartSanning(const int* ids);
    // Runs one category with a fresh list: 0 when it has none.
    BYTE _Scan(int id);
    // Makes the id's list current (the current one is kept when it is the
    // id's), its stored ignore entries loaded: 0 when there is none. A list
    // whose ignore file could not be read is made all the same, without them.
    BYTE _InitScanner(int id);
    // Saves the current list's ignore file when it changed and deletes it.
    void _CleanUpWormList();

    // Puts an entry on its category's ignore list and writes the category's
    // ignore file: 1 when the file now holds it; 0 when held already,
    // covered by an ignore line, the category is unknown or keeps no ignore
    // file, its list holds as many entries as a file can, its ignore file
    // could not be read (writing would lose what it holds) or not be written.
    BYTE AddEntryInIgnoreDB(const CString& key, const CString& value, const CString& data, BYTE flag1,
                            const CString& name, BYTE flag2);
    // Takes an entry equal in key, value, data and both flags off its
    // category's ignore list and writes the file: 1 when there was one and
    // the file no longer holds it; 0 otherwise, as for AddEntryInIgnoreDB.
    BYTE RemoveEntryFromIgnoreDB(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                 const CString& name, BYTE flag2);
    // Lists the stored ignore entries of the categories 0 to 14 (the scan
    // library's build: its categories but the file ones) through OnIgnoreEntry; administrator entries only with the show flag set. A
    // category whose ignore file could not be read is passed over and noted
    // (IsIgnoreListUnreadable).
    void LoadIgnoreList();
    // Reads the id's ignore file into the list, not counted as a change: 1
    // when the list holds what the file stores (nothing when there is no
    // file); 0, logged with the reason, when the file is there but could not
    // be opened or read, or is damaged.
    BYTE _LoadIgnoreDB(int id, CWormList* list);
    // Writes the list's items to the id's ignore file: 1 when the file holds
    // them now; 0, logged with the reason, when it is as it was.
    BYTE _SaveIgnoreDB(int id, CWormList* list);
    // 1 when the last StartSanning or LoadIgnoreList could not read the id's
    // ignore file: the category's findings were reported without its stored
    // entries left out (or its entries not listed), and Quarantine refuses to
    // remove them.
    BYTE IsIgnoreListUnreadable(int id) const;

    // Removes one found entry through an item of the named category, with the
    // backup index file m_strBackupDBFile: 1 when it is gone (a child entry,
    // flag1 set, goes with its key: 1 at once), 0 otherwise; 0 without
    // touching it when the last scan could not read the category's ignore
    // file (IsIgnoreListUnreadable). With expected, a registry entry is
    // removed only while it holds what expected names (CWorm::SetExpectedState).
    BYTE Quarantine(const CString& key, const CString& value, const CString& data, BYTE flag1,
                    const CString& name, BYTE flag2, ExpectedEntryState* expected = nullptr);
    // What the removals of a clean run share (engine/undo/RemovalSession.h),
    // kept by the caller while it is set; nullptr (the default): each removal
    // makes its own.
    void SetRemovalSession(CRemovalSession* session) { m_pRemovalSession = session; }
    // Appends a record of an entry of the named category to NewRecoverDB.db.
    void UpdateRemoveDB(const CString& key, const CString& value, const CString& data, const CString& name,
                        const CString& backupFile);
    // Lists the records of RecoverDB.db, of the databases set aside as
    // damaged, then of NewRecoverDB.db, through OnRecoverEntry. 0 when a
    // database exists but could not be read (its path is then among
    // GetUnreadableRecoverFiles, and in the log).
    BYTE LoadRecoverList();
    const std::vector<CString>& GetUnreadableRecoverFiles() const { return m_unreadableRecoverFiles; }
    // Where the records begin that the last LoadRecoverList could not read
    // (kept in their files as they are, and not listed).
    const std::vector<CRecoverDatabase::UnreadableRecord>& GetUnreadableRecoverRecords() const
    {
        return m_unreadableRecoverRecords;
    }
    // Lists the records of the backup index files named in m_arrOldBackupDBNames
    // ("BackupDB\") and m_arrNewBackupDBNames ("NewBackupDB\") that can still be
    // restored; deletes the index files without any.
    void LoadBackupList();
    BYTE _ReadFromBackupDB(const CString& folder, const CStringArray& names, BYTE oldFormat);
    // Whether the entry of an index record can still be put back: its backup
    // file is in the backup folder, or (a value kept in its text) the value is
    // missing now. What LoadBackupList lists.
    bool CanStillRestore(const CRecoverRecord& record);
    // Puts one removed entry back from a record's fields: 1 on success.
    BYTE Recover(const CString& key, const CString& value, const CString& data, int valueType,
                 const CString& backupFile);

    // What the category lists share.
    const CStringArray& GetIgnoreLines() const { return m_arrIgnoreLines; }
    CRegistry& GetRegistry() { return m_objRegistry; }
    CPathExpander& GetPathExpander() { return m_objPathExpander; }
    CStringArray& GetSIDArray() { return m_arrSIDs; }
    CMapStringToString& GetProfileMap() { return m_mapProfiles; }
    // A hive a list loaded under HKEY_USERS\sid, unloaded with the scanner.
    void NoteLoadedHive(const CString& sid) { m_arrLoadedHives.Add(sid); }

    CWormList* GetCurrentList() const { return m_pWormList; }
    int GetCurrentCategory() const { return m_nCategoryId; }

    // The clean run's backup index file, set before removals.
    CString m_strBackupDBFile;
    // File names of the backup index files in "BackupDB\" and "NewBackupDB\".
    CStringArray m_arrOldBackupDBNames;
    CStringArray m_arrNewBackupDBNames;

private:
    // Deletes the current list without saving.
    void _DeleteWormList();
    // Writes the current list's ignore file when it changed since: 1 when
    // the file holds the list; a list that could not be written is deleted,
    // so that what the scanner holds is what the file holds.
    BYTE _SaveChangedList();
    void _UnloadLoadedHives();

    CWormList* m_pWormList = nullptr;
    CRemovalSession* m_pRemovalSession = nullptr;
    int m_nCategoryId = -1;
    // Whether the current list's ignore file was read when it was made.
    BYTE m_byIgnoreListRead = 1;
    // The ids whose ignore file the last StartSanning or LoadIgnoreList could
    // not read.
    CDWordArray m_arrUnreadableIgnoreLists;
    std::atomic<BYTE> m_byStopFlag{0};
    BYTE m_byShowAdminIgnoreDb = 0;
    std::vector<CString> m_unreadableRecoverFiles;
    std::vector<CRecoverDatabase::UnreadableRecord> m_unreadableRecoverRecords;
    CStringArray m_arrIgnoreLines;
    CRegistry m_objRegistry;
    CPathExpander m_objPathExpander;
    CStringArray m_arrSIDs;
    CMapStringToString m_mapProfiles;
    CStringArray m_arrLoadedHives;
};
