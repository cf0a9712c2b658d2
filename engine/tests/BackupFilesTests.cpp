// The backup folder's names, key backups restored exactly, and values of
// every type restored with their type and bytes.
#include "engine/undo/BackupFiles.h"
#include "engine/undo/RecoverRestore.h"
#include "testsupport/TestSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/registry/Registry.h"
#include <gtest/gtest.h>
#include <functional>
#include <set>

using enginetest::RegistrySnapshot;
using testsupport::ScratchFolder;
using testsupport::ScratchRegKey;

namespace {

// Checks how backups are named, made and restored, using scratch keys and folders. Most tests
// follow one path: back up an entry, remove it, restore it through a record, and compare the
// result with the earlier snapshot or bytes. A successful restore uses up its backup file, so a
// second one succeeds only while the entry is there. The fixed time makes names predictable: its
// third field is the weekday and its fourth the day, so the 6 is skipped and the name starts "5 1
// 2013 09-07-03".
const SYSTEMTIME kJan5 = {2013, 1, 6, 5, 9, 7, 3, 0};

void Touch(const CString& path)
{
    testsupport::WriteFileBytes(path, {1});
}

CRegistry& Registry()
{
    // One registry object serves all the tests. The 64-bit view is set again on every call, so a
    // view changed in between does not carry over.
    static CRegistry registry;
    registry.Set64BitView(TRUE);
    return registry;
}

} // namespace

TEST(BackupFiles, NamesFollowTheDateAndNameForm)
{
    ScratchFolder scratch;
    // The scratch path ends with a backslash, which is cut off because the prefix below adds its
    // own.
    CString folder = scratch.Path().Left(scratch.Path().GetLength() - 1);
    CString prefix = folder + L"\\5 1 2013 09-07-03[";
    struct Case {
        const char* what;
        std::vector<CString> existing;   // name parts already taken
        bool file;
        CString source, expected;
    };
    // A name starts as the last component. If that is taken, the whole path is used with dashes
    // for its backslashes, and after that a counter is added, starting at 2. Characters a file
    // name may not hold turn into dashes too, while the colon and backslash of "C:\" leave a
    // single one: "C-Temp-x.tmp".
    const Case cases[] = {
        {"key: last component", {}, false, L"SOFTWARE\\Microsoft\\Run", L"Run"},
        {"key: taken, whole path", {L"Run"}, false, L"SOFTWARE\\Microsoft\\Run", L"SOFTWARE-Microsoft-Run"},
        {"key: both taken, counter", {L"Run", L"SOFTWARE-Microsoft-Run"}, false, L"SOFTWARE\\Microsoft\\Run",
         L"SOFTWARE-Microsoft-Run 2"},
        {"key: counter goes on", {L"Run", L"SOFTWARE-Microsoft-Run", L"SOFTWARE-Microsoft-Run 2"}, false,
         L"SOFTWARE\\Microsoft\\Run", L"SOFTWARE-Microsoft-Run 3"},
        {"key: forbidden characters", {}, false, L"S\\a/b:c*d?e\"f<g>h|i", L"a-b-c-d-e-f-g-h-i"},
        {"key: no backslash", {}, false, L"Run", L"Run"},
        {"file: its name", {}, true, L"C:\\Temp\\x.tmp", L"x.tmp"},
        {"file: taken, whole path", {L"x.tmp"}, true, L"C:\\Temp\\x.tmp", L"C-Temp-x.tmp"},
    };
    for (const Case& c : cases) {
        for (const CString& part : c.existing)
            Touch(prefix + part + L"].dat");
        CString name = c.file ? CBackupFiles::ClaimFileBackupName(folder, kJan5, c.source)
                              : CBackupFiles::ClaimKeyBackupName(folder, kJan5, c.source);
        EXPECT_EQ(ToUtf8(prefix + c.expected + L"].dat"), ToUtf8(name)) << c.what;
        // Claiming a name also creates the file, which is what keeps the next claim from getting
        // the same name.
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(name)) << c.what << ": the name is not claimed";
        // All cases share one folder and one time, so a file left behind would count as taken in
        // the next case.
        DeleteFileW(name);
        for (const CString& part : c.existing)
            DeleteFileW(prefix + part + L"].dat");
    }
    SYSTEMTIME late = {2024, 12, 2, 31, 23, 59, 9, 0};
    // Day and month are written without padding, hours, minutes and seconds with two digits, so 9
    // seconds become "09".
    EXPECT_EQ("31 12 2024 23-59-09", ToUtf8(CBackupFiles::DatePart(late)));
}

