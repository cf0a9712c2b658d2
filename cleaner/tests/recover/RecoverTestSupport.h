// What the recover dialogs' tests share: the test program's own undo store
// (recover databases, backup and index folders), entries planted below a
// scratch key and removed as a clean removes them, the registry as regedit
// exports it, and the dialogs opened modeless in a host window.
#pragma once
#include "cleaner/VantorelScannerWrapper.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "foundation/backups/RecoverDatabase.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace recovertest {

// The program folder's NewRecoverDB.db, RecoverDB.db and the folders Backup,
// NewBackupDB and BackupDB, empty while it lives and afterwards.
class UndoStore {
public:
    UndoStore() { Clear(); }
    ~UndoStore() { Clear(); }
    UndoStore(const UndoStore&) = delete;
    UndoStore& operator=(const UndoStore&) = delete;
    static void Clear();
    // The path of a clean run's index file of that name in NewBackupDB\.
    static CString IndexFile(LPCWSTR name);
};

// A scratch key holding what the tests remove: the text value "Found\text",
// the number "Found\number" (kept in a value file when removed), the key
// "Whole" with a value and a subkey, and the text value "Kept\kept".
class PlantedEntries {
public:
    explicit PlantedEntries(const CString& root = L"HKEY_CURRENT_USER");
    testsupport::ScratchRegKey reg;
    // The key's full name as the clean records it, under root.
    CString Key(LPCWSTR relative) const;
    CString root;
};

// One entry removed as a clean removes it, with its backup and its records
// in NewRecoverDB.db and in the index file (value "" for a whole key).
void Remove(CVantorelScannerWrapper& scanner, const CString& indexFile, const CString& key, LPCWSTR value,
            LPCWSTR data, LPCWSTR category);

// The key's tree as "regedit /e" exports it, UTF-8 without carriage returns;
// empty when regedit wrote nothing (it is started twice: Wine now and then
// fails to start a program).
std::string RegeditExport(const CString& key);

// The records of NewRecoverDB.db.
std::vector<CRecoverRecord> RecoverList();
bool FileExists(const CString& path);

// The value texts of the child rows of a tree-list.
std::vector<std::string> RowValues(CLoomwatchTreeCtrl& tree);
HTREEITEM RowOf(CLoomwatchTreeCtrl& tree, LPCWSTR value);

} // namespace recovertest
