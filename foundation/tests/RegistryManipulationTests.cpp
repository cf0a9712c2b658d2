// CRegistryManipulation's backup side against hives of the test's own: Wine's
// hivelist key is empty, so each test lists hive files of its folder, loaded
// under keys of their own, and removes them again. The only other tests that
// list hives (the defragmenter's) run alone. The restore, which registers
// work for the next start, runs in a prefix of its own (HiveBackupRestore.sh).
#include "testsupport/TestSupport.h"
#include "foundation/backups/AdminOnlyFolder.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/backups/RegistryManipulation.h"
#include "testsupport/hives/HiveFixture.h"
#include "foundation/tests/support/TestHives.h"
#include <gtest/gtest.h>
#include <sddl.h>
#include <map>

using namespace testsupport;

namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKU = HKEY_USERS;

// Gives each test a TestHives and starts it from an empty hive list, because the tests compare
// exact record counts. A failed assertion in SetUp keeps the test body from running, so leftover
// values show up here and not as a wrong count later.
class HiveBackupTest : public testing::Test {
protected:
    void SetUp() override
    {
        CRegistryManipulation before;
        before.GetRegistryFileList();
        ASSERT_EQ(0, before.GetHiveCount()) << "Wine's hivelist key starts empty; values were left in it";
    }

    TestHives hives;
};

// Wine's ntdll.dll exports wine_get_version and that of Windows does not, so finding the function
// answers the question without calling it.
bool IsWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Gives the DACL as SDDL text, so that two of them can be compared as strings, or "unreadable"
// when it cannot be read.
std::string DaclOf(LPCWSTR path)
{
    DWORD size = 0;
    // The first call has no buffer and is expected to fail; it is made for the size it writes.
    GetFileSecurityW(path, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    // At least one byte, so that data() points to something even when no size was given.
    std::vector<BYTE> descriptor(size ? size : 1);
    if (!GetFileSecurityW(path, DACL_SECURITY_INFORMATION, descriptor.data(), size, &size))
        return "unreadable";
    LPWSTR text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                         &text, nullptr);
    std::string sddl = ToUtf8(text);
    // The conversion allocates the text with LocalAlloc, so it is copied first and then freed
    // here.
    LocalFree(text);
    return sddl;
}

// What an admin-only folder's DACL reads back as. Wine keeps a file's DACL as
// Unix mode bits: it drops the protection flag and gives the Administrators'
// entry back as the owner's, the prefix's one user.
std::string AdminOnlyDacl()
{
    if (!IsWine())
        return ToUtf8(kAdminOnlyFolderSddl);
    return "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + ToUtf8(ProcessUserSid()) + ")";
}

bool FileExists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The numbers are not padded: 5 March 2024 at 09:07 gives "5-3-2024_9-7". Seconds are left out, so
// two calls within a minute give the same name.
CString BackupName(const SYSTEMTIME& time)
{
    CString name;
    name.Format(L"%u-%u-%u_%u-%u", time.wDay, time.wMonth, time.wYear, time.wHour, time.wMinute);
    return name;
}

// The records by key name (Wine lists the hivelist values sorted by name, not
// in the order they were written); the skipped hives, with no names, under "".
std::multimap<std::wstring, HIVE_RECORD> ByKey(const CRegistryManipulation& backup)
{
    // A multimap, because several skipped hives share the empty key and a plain map would keep
    // only one of them.
    std::multimap<std::wstring, HIVE_RECORD> records;
    for (INT64 i = 0; i < backup.GetHiveCount(); ++i)
        records.emplace(backup.GetHiveRecord(i).strKeyName.str(), backup.GetHiveRecord(i));
    return records;
}

std::string Describe(const HIVE_RECORD& hive)
{
    return ToUtf8(L"file=" + hive.strFilePath + L" root=" + hive.strRootName + L" key=" + hive.strKeyName +
                  L" backup=" + hive.strBackupPath);
}

} // namespace

TEST(RegistryManipulation, CountsTheSubFoldersOfAFolder)
{
    ScratchFolder folder;
    CreateDirectoryW(folder / L"empty", nullptr);
    CreateDirectoryW(folder / L"two", nullptr);
    CreateDirectoryW(folder / L"two\\a", nullptr);
    CreateDirectoryW(folder / L"two\\b", nullptr);
    // Neither a folder one level further down nor the file below may count, so "two" stays at 2.
    CreateDirectoryW(folder / L"two\\b\\deeper", nullptr);
    WriteFileBytes(folder / L"two\\file.txt", {1});
    // -1 stands for a path that is no folder, whether it is missing or a file, and keeps it apart
    // from an empty folder's 0.
    struct Case {
        CString folder;
        int count;
    } cases[] = {
        {folder / L"missing", -1},
        {folder / L"two\\file.txt", -1},
        {folder / L"empty", 0},
        {folder / L"two", 2},
    };
    CRegistryManipulation backup;
    for (const Case& c : cases)
        EXPECT_EQ(c.count, backup.GetCountSubDirectories(c.folder)) << ToUtf8(c.folder);
}

