// CWorm: one entry a scan category found (a registry key or value, a file, a
// trace), the base of the item class of every category. What an item answers
// about its category comes from its class; the base holds the entry itself.
#pragma once
#include "foundation/registry/Registry.h"

class CRemovalSession;
struct ExpectedEntryState;

class CWorm {
public:
    // key: the full registry key with its root's name, or a file path; value:
    // the value name ("(Default)" for the unnamed one, empty for a whole key);
    // childFlag: shown below a reported key and removed with it; adminFlag:
    // the scanner's show-administrator-entries flag when the entry was found.
    CWorm(const CString& key, const CString& value, const CString& data, BYTE childFlag, BYTE adminFlag);
    virtual ~CWorm();
    CWorm(const CWorm&) = delete;
    CWorm& operator=(const CWorm&) = delete;

    // A new item of the same class with the same entry and flags and no
    // backup index file; the caller owns it.
    virtual CWorm* Clone() const = 0;
    // Removes the entry: 1 when it is gone afterwards, 0 on failure.
    virtual BYTE Quarantine() = 0;
    // The category id, severity (0 high, 1 medium, 2 low) and display name.
    virtual int GetTypeID() const = 0;
    virtual int GetKind() const = 0;
    virtual const CString& GetName() const = 0;
    // The category's registry value type (REG_SZ, REG_DWORD, REG_MULTI_SZ or
    // -1), kept in m_nValueType as well.
    virtual int GetValueType() = 0;

    const CString& GetKey() const { return m_strKey; }
    const CString& GetValue() const { return m_strValue; }
    const CString& GetData() const { return m_strData; }
    BYTE GetChildFlag() const { return m_byChildFlag; }
    BYTE GetAdminFlag() const { return m_byAdminFlag; }
    const CString& GetBackupDBFile() const { return m_strBackupDBFile; }
    void SetBackupDBFile(const CString& path) { m_strBackupDBFile = path; }
    // What the registry removals must find the entry holding (its key and
    // value as this item names them, engine/undo/EntryState.h), compared
    // through the key they hold just before the backup; nullptr (the
    // default): no comparison. The caller keeps it until the removal ends.
    void SetExpectedState(ExpectedEntryState* expected) { m_expectedState = expected; }
    // The clean run's removal session (engine/undo/RemovalSession.h), kept
    // by the caller until the removal ends; nullptr (the default): the
    // removal makes one of its own.
    void SetRemovalSession(CRemovalSession* session) { m_removalSession = session; }
    CRemovalSession* GetRemovalSession() const { return m_removalSession; }

    // 1 when key, value and data equal the other item's, each whole (a NUL
    // inside a value name counts) and without regard to case; the flags do
    // not count.
    BYTE IsEqual(const CWorm& other) const noexcept;

    // The removals the item classes' Quarantine calls (WormRemoval.cpp). Each
    // takes a backup first and writes the entry's recover record and its
    // record in the backup index file; an entry whose backup or records cannot
    // be kept is not removed (0), and a removal whose records fail is put back.
    // 1 as well when the entry is gone already (nothing is recorded then).
    BYTE __QuarantineRegistryKey(const CString& key);
    BYTE __QuarantineRegistryValue(const CString& key, const CString& value, const CString& data, int valueType);
    BYTE __DeleteWinFile(const CString& path, const CString& value, const CString& data, int valueType);
    // Deletes the folder's files, with recurse its subfolders too, and the
    // folder. Reparse points are never followed nor deleted through, and an
    // entry is deleted only while it still lies in the folder as walked.
    // 1 whether or not everything could be removed.
    BYTE DeleteFolder(const CString& folder, BYTE recurse);

    // The record of one removal, appended to NewRecoverDB.db and to the item's
    // backup index file: 1 when it reached the file.
    BYTE WriteToRemoveDB(const CString& key, const CString& value, const CString& data, int valueType,
                         const CString& backupFile);
    BYTE _WriteToBackupDB(const CString& key, const CString& value, const CString& data, int valueType,
                          const CString& backupFile);
    // Appends the text's UTF-16 code units at the end of the open file.
    static BYTE WriteToFile(HANDLE file, const CString& text);

    // "HKEY_...\sub\key" (or "HKLM\...") into its root and the path below it.
    BYTE __SplitKeyAndHive(const CString& key, CString& subKey, HKEY& root);
    CString _GetBackupFolderPath();
    // Saves root\subKey into a new backup file, whose name is handed back.
    BYTE _BackupRegistryKey(const CString& subKey, HKEY root, CString& fileName);

protected:
    CString m_strKey;
    CString m_strValue;
    CString m_strData;
    BYTE m_byChildFlag;
    BYTE m_byAdminFlag;
    CRegistry m_objRegistry;      // the item's own, 32-bit view, for removals
    CString m_strBackupDBFile;    // the clean run's backup index file
    int m_nValueType = -1;
    ExpectedEntryState* m_expectedState = nullptr;
    CRemovalSession* m_removalSession = nullptr;
};

// The whole texts are equal without regard to case, as CompareNoCase compares
// them up to a NUL, NULs inside them included.
bool SameTextNoCase(const CString& a, const CString& b) noexcept;
