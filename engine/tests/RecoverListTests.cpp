// Listing what can be recovered: the recover databases, the clean runs'
// index files (only entries that can still be put back; spent files are
// deleted), and records written back by UpdateRemoveDB.
#include "engine/undo/BackupFiles.h"
#include "engine/scan/WormList.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "engine/tests/EngineTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using enginetest::CRecordingScanner;
using enginetest::UndoStore;
using testsupport::ScratchRegKey;

namespace {

// The text goes to disk as raw UTF-16 with neither a byte order mark nor a closing null. GetLength
// counts characters of two bytes each, so 10 characters become 20 bytes.
void Write(const CString& file, const std::vector<CRecoverRecord>& records, LPCWSTR separator)
{
    CString text = CRecoverDatabase::Serialise(records, separator);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.GetString());
    testsupport::WriteFileBytes(file, std::vector<BYTE>(bytes, bytes + text.GetLength() * 2));
}

bool Exists(const CString& path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(RecoverList, ListsIndexRecordsThatCanStillBeRestoredAndDeletesSpentFiles)
{
    UndoStore store;
    ScratchRegKey key;
    key.SetString(L"", L"present", L"x");
    CString full = L"HKEY_CURRENT_USER\\" + key.Path();
    CString backupFolder = CBackupFiles::FolderPath();
    testsupport::WriteFileBytes(backupFolder + L"\\1 2 2013 10-00-00[Kept].dat", {1});

    const CRecoverRecord missingValue{full, L"absent", L"C:\\a.exe", 0, 1, L"-"};
    const CRecoverRecord keptBackup{full + L"\\Kept", L"-", L"-", 11, 0, backupFolder + L"\\1 2 2013 10-00-00[Kept].dat"};
    // The [Lost] file is not written to disk, unlike the [Kept] one above, so this record has
    // nothing to be restored from and must drop out of both index files that hold it.
    const CRecoverRecord lostBackup{full + L"\\Lost", L"-", L"-", 11, 0, backupFolder + L"\\1 2 2013 10-00-00[Lost].dat"};
    // The scratch key already holds "present", so this value is back in place and its record
    // counts as spent.
    const CRecoverRecord valueBack{full, L"present", L"x", 0, 1, L"-"};
    // Value name and backup file are both "-", which leaves nothing that could be put back.
    const CRecoverRecord neither{full, L"-", L"x", 0, 1, L"-"};
    CString folder = CRecoverDatabase::IndexFolderPath();
    Write(folder + L"01_02_2013 10-00-00", {missingValue, lostBackup, keptBackup}, L"\r\n");
    // All three records here are spent, each for a different reason, which is what lets the file
    // be deleted. The file before it still holds two usable records and has to stay.
    Write(folder + L"02_02_2013 10-00-00", {valueBack, neither, lostBackup}, L"\r\n");
    // Spent too, but holding a line that is no record: kept.
    CString damaged = CRecoverDatabase::Serialise({valueBack}, L"\r\n") + L"\r\nHKEY_CURRENT_USER\\SOFT";
    testsupport::WriteFileBytes(folder + L"03_02_2013 10-00-00",
                                std::vector<BYTE>(reinterpret_cast<const BYTE*>(damaged.GetString()),
                                                  reinterpret_cast<const BYTE*>(damaged.GetString()) +
                                                      damaged.GetLength() * 2));

    CRecordingScanner scanner;
    scanner.m_arrNewBackupDBNames.Add(L"01_02_2013 10-00-00");
    scanner.m_arrNewBackupDBNames.Add(L"02_02_2013 10-00-00");
    scanner.m_arrNewBackupDBNames.Add(L"03_02_2013 10-00-00");
    // A listed name with no file behind it must be passed over, adding no record and not stopping
    // the load.
    scanner.m_arrNewBackupDBNames.Add(L"not there");
    scanner.LoadBackupList();

    // Records come in the order of their lines in the index file, with the lost backup dropped
    // from between the two that remain.
    EXPECT_EQ((std::vector<CRecoverRecord>{missingValue, keptBackup}), scanner.recovered);
    EXPECT_TRUE(Exists(folder + L"01_02_2013 10-00-00"));
    EXPECT_FALSE(Exists(folder + L"02_02_2013 10-00-00")) << "nothing in it can be restored";
    EXPECT_TRUE(Exists(folder + L"03_02_2013 10-00-00")) << "what was not understood went with it";
}

TEST(RecoverList, OldIndexFilesHaveFiveLinesAndTheirCategoryFromTheKey)
{
    UndoStore store;
    CString folder = CCPUInfo().GetInstallPath() + L"BackupDB\\";
    CreateDirectoryW(folder, nullptr);
    testsupport::WriteFileBytes(CBackupFiles::FolderPath() + L"\\f.dat", {1});
    // The five lines are key, value, data, value type and backup file; none gives a category. The
    // last line names the planted f.dat under a folder without "Kel", and the loaded record is
    // expected to point to the folder with it.
    std::wstring text = L"C:\\Temp\\x.tmp\r\nv\r\nd\r\n0\r\nC:\\Program Files\\Registry Cleaner\\Backup\\f.dat";
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    testsupport::WriteFileBytes(folder + L"old", std::vector<BYTE>(bytes, bytes + text.size() * 2));

    CRecordingScanner scanner;
    scanner.m_arrOldBackupDBNames.Add(L"old");
    scanner.LoadBackupList();
    ASSERT_EQ(1u, scanner.recovered.size());
    EXPECT_EQ(CATEGORY_TEMP_FILE, scanner.recovered[0].category);
    EXPECT_EQ(L"C:\\Program Files\\Kel Registry Cleaner\\Backup\\f.dat", scanner.recovered[0].backupFile);
    testsupport::RemoveTree(folder);
}

TEST(RecoverList, ListsTheOldDatabaseFirstAndWritesBackWithTheCategorysType)
{
    UndoStore store;
    // The same five lines as in an old index file, but parted by a bare line feed. For this
    // registry key the category is expected to come out as CATEGORY_DEEP_SCAN.
    std::wstring old = L"HKEY_CURRENT_USER\\Software\\Old\n-\n-\n0\nC:\\b.dat";
    const BYTE* bytes = reinterpret_cast<const BYTE*>(old.c_str());
    testsupport::WriteFileBytes(CRecoverDatabase::OldDatabasePath(), std::vector<BYTE>(bytes, bytes + old.size() * 2));

    CRecordingScanner scanner;
    const CString& sharedDll = *ScanCategories().Find(CATEGORY_SHARED_DLL)->name;
    scanner.UpdateRemoveDB(L"HKEY_LOCAL_MACHINE\\Software\\S", L"C:\\x.dll", L"", sharedDll, L"-");
    // A category name that the table does not know must leave no record, so the expected list
    // holds only the shared DLL from the call before.
    scanner.UpdateRemoveDB(L"HKEY_LOCAL_MACHINE\\Software\\S", L"y", L"", L"No such category", L"-");
    scanner.LoadRecoverList();

    const std::vector<CRecoverRecord> expected{
        {L"HKEY_CURRENT_USER\\Software\\Old", L"-", L"-", CATEGORY_DEEP_SCAN, 0, L"C:\\b.dat"},
        {L"HKEY_LOCAL_MACHINE\\Software\\S", L"C:\\x.dll", L"", CATEGORY_SHARED_DLL, REG_DWORD, L"-"},
    };
    EXPECT_EQ(expected, scanner.recovered);
}

TEST(RecoverList, FindsBackupFilesByTheirExactName)
{
    UndoStore store;
    testsupport::WriteFileBytes(CBackupFiles::FolderPath() + L"\\5 1 2013 09-07-03[Run].dat", {1});
    testsupport::WriteFileBytes(CBackupFiles::FolderPath() + L"\\other.txt", {1});
    EXPECT_EQ(1, CWormList::FindFileInBackupFolder(L"5 1 2013 09-07-03[Run].dat"));
    // Only the "r" of "run" differs. Windows looks files up without regard to case, so a plain
    // existence check would find this one; the result 0 needs a comparison of the names
    // themselves.
    EXPECT_EQ(0, CWormList::FindFileInBackupFolder(L"5 1 2013 09-07-03[run].dat"));
    EXPECT_EQ(0, CWormList::FindFileInBackupFolder(L"other.txt")) << "only .dat files count";
}