TEST(RegistryManipulation, FileSizeIsWholeKilobytes)
{
    ScratchFolder folder;
    // Sizes are rounded down: 1023 bytes give 0, 1024 give 1, and 3000 / 1024 = 2.9 gives 2.
    struct Case {
        size_t bytes;
        DWORD kilobytes;
    } cases[] = {{0, 0}, {1023, 0}, {1024, 1}, {3000, 2}};
    CRegistryManipulation backup;
    for (const Case& c : cases) {
        CString file;
        file.Format(L"%sf%zu", folder.Path().GetString(), c.bytes);
        WriteFileBytes(file, std::vector<BYTE>(c.bytes, 7));
        EXPECT_EQ(c.kilobytes, backup.GetFileSize(file)) << c.bytes << " bytes";
    }
    // A missing file gives 0 as well, so the result does not tell it from an empty one.
    EXPECT_EQ(0u, backup.GetFileSize(folder / L"missing"));
}

// The folder is named after the local time; a second backup in the same minute
// reuses it (and its files), and an existing folder is made admin-only too.
TEST(RegistryManipulation, BackupFolderIsNamedAfterTheMinuteAndAdminOnly)
{
    CString base = CCPUInfo().GetWindowsDir() + L"\\OrlidenBackup";
    // The expected name is made from the clock before the calls, which read it again themselves,
    // so a minute that turns in between spoils an attempt and it is repeated.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SYSTEMTIME before{};
        GetLocalTime(&before);
        CString expectedName = BackupName(before);
        CString expectedPath = base + L"\\" + expectedName;
        // The folder and a file in it are made beforehand, without a DACL of their own, so that
        // even the first call meets an existing folder.
        CreateDirectoryW(base, nullptr);
        CreateDirectoryW(expectedPath, nullptr);
        WriteFileBytes(expectedPath + L"\\earlier.bk", {1, 2, 3});

        CRegistryManipulation backup;
        CString path1, name1, path2, name2;
        BYTE made1 = backup.CreateBackupFolder(path1, name1);
        BYTE made2 = backup.CreateBackupFolder(path2, name2);
        SYSTEMTIME after{};
        GetLocalTime(&after);
        // Read before the folder is removed. The removal comes before the checks and the repeat,
        // so an attempt that is thrown away leaves nothing behind either.
        std::string dacl = DaclOf(expectedPath);
        RemoveTree(expectedPath);
        RemoveDirectoryW(base);   // when no other backup is in it
        // The names at both ends agree only when the calls in between saw the same minute.
        if (BackupName(after) != expectedName)
            continue;   // the minute turned during the test

        EXPECT_EQ(1, made1);
        EXPECT_EQ(1, made2);
        EXPECT_STREQ(expectedName, name1);
        EXPECT_STREQ(expectedPath, path1);
        EXPECT_STREQ(path1, path2);
        EXPECT_STREQ(name1, name2);
        EXPECT_EQ(AdminOnlyDacl(), dacl) << "Everyone could read the hive copies";
        return;
    }
    FAIL() << "the minute turned during each of three attempts";
}

