/*
 * Sets up and reads back the state the recover tests work on: files in the program folder, planted
 * registry values, and the rows of a tree. A test creates an UndoStore first, because its
 * constructor wipes records that would otherwise be counted with the new ones. PlantedEntries then
 * writes the values, and its full key names go to Remove, which has the scanner quarantine them.
 * RecoverList and RegeditExport show what that left in the database and the registry.
 */
#include "cleaner/tests/recover/RecoverTestSupport.h"
#include "cleaner/CheckedRowsRecovery.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "engine/undo/BackupFiles.h"
#include "foundation/sysinfo/CPUInfo.h"

using namespace testsupport;

namespace recovertest {

void UndoStore::Clear()
{
    DeleteFileW(CRecoverDatabase::NewDatabasePath());
    DeleteFileW(CRecoverDatabase::NewDatabasePath() + L".new");
    DeleteFileW(CRecoverDatabase::OldDatabasePath());
    // Paths of set-aside databases are asked for at run time, as their number is not fixed.
    for (const CString& aside : CRecoverDatabase::SetAsidePaths())
        DeleteFileW(aside);
    RemoveTree(CBackupFiles::FolderPath());
    RemoveTree(CRecoverDatabase::IndexFolderPath());
    RemoveTree(CCPUInfo().GetInstallPath() + L"BackupDB");
    // Only the index folder is made again after the wipe, ready for the index files the tests name
    // in it.
    CreateDirectoryW(CRecoverDatabase::IndexFolderPath(), nullptr);
}

CString UndoStore::IndexFile(LPCWSTR name)
{
    // No separator is added, so the folder path has to end in a backslash.
    return CRecoverDatabase::IndexFolderPath() + name;
}

// The root is only stored and put in front of names; the values are written through reg whatever
// it says. A caller must therefore pass a root that names the same hive.
PlantedEntries::PlantedEntries(const CString& rootName) : root(rootName)
{
    reg.SetString(L"Found", L"text", L"C:\\missing\\text.exe");
    reg.SetDword(L"Found", L"number", 7);
    reg.SetString(L"Whole", L"inside", L"C:\\missing\\inside.exe");
    reg.SetDword(L"Whole\\Below", L"deep", 3);
    reg.SetString(L"Kept", L"kept", L"C:\\missing\\kept.exe");
}

CString PlantedEntries::Key(LPCWSTR relative) const
{
    // An empty string gives the scratch key itself, while "Found" gives the root, a backslash and
    // the path of that subkey. Null is not allowed, since the first character is read.
    return root + L"\\" + (*relative ? reg.Sub(relative) : reg.Path());
}

void Remove(CVantorelScannerWrapper& scanner, const CString& indexFile, const CString& key, LPCWSTR value,
            LPCWSTR data, LPCWSTR category)
{
    scanner.m_strBackupDBFile = indexFile;
    // A failed assertion leaves only this helper and the calling test runs on, so a caller that
    // depends on the removal should check the record count.
    ASSERT_EQ(1, scanner.Quarantine(key, value, data, 0, category, 0)) << ToUtf8(key) << " " << ToUtf8(value);
}

std::string RegeditExport(const CString& key)
{
    const CString file = ProgramFolder() + L"recover-export.reg";
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A file left from an earlier export must go first, or a failed start would hand back old
        // content.
        DeleteFileW(file);
        RunProgram(L"C:\\windows\\regedit.exe /e \"" + file + L"\" \"" + key + L"\"", nullptr, 120000);
        std::vector<BYTE> bytes = ReadFileBytes(file);
        if (bytes.size() < 2)
            continue;
        // The bytes are taken as UTF-16, two to a character, and an odd last byte is dropped: 5
        // bytes give 2 characters.
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        DeleteFileW(file);
        std::string out = ToUtf8(CString(text.c_str()));
        out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
        return out;
    }
    return {};
}

std::vector<CRecoverRecord> RecoverList()
{
    std::vector<CRecoverRecord> records;
    CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records);
    return records;
}

bool FileExists(const CString& path)
{
    // Folders count as existing too, and a path whose attributes cannot be read counts as missing.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> RowValues(CLoomwatchTreeCtrl& tree)
{
    std::vector<std::string> values;
    for (HTREEITEM parent = tree.GetRootItem(); parent; parent = tree.GetNextItem(parent, TVGN_NEXT))
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextItem(child, TVGN_NEXT))
            values.push_back(ToUtf8(tree.GetItemText(child, kRecoverColumnValue)));
    // Sorting frees the expected lists from the order of rows in the tree. Duplicate values stay
    // in.
    std::sort(values.begin(), values.end());
    return values;
}

// Searches the children of the top rows only and returns the first exact match, case included;
// null means there is none.
HTREEITEM RowOf(CLoomwatchTreeCtrl& tree, LPCWSTR value)
{
    for (HTREEITEM parent = tree.GetRootItem(); parent; parent = tree.GetNextItem(parent, TVGN_NEXT))
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextItem(child, TVGN_NEXT))
            if (tree.GetItemText(child, kRecoverColumnValue) == value)
                return child;
    return nullptr;
}

} // namespace recovertest