TEST(BackupFiles, KeysBackedUpInOneSecondGetNamesOfTheirOwn)
{
    ScratchRegKey key;
    key.SetString(L"", L"v", L"1");
    std::set<std::string> names;
    std::vector<CString> files;
    // The same key is backed up three times in quick succession, so the time and key parts of the
    // names will usually be equal. Whether or not the second changes in between, the set must end
    // with three names.
    for (int i = 0; i < 3; ++i) {
        CString name;
        ASSERT_TRUE(CBackupFiles::BackupRegistryKey(Registry(), key.Root(), key.Path(), name)) << i;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(name)) << ToUtf8(name);
        names.insert(ToUtf8(name));
        files.push_back(name);
    }
    EXPECT_EQ(3u, names.size());
    for (const CString& file : files)
        DeleteFileW(file);
}

TEST(BackupFiles, AKeyComesBackExactly)
{
    ScratchRegKey key;
    const BYTE bytes[] = {0, 1, 0xFE, 0xFF};
    key.SetString(L"", L"", L"default");
    key.SetString(L"", L"path", L"%TEMP%\\x", REG_EXPAND_SZ);
    key.SetDword(L"", L"count", 0xDEADBEEF);
    key.SetRaw(L"", L"blob", REG_BINARY, bytes, sizeof(bytes));
    key.SetString(L"Sub\\Deeper", L"s", L"deep");
    // The literal holds a 0 b 0 and its own closing null, five units or 10 bytes.
    key.SetRaw(L"Sub", L"multi", REG_MULTI_SZ, L"a\0b\0", 10);
    // The snapshot is taken before the backup and covers the subkeys, so a lost value, type or
    // level shows up as a difference.
    std::string before = RegistrySnapshot(key.Root(), key.Path());

    CString file;
    ASSERT_TRUE(CBackupFiles::BackupRegistryKey(Registry(), key.Root(), key.Path(), file));
    ASSERT_TRUE(Registry().DeleteKey(key.Path(), L"", key.Root()));
    ASSERT_FALSE(key.Exists(L""));

    // A dash as value name marks a record for the whole key, which is then rebuilt from the backup
    // file.
    CRecoverRecord record{L"HKEY_CURRENT_USER\\" + key.Path(), L"-", L"-", 13, 0, file};
    EXPECT_TRUE(CRecoverRestore::Restore(Registry(), record));
    EXPECT_EQ(before, RegistrySnapshot(key.Root(), key.Path()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(file)) << "backup kept after the restore";

    // With the backup used up, the outcome depends on the key alone: success while it exists,
    // failure once it is deleted, and the failed attempt must not create an empty key.
    EXPECT_TRUE(CRecoverRestore::Restore(Registry(), record)) << "backup spent, the key there: back already";
    ASSERT_TRUE(Registry().DeleteKey(key.Path(), L"", key.Root()));
    EXPECT_FALSE(CRecoverRestore::Restore(Registry(), record)) << "backup spent, the key gone";
    EXPECT_FALSE(key.Exists(L""));
}

// A record whose backup was spent by an earlier restore counts as back while
// its entry is there (the value with the record's type), and not otherwise.
TEST(BackupFiles, AnEntryPutBackBeforeCountsAsBack)
{
    enginetest::UndoStore store;
    ScratchFolder folder;
    ScratchRegKey key;
    key.SetDword(L"", L"count", 7);
    const CString full = L"HKEY_CURRENT_USER\\" + key.Path();
    CString valueFile;
    ASSERT_TRUE(CBackupFiles::BackupRegistryValue(Registry(), key.Root(), key.Path(), L"count", valueFile));
    // Claiming leaves a file under the name, and the next line gives it the contents to restore.
    CString copy = CBackupFiles::ClaimFileBackupName(CBackupFiles::FolderPath(), kJan5, folder / L"x.tmp");
    testsupport::WriteFileBytes(copy, {1, 2, 3});
    // Each case carries its own way of removing the entry, so one loop can cover a registry value
    // and a file.
    struct Case {
        const char* what;
        CRecoverRecord record;
        std::function<void()> takeAway;
    } cases[] = {
        {"a value from its value file", {full, L"count", L"7", 2, REG_DWORD, valueFile},
         [&] { Registry().DeleteValue(key.Path(), L"count", key.Root()); }},
        {"a file from its copy", {folder / L"x.tmp", L"v", L"d", 20, 0, copy},
         [&] { DeleteFileW(folder / L"x.tmp"); }},
    };
    for (const Case& c : cases) {
        // The steps build on each other: the first restore uses up the backup, the second finds
        // the entry in place, and after the second removal there is neither backup nor entry.
        c.takeAway();
        ASSERT_TRUE(CRecoverRestore::Restore(Registry(), c.record)) << c.what;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(c.record.backupFile)) << c.what;
        EXPECT_TRUE(CRecoverRestore::Restore(Registry(), c.record)) << c.what << ": put back before";
        c.takeAway();
        EXPECT_FALSE(CRecoverRestore::Restore(Registry(), c.record)) << c.what << ": gone again";
    }
    // The loop left the value removed. It is now there under the same name as REG_SZ, while the
    // record says REG_DWORD, so it does not count as back.
    key.SetString(L"", L"count", L"7");
    EXPECT_FALSE(CRecoverRestore::Restore(Registry(), cases[0].record)) << "a value of another type";
}