TEST_F(HiveBackupTest, HiveListMapsDevicePathsAndSkipsHardwareAndSystem)
{
    CString machine = hives.AddLoaded(HKLM, L"m");
    CString user = hives.AddLoaded(HKU, L"u");
    CString volume1 = hivefixture::DevicePath(L"C:\\");
    // The rows below are written for C: being volume 1; on another mapping their expected paths
    // would mean nothing, so the test stops here.
    ASSERT_STREQ(L"\\Device\\HarddiskVolume1\\", volume1);
    // The same ending as the skipped SYSTEM but in lower case: its row expects an ordinary record,
    // so the case of the letters matters.
    CString lowerSystem = UniqueName(L"VtrHivesystem");
    auto listed = [&](LPCWSTR name) { return hivefixture::ListName(HKLM, name); };
    auto device = [&](const CString& name) { return hivefixture::DevicePath(hives.FileOf(name)); };
    const CString lm = L"HKEY_LOCAL_MACHINE";
    // What is listed, then the record expected of it. A skipped hive has all three texts empty. A
    // path on an unknown device loses only its file path and keeps root and key. HarddiskVolume10
    // begins with the text of HarddiskVolume1, and must not be taken for drive C:.
    struct Case {
        CString valueName, data;
        CString filePath, rootName, keyName;
    } cases[] = {
        {listed(machine), device(machine), hives.FileOf(machine), lm, machine},
        {hivefixture::ListName(HKU, user), device(user), hives.FileOf(user), L"HKEY_USERS", user},
        {listed(L"VtrHiveSYSTEM"), volume1 + L"x", L"", L"", L""},
        {listed(L"VtrHiveHARDWARE"), volume1 + L"x", L"", L"", L""},
        {listed(lowerSystem), volume1 + L"x", L"C:\\x", lm, lowerSystem},
        {listed(L"VtrHiveVolume10"), L"\\Device\\HarddiskVolume10\\x", L"", lm, L"VtrHiveVolume10"},
        {listed(L"VtrHiveNoDevice"), L"\\Device\\NoSuchVolume\\x", L"", lm, L"VtrHiveNoDevice"},
    };
    // The first two rows are loaded hives that AddLoaded has already listed, so only the rest are
    // added.
    for (size_t i = 2; i < std::size(cases); ++i)
        hives.AddListed(cases[i].valueName, cases[i].data);

    CRegistryManipulation backup;
    backup.GetRegistryFileList();
    // Skipped hives keep a record as well, so the count is all seven rows and not five.
    ASSERT_EQ(static_cast<INT64>(std::size(cases)), backup.GetHiveCount());
    auto records = ByKey(backup);
    for (const Case& c : cases) {
        // Two rows are skipped and share the empty key, so it is found twice. find gives one of
        // the two, which is enough since both rows expect the same contents.
        EXPECT_EQ(c.keyName.IsEmpty() ? 2u : 1u, records.count(c.keyName.str())) << ToUtf8(c.valueName);
        auto found = records.find(c.keyName.str());
        if (found == records.end())
            continue;
        const HIVE_RECORD& hive = found->second;
        EXPECT_EQ(0, hive.strFilePath.CompareNoCase(c.filePath)) << ToUtf8(c.valueName) << ": " << Describe(hive);
        EXPECT_STREQ(c.rootName, hive.strRootName) << ToUtf8(c.valueName);
        // Reading the list does not look for the files: even the two hives whose files exist are
        // still unmarked, until SearchFiles runs.
        EXPECT_EQ(0, hive.bExists) << ToUtf8(c.valueName);
    }
}

TEST_F(HiveBackupTest, SearchFilesMarksTheHiveFilesThatExist)
{
    CRegistryManipulation backup;
    backup.GetRegistryFileList();
    EXPECT_EQ(0, backup.SearchFiles()) << "no records";
    EXPECT_EQ(0, backup.MakeBKFiles(hives / L"backup")) << "no records";

    CString present = hives.AddLoaded(HKLM, L"p");
    // A folder under a hive's name: the path exists, but it is no file and must not be marked.
    CreateDirectoryW(hives / L"folder.hive", nullptr);
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveMissing", hivefixture::DevicePath(hives / L"missing.hive"));
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveFolder", hivefixture::DevicePath(hives / L"folder.hive"));
    // Points to a file that does exist, so the record stays unmarked because the hive is skipped
    // and not because its file is missing.
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveSYSTEM", hivefixture::DevicePath(hives.FileOf(present)));
    struct Case {
        CString key;
        BYTE exists;
    } cases[] = {{present, 1}, {L"VtrHiveMissing", 0}, {L"VtrHiveFolder", 0}, {L"", 0}};

    // The same object reads the list a second time, now with four entries.
    backup.GetRegistryFileList();
    // One existing file among the four records is enough for the answer 1.
    EXPECT_EQ(1, backup.SearchFiles());
    ASSERT_EQ(4, backup.GetHiveCount());
    auto records = ByKey(backup);
    for (const Case& c : cases) {
        ASSERT_EQ(1u, records.count(c.key.str())) << ToUtf8(c.key);
        EXPECT_EQ(c.exists, records.find(c.key.str())->second.bExists) << Describe(records.find(c.key.str())->second);
    }
}