TEST(BackupFiles, ValuesComeBackWithTheirTypeAndBytes)
{
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"REG_DWORD", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"REG_BINARY", REG_BINARY, {0, 0x0A, 0x0D, 0xFF, 0}},
        {"REG_QWORD", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"empty REG_BINARY", REG_BINARY, {}},
        {"REG_NONE", REG_NONE, {9}},
    };
    ScratchRegKey key;
    for (const Case& c : cases) {
        // Every type is tried on a named value and on the unnamed one, which a record calls
        // "(Default)".
        for (LPCWSTR name : {L"v", L""}) {
            key.SetRaw(L"", name, c.type, c.bytes.data(), DWORD(c.bytes.size()));
            CString file;
            ASSERT_TRUE(CBackupFiles::BackupRegistryValue(Registry(), key.Root(), key.Path(), name, file)) << c.what;
            EXPECT_TRUE(CBackupFiles::IsValueBackup(file)) << c.what;
            ASSERT_TRUE(Registry().DeleteValue(key.Path(), name, key.Root())) << c.what;

            CString recorded = *name ? CString(name) : CString(L"(Default)");
            CRecoverRecord record{L"HKEY_CURRENT_USER\\" + key.Path(), recorded, L"", 2, int(c.type), file};
            EXPECT_TRUE(CRecoverRestore::Restore(Registry(), record)) << c.what;
            DWORD type = 0;
            std::vector<BYTE> bytes;
            ASSERT_TRUE(key.Read(L"", name, type, bytes)) << c.what;
            EXPECT_EQ(c.type, type) << c.what;
            // The bytes are compared in full, so zeros inside the data and a value of no length
            // have to come back unchanged.
            EXPECT_EQ(c.bytes, bytes) << c.what;
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(file)) << c.what;
        }
    }
}