// Each existing hive's key lands in "<key name>.bk" of an admin-only folder;
// the rest get no file and lose their paths.
TEST_F(HiveBackupTest, BackupSavesEachExistingHiveIntoAnAdminOnlyFolder)
{
    // The marker is a text inside the hive that can be read back from the saved file, so the test
    // can tell which hive ended up under which name.
    CString machine = hives.AddLoaded(HKLM, L"machine marker");
    CString user = hives.AddLoaded(HKU, L"user marker");
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveMissing", hivefixture::DevicePath(hives / L"missing.hive"));
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveSYSTEM", hivefixture::DevicePath(hives.FileOf(machine)));
    CString folder = hives / L"backup";

    CRegistryManipulation backup;
    backup.GetRegistryFileList();
    // Has to run between reading the list and the backup, as it marks the files that exist and
    // only those hives are to be saved.
    backup.SearchFiles();
    // The missing and the skipped hive do not spoil the result: both existing hives were saved.
    EXPECT_EQ(1, backup.MakeBKFiles(folder));

    struct Case {
        CString key, marker;
        BYTE saved;
    } cases[] = {
        {machine, L"machine marker", 1},
        {user, L"user marker", 1},
        {L"VtrHiveMissing", L"", 0},
        {L"", L"", 0},
    };
    ASSERT_EQ(4, backup.GetHiveCount());
    auto records = ByKey(backup);
    for (const Case& c : cases) {
        ASSERT_EQ(1u, records.count(c.key.str())) << ToUtf8(c.key);
        const HIVE_RECORD& hive = records.find(c.key.str())->second;
        EXPECT_EQ(c.saved, hive.bSaved) << Describe(hive);
        if (c.saved) {
            CString file = folder + L"\\" + c.key + L".bk";
            EXPECT_STREQ(file, hive.strBackupPath);
            // Reading the marker from the copy shows that it is a usable hive with the right
            // contents, not just a file of the right name.
            EXPECT_STREQ(c.marker, hivefixture::MarkerOfHiveFile(file)) << ToUtf8(file);
        } else {
            EXPECT_TRUE(hive.strFilePath.IsEmpty()) << Describe(hive);
            EXPECT_TRUE(hive.strBackupPath.IsEmpty()) << Describe(hive);
        }
    }
    EXPECT_FALSE(FileExists(folder + L"\\VtrHiveMissing.bk"));
    EXPECT_FALSE(FileExists(folder + L"\\VtrHiveSYSTEM.bk"));
    EXPECT_EQ(AdminOnlyDacl(), DaclOf(folder)) << "Everyone could read the hive copies";
}

// The backup succeeds only when every existing hive was saved, and at least one.
TEST_F(HiveBackupTest, BackupFailsWhenAnExistingHiveIsNotSaved)
{
    // The flags say which hives a case lists. A file that exists but whose key is not loaded makes
    // the backup fail even beside a saved hive; a missing file does not count as existing, so
    // alone it leaves nothing saved and the result is 0 too.
    struct Case {
        const char* what;
        bool loaded, notLoaded, missing;
        BYTE result;
    } cases[] = {
        {"a loaded hive", true, false, false, 1},
        {"a loaded hive and a listed one whose key is not loaded", true, true, false, 0},
        {"only a hive whose key is not loaded", false, true, false, 0},
        {"only a missing hive file", false, false, true, 0},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so that the hives of one case are gone before the next one
        // reads the list.
        TestHives caseHives;
        CString gone = UniqueName(L"VtrHiveGone");
        if (c.loaded)
            caseHives.AddLoaded(HKLM, L"saved");
        if (c.notLoaded) {
            // The file is real, so SearchFiles finds it, but no key is loaded from it and there is
            // nothing to save.
            EXPECT_TRUE(hivefixture::MakeHiveFile(caseHives.FileOf(gone), L"never loaded"));
            caseHives.AddListed(hivefixture::ListName(HKLM, gone), hivefixture::DevicePath(caseHives.FileOf(gone)));
        }
        if (c.missing)
            caseHives.AddListed(hivefixture::ListName(HKLM, gone), hivefixture::DevicePath(caseHives / L"missing.hive"));
        // Created before the backup runs, so that the backup's messages are among those added
        // since.
        ProgramLogWatch log;

        CRegistryManipulation backup;
        backup.GetRegistryFileList();
        backup.SearchFiles();
        CString folder = caseHives / UniqueName(L"backup");
        EXPECT_EQ(c.result, backup.MakeBKFiles(folder)) << c.what;
        for (INT64 i = 0; i < backup.GetHiveCount(); ++i) {
            HIVE_RECORD hive = backup.GetHiveRecord(i);
            // Holds for each record: the hive under the key gone is the unsaved one and the others
            // are saved. So in the mixed case the loaded hive is still saved although the backup
            // as a whole answers 0.
            EXPECT_EQ(hive.strKeyName != gone, hive.bSaved == 1) << c.what << ": " << Describe(hive);
        }
        if (c.notLoaded) {
            std::string logged = log.Added();
            std::string line = ToUtf8(L"Error caught in CRegistryManipulation::MakeBKFiles > HKEY_LOCAL_MACHINE\\" + gone);
            EXPECT_NE(std::string::npos, logged.find(line)) << c.what << "\n" << logged;
            // The failed save must not leave a file that could be taken for a backup.
            EXPECT_FALSE(FileExists(folder + L"\\" + gone + L".bk")) << c.what;
        }
    }
}