TEST(BackupFiles, TextValuesComeBackFromTheRecord)
{
    struct Case {
        const char* what;
        CString data;
        int type;
        std::vector<BYTE> expected;
    };
    // These records have no backup file, so the bytes are built from the text. 305419896 is
    // 0x12345678, stored lowest byte first as 78 56 34 12. "a^b^" becomes a 0 b 0 0, with each ^
    // turned into a null and one more at the end.
    const Case cases[] = {
        {"REG_SZ", L"ab", REG_SZ, {'a', 0, 'b', 0, 0, 0}},
        {"multi-string a^b^", L"a^b^", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {"REG_DWORD as decimal text", L"305419896", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
    };
    ScratchRegKey key;
    for (const Case& c : cases) {
        // The subkey "New" does not exist before the first case, so the restore has to create it.
        CRecoverRecord record{L"HKEY_CURRENT_USER\\" + key.Path() + L"\\New", L"(Default)", c.data, 0, c.type, L"-"};
        EXPECT_TRUE(CRecoverRestore::Restore(Registry(), record)) << c.what;
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(key.Read(L"New", L"", type, bytes)) << c.what;
        EXPECT_EQ(DWORD(c.type), type) << c.what;
        EXPECT_EQ(c.expected, bytes) << c.what;
    }
}

TEST(BackupFiles, AFileComesBackFromItsCopy)
{
    enginetest::UndoStore store;
    ScratchFolder folder;
    CString copy = CBackupFiles::ClaimFileBackupName(CBackupFiles::FolderPath(), kJan5, folder / L"x.tmp");
    testsupport::WriteFileBytes(copy, {1, 2, 3});
    CRecoverRecord record{folder / L"x.tmp", L"v", L"d", 20, 0, copy};
    EXPECT_TRUE(CRecoverRestore::Restore(Registry(), record));
    EXPECT_EQ(std::vector<BYTE>({1, 2, 3}), testsupport::ReadFileBytes(folder / L"x.tmp"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(copy));

    // The first restore used up the copy, so it is written again. That leaves the missing target
    // folder as the reason for the failure.
    record.key = folder / L"gone\\x.tmp";
    testsupport::WriteFileBytes(copy, {1});
    EXPECT_FALSE(CRecoverRestore::Restore(Registry(), record)) << "folder gone";
}

// Records are read from a file anyone can write: a record restores only from
// a backup the engine made for its entry, and only from the backup folder.
TEST(BackupFiles, CraftedRecordsRestoreNothing)
{
    enginetest::UndoStore store;
    ScratchFolder folder;
    ScratchRegKey key;
    key.SetString(L"Kept", L"v", L"precious");
    key.SetString(L"Other", L"o", L"1");
    const CString full = L"HKEY_CURRENT_USER\\" + key.Path();
    CString otherBackup;
    ASSERT_TRUE(CBackupFiles::BackupRegistryKey(Registry(), key.Root(), key.Path() + L"\\Other", otherBackup));
    CString valueFile;
    ASSERT_TRUE(CBackupFiles::BackupRegistryValue(Registry(), key.Root(), key.Path() + L"\\Other", L"o", valueFile));
    const CString document = folder / L"Document.txt";
    testsupport::WriteFileBytes(document, {7, 7});
    // The name has the right form and names the right key, so only its place outside the backup
    // folder can rule it out.
    const CString outside = folder / L"5 1 2013 09-07-03[Kept].dat";
    testsupport::WriteFileBytes(outside, {9});
    // This path begins with the backup folder's text but leads to its parent, so comparing the
    // beginning of the path alone would accept it.
    const CString besideTheFolder = CBackupFiles::FolderPath() + L"\\..\\5 1 2013 09-07-03[Kept].dat";
    testsupport::WriteFileBytes(besideTheFolder, {9});
    std::string before = RegistrySnapshot(key.Root(), key.Path());

    struct Case {
        const char* what;
        CRecoverRecord record;
    };
    // Each record is wrong in one respect: the backup belongs to another entry, lies elsewhere or
    // is missing, the value type is out of range, or there is nothing to restore from.
    const Case cases[] = {
        {"a key from another key's backup", {full + L"\\Kept", L"-", L"-", 13, 0, otherBackup}},
        {"a key from a file outside the backup folder", {full + L"\\Kept", L"-", L"-", 13, 0, outside}},
        {"a missing key from a missing backup", {full + L"\\Gone", L"-", L"-", 13, 0,
                                                 CBackupFiles::FolderPath() + L"\\5 1 2013 09-07-03[Gone].dat"}},
        {"a key through ..", {full + L"\\Kept", L"-", L"-", 13, 0, besideTheFolder}},
        {"a file moved from the user's documents", {folder / L"elsewhere.txt", L"v", L"d", 20, 0, document}},
        {"a value from another value's file", {full + L"\\Kept", L"v", L"", 2, 4, valueFile}},
        {"a value type past the registry's", {full + L"\\Kept", L"v", L"x", 2, 0x540BE3FF, L"-"}},
        {"a value of no type", {full + L"\\Kept", L"v", L"x", 2, -1, L"-"}},
        {"a record naming nothing", {full + L"\\Kept", L"-", L"-", 13, 0, L"-"}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CRecoverRestore::Restore(Registry(), c.record)) << c.what;
        // The snapshot is compared after every case, so a refused restore that still changed
        // something is tied to its record.
        EXPECT_EQ(before, RegistrySnapshot(key.Root(), key.Path())) << c.what;
    }
    EXPECT_EQ(std::vector<BYTE>({7, 7}), testsupport::ReadFileBytes(document)) << "the document was touched";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder / L"elsewhere.txt"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(otherBackup)) << "the other key's backup went";

    // The genuine records of the same files do restore.
    ASSERT_TRUE(Registry().DeleteKey(key.Path(), L"Other", key.Root()));
    EXPECT_TRUE(CRecoverRestore::Restore(Registry(), {full + L"\\Other", L"-", L"-", 13, 0, otherBackup}));
    EXPECT_TRUE(key.Exists(L"Other"));
    // This file lies beside the backup folder, not in it, and is removed by hand.
    DeleteFileW(besideTheFolder);
}
