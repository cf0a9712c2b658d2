// Removing found entries: each removal keeps a backup and two records, gives
// back exactly what it removed through Recover, and removes nothing whose
// backup or records cannot be kept.
#include "engine/undo/BackupFiles.h"
#include "engine/undo/CheckedDelete.h"
#include "engine/undo/EntryState.h"
#include "engine/undo/RecoverRestore.h"
#include "engine/undo/RemovalSession.h"
#include "foundation/backups/BackupManifest.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/registry/RegistryKey.h"
#include "foundation/StopPoint.h"
#include "engine/tests/EngineTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

using enginetest::CRecordingScanner;
using enginetest::RegistrySnapshot;
using enginetest::UndoStore;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::ScratchRegKey;

namespace {

// Lets a test run the base class's whole-key removal directly. The category given as template
// argument ends up in the record it writes, as the first test's expected record shows.
class CTestKeyWorm : public TCategoryWorm<CTestKeyWorm, CATEGORY_EMPTY_KEY> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return __QuarantineRegistryKey(m_strKey); }
};

// Runs the removal of a single value. The data passed on is what the scan reported, which may
// differ from what the registry holds by then; a case below depends on that difference.
class CTestValueWorm : public TCategoryWorm<CTestValueWorm, CATEGORY_STARTUP> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return __QuarantineRegistryValue(m_strKey, m_strValue, m_strData, GetValueType()); }
};

// Runs the removal of a single file, whose path travels in the key field. The using-declaration
// lets a test call the base's DeleteFolder on an item of this class.
class CTestFileWorm : public TCategoryWorm<CTestFileWorm, CATEGORY_TEMP_FILE> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return __DeleteWinFile(m_strKey, m_strValue, m_strData, GetValueType()); }
    using CWorm::DeleteFolder;
};

// ScratchRegKey gives paths relative to its root, while findings and records spell the root's name
// out. Without a sub the scratch key itself is named.
CString FullKey(const ScratchRegKey& key, LPCWSTR sub = nullptr)
{
    return L"HKEY_CURRENT_USER\\" + (sub ? key.Sub(sub) : key.Path());
}

// The result of Read is dropped, so a database that was never written shows as an empty list.
// Tests that expect no record rely on this.
std::vector<CRecoverRecord> Records(const CString& file)
{
    std::vector<CRecoverRecord> records;
    CRecoverDatabase::Read(file, CRecoverDatabase::Format::New6Lines, records);
    return records;
}

// The lister only supplies the records and the scanner does the recovering; the tests pass one
// object for both. An empty list also returns 1, so callers check the registry or the file
// afterwards as well.
BYTE RecoverEverything(CSystemScanner& scanner, CRecordingScanner& lister)
{
    lister.LoadRecoverList();
    // Each result is and-ed in, so results of 1, 0, 1 give 0, and the records after a failed one
    // are still recovered.
    BYTE all = 1;
    for (const CRecoverRecord& r : lister.recovered)
        all &= scanner.Recover(r.key, r.value, r.data, r.valueType, r.backupFile);
    return all;
}

// Holds a file open without sharing, as a writer outside the lock would.
class HeldFile {
public:
    // A share mode of 0 makes any other open of the file fail until the destructor closes the
    // handle. OPEN_ALWAYS creates the file if needed, so this also works in a fresh store with no
    // database yet.
    explicit HeldFile(const CString& path)
        : m_file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr))
    {
    }
    ~HeldFile() { CloseHandle(m_file); }

private:
    HANDLE m_file;
};

} // namespace

// The key is removed with its subkey while a sibling stays. The whole scratch tree is compared
// before and after, so a value lost, added or changed by the round trip shows up.
TEST(WormRemoval, AKeyIsBackedUpRecordedTwiceAndComesBackExactly)
{
    UndoStore store;
    ScratchRegKey key;
    key.SetString(L"Gone", L"text", L"C:\\missing\\a.exe");
    key.SetDword(L"Gone", L"number", 7);
    // The length is passed explicitly because the data has a zero byte in the middle; taken as a
    // string it would end after two bytes.
    key.SetRaw(L"Gone\\Below", L"bytes", REG_BINARY, "\x01\x02\x00\x03", 4);
    key.SetString(L"Kept", L"", L"stays");
    std::string before = RegistrySnapshot(key.Root(), key.Path());

    CTestKeyWorm item(FullKey(key, L"Gone"), L"", L"", 0, 0);
    // Names the second place for the record. Without this call only the recover database gets one,
    // as in the test of the unnamed value, where the removal succeeds all the same.
    item.SetBackupDBFile(store.IndexFile());
    ASSERT_EQ(1, item.Quarantine());
    EXPECT_FALSE(key.Exists(L"Gone"));
    EXPECT_TRUE(key.Exists(L"Kept"));

    ASSERT_EQ(1u, store.BackupFiles().size());
    CString backup = CBackupFiles::FolderPath() + L"\\" + store.BackupFiles()[0];
    // The backup's name ends in the removed key's last path part in brackets: "[Gone].dat" is ten
    // characters, and whatever stands before them is left open here.
    EXPECT_EQ(L"[Gone].dat", backup.Right(10));
    // A whole key has no value name and no data of its own, so both fields hold "-". The same
    // record is expected in both files.
    const CRecoverRecord expected{FullKey(key, L"Gone"), L"-", L"-", CATEGORY_EMPTY_KEY, 0, backup};
    EXPECT_EQ(std::vector<CRecoverRecord>{expected}, Records(CRecoverDatabase::NewDatabasePath()));
    EXPECT_EQ(std::vector<CRecoverRecord>{expected}, Records(store.IndexFile()));
    auto index = ReadFileBytes(store.IndexFile());
    EXPECT_NE(index.end(), std::search(index.begin(), index.end(), std::begin("-\0\r\0\n\0"), std::end("-\0\r\0\n\0") - 1))
        << "the index file separates lines by carriage return and line feed";

    CRecordingScanner scanner;
    EXPECT_EQ(1, RecoverEverything(scanner, scanner));
    EXPECT_EQ(before, RegistrySnapshot(key.Root(), key.Path()));
    EXPECT_TRUE(store.BackupFiles().empty()) << "a restored key's backup is deleted";
}

// Each value is removed, looked up in its record and recovered, then compared by type and raw
// bytes. The record's text alone is enough only if it rebuilds exactly the bytes that were
// removed; otherwise the value needs a backup file.
TEST(WormRemoval, ValuesOfEveryTypeComeBackWithTheirTypeAndBytes)
{
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> bytes;
        LPCWSTR reported;      // the data the scan reported
        bool keptInText;       // no value file: the record's text gives it back
    };
    // Turns text into the bytes the registry stores, two per character, with the terminator
    // counted in: L"now" becomes 8 bytes. For the multi-string the four characters a, NUL, b, NUL
    // gain one more NUL from c_str, which makes the double NUL that ends such a list.
    auto units = [](std::wstring text) {
        const BYTE* b = reinterpret_cast<const BYTE*>(text.c_str());
        return std::vector<BYTE>(b, b + (text.size() + 1) * 2);
    };
    // The last two rows are text that the record cannot give back. One is stored without a
    // terminator, which writing it back as text would add. The other holds "now" while the scan
    // reported "then", so recovering from the record would write the wrong word.
    const Case cases[] = {
        {"text", REG_SZ, units(L"C:\\missing\\a.exe"), L"C:\\missing\\a.exe", true},
        {"expandable text", REG_EXPAND_SZ, units(L"%windir%\\missing.exe"), L"%windir%\\missing.exe", true},
        {"multi-string", REG_MULTI_SZ, units(std::wstring(L"a\0b\0", 4)), L"a^b^", true},
        {"number", REG_DWORD, {7, 0, 0, 0}, L"", false},
        {"bytes", REG_BINARY, {0, 1, 2, 0xFF}, L"", false},
        {"text without its end mark", REG_SZ, {'a', 0}, L"a", false},
        {"text changed since the scan", REG_SZ, units(L"now"), L"then", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UndoStore store;
        ScratchRegKey key;
        key.SetRaw(L"", L"entry", c.type, c.bytes.data(), DWORD(c.bytes.size()));
        key.SetString(L"", L"", L"unnamed");

        CTestValueWorm item(FullKey(key), L"entry", c.reported, 0, 0);
        item.SetBackupDBFile(store.IndexFile());
        ASSERT_EQ(1, item.Quarantine());
        EXPECT_FALSE(key.ValueExists(L"", L"entry"));
        auto records = Records(CRecoverDatabase::NewDatabasePath());
        ASSERT_EQ(1u, records.size());
        // The item was built with zeros for its numbers, so the type in the record has to come
        // from the registry at removal time.
        EXPECT_EQ(int(c.type), records[0].valueType);
        // The record keeps the text as reported even where the registry held something else. In
        // the "then" row the true bytes are found only in the backup file.
        EXPECT_EQ(c.reported, records[0].data);
        EXPECT_EQ(c.keptInText, records[0].backupFile == L"-") << ToUtf8(records[0].backupFile);

        CRecordingScanner scanner;
        EXPECT_EQ(1, RecoverEverything(scanner, scanner));
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(key.Read(L"", L"entry", type, bytes));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.bytes, bytes);
        EXPECT_TRUE(store.BackupFiles().empty());
    }
}

// The finding calls the value "(Default)", but its record must hold an empty name, since that is
// what the registry calls take for the unnamed value. Storing the label would recover a value
// literally named "(Default)".
TEST(WormRemoval, TheUnnamedValueIsRemovedAndRecoveredAsTheDefault)
{
    UndoStore store;
    ScratchRegKey key;
    key.SetString(L"", L"", L"C:\\missing\\b.exe");
    CTestValueWorm item(FullKey(key), L"(Default)", L"C:\\missing\\b.exe", 0, 0);
    ASSERT_EQ(1, item.Quarantine());
    EXPECT_FALSE(key.ValueExists(L"", L""));
    auto records = Records(CRecoverDatabase::NewDatabasePath());
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(L"", records[0].value);
    CRecordingScanner scanner;
    EXPECT_EQ(1, RecoverEverything(scanner, scanner));
    EXPECT_TRUE(key.ValueExists(L"", L""));
}

// Each case makes one part of the record keeping fail. The removal must then return 0, leave the
// registry as it was and take back any backup it had already made.
TEST(WormRemoval, NothingIsRemovedWhoseRecordsCannotBeKept)
{
    struct Case {
        const char* what;
        bool holdDatabase;       // another writer keeps NewRecoverDB.db open
        bool indexUnwritable;    // the index file's folder is missing
        LPCWSTR valueName;
    };
    const Case cases[] = {
        {"recover database held open", true, false, L"entry"},
        {"index file cannot be written", false, true, L"entry"},
        {"line break in the value name", false, false, L"two\nlines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UndoStore store;
        ScratchRegKey key;
        key.SetString(L"Tree", c.valueName, L"C:\\missing\\c.exe");
        key.SetDword(L"Tree\\Below", L"n", 1);
        std::string before = RegistrySnapshot(key.Root(), key.Path());
        // The index path leads into a folder that does not exist, so the second record cannot be
        // written even though the recover database is available. The check further down that this
        // database is empty shows that one record without the other does not stay.
        CString index = c.indexUnwritable ? CRecoverDatabase::IndexFolderPath() + L"missing\\file" : store.IndexFile();
        {
            // The hold lives only in this inner block. It has to end before the records are read
            // below, because a database still held open could not be read and would look empty for
            // the wrong reason.
            std::unique_ptr<HeldFile> held;
            if (c.holdDatabase)
                held = std::make_unique<HeldFile>(CRecoverDatabase::NewDatabasePath());
            CTestValueWorm value(FullKey(key, L"Tree"), c.valueName, L"C:\\missing\\c.exe", 0, 0);
            value.SetBackupDBFile(index);
            EXPECT_EQ(0, value.Quarantine());
            // Compares the text, not the pointers. The line break case is left out for the whole
            // key, since a key's record has "-" in place of a value name and so never carries the
            // line break.
            if (c.valueName == std::wstring(L"entry")) {
                CTestKeyWorm whole(FullKey(key, L"Tree"), L"", L"", 0, 0);
                whole.SetBackupDBFile(index);
                EXPECT_EQ(0, whole.Quarantine());
            }
        }
        EXPECT_EQ(before, RegistrySnapshot(key.Root(), key.Path())) << "everything is still there";
        EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty());
        EXPECT_TRUE(store.BackupFiles().empty()) << "no backup is left behind";
    }
}

// Names a record cannot carry exactly are refused, never read as another
// value: "-" stands for "no value", a NUL ends a name in the record and in the
// registry calls, and "(Default)" names the unnamed value unless a value is
// really named so.
TEST(WormRemoval, ValuesWhoseRecordCannotNameThemExactlyAreRefused)
{
    UndoStore store;
    ScratchRegKey key;
    // Eleven characters, a NUL among them, plus the terminator. Code that treats this name as an
    // ordinary string sees only "Tool".
    const wchar_t nulName[] = L"Tool\0Hidden";
    key.SetString(L"", L"-", L"C:\\missing\\dash.exe");
    // The sibling carries the part of the name before the NUL. A removal that cut the name there
    // would delete this value, and the snapshot comparison would show it.
    key.SetString(L"", L"Tool", L"C:\\present-sibling.exe");
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(key.Root(), key.Path(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &raw));
    const wchar_t data[] = L"C:\\missing\\nul.exe";
    // A name with a NUL inside, set through the native call that takes a length.
    typedef LONG(WINAPI * SetValueKey)(HANDLE, void*, ULONG, ULONG, const void*, ULONG);
    // Laid out like the native UNICODE_STRING, whose lengths count bytes and not characters: the
    // array takes 24 bytes, so length is 22 without the terminator and maximum is 24.
    struct Unicode {
        USHORT length, maximum;
        const wchar_t* buffer;
    } name{USHORT(sizeof(nulName) - 2), USHORT(sizeof(nulName)), nulName};
    // The function is looked up in ntdll at run time and called through the typedef above.
    // RegSetValueExW would not do, as it takes the name as a NUL-terminated string.
    auto setValueKey = reinterpret_cast<SetValueKey>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey"));
    ASSERT_TRUE(setValueKey);
    ASSERT_EQ(0, setValueKey(raw, &name, 0, REG_SZ, data, sizeof(data)));
    RegCloseKey(raw);
    // With both an unnamed value and one literally named "(Default)" in the same key, a finding of
    // that name could mean either, so nothing may be removed.
    key.SetString(L"Both", L"", L"C:\\missing\\unnamed.exe");
    key.SetString(L"Both", L"(Default)", L"C:\\missing\\literal.exe");
    std::string before = RegistrySnapshot(key.Root(), key.Path());

    EXPECT_EQ(0, CTestValueWorm(FullKey(key), L"-", L"C:\\missing\\dash.exe", 0, 0).Quarantine()) << "-";
    // The length of 11 is given so that the CString keeps the part after the NUL; built from the
    // pointer alone it would be "Tool" and test the sibling instead.
    EXPECT_EQ(0, CTestValueWorm(FullKey(key), CString(nulName, 11), L"C:\\missing\\nul.exe", 0, 0).Quarantine())
        << "a NUL inside";
    EXPECT_EQ(0, CTestValueWorm(FullKey(key, L"Both"), L"(Default)", L"C:\\missing\\literal.exe", 0, 0).Quarantine())
        << "(Default) names two values";
    EXPECT_EQ(before, RegistrySnapshot(key.Root(), key.Path())) << "a value went";
    EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty());
    EXPECT_TRUE(store.BackupFiles().empty());
}

// Separates two outcomes that both leave things as they are: an entry already gone counts as done
// and returns 1, while a path that names no proper key or file returns 0. Neither writes a record.
TEST(WormRemoval, EntriesAlreadyGoneNeedNothingAndBadKeysAreRefused)
{
    UndoStore store;
    ScratchRegKey key;
    EXPECT_EQ(1, CTestValueWorm(FullKey(key), L"none", L"", 0, 0).Quarantine());
    EXPECT_EQ(1, CTestFileWorm(L"C:\\missing\\d.tmp", L"", L"", 0, 0).Quarantine());
    EXPECT_EQ(1, CTestKeyWorm(FullKey(key, L"NoSuchKey"), L"", L"", 0, 0).Quarantine())
        << "a key that is gone already (another clean removed it) needs nothing";
    // An empty path, an unknown root and a root without a subkey. The last matters most: taken as
    // a key to remove, it would mean the user's whole hive.
    for (LPCWSTR bad : {L"", L"HKEY_NOWHERE\\Software", L"HKEY_CURRENT_USER"})
        EXPECT_EQ(0, CTestKeyWorm(bad, L"", L"", 0, 0).Quarantine()) << ToUtf8(bad);
    EXPECT_EQ(0, CTestFileWorm(L"relative.tmp", L"", L"", 0, 0).Quarantine());
    EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty());
}

TEST(WormRemoval, AFileIsCopiedRemovedAndRecovered)
{
    UndoStore store;
    ScratchFolder folder;
    CString path = folder / L"old.tmp";
    testsupport::WriteFileBytes(path, {'a', 0, 'b'});
    // DeleteFileW refuses a read-only file, so the removal has to deal with the attribute before
    // the file can go.
    SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

    CTestFileWorm item(path, L"v", L"d", 0, 0);
    item.SetBackupDBFile(store.IndexFile());
    ASSERT_EQ(1, item.Quarantine());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
    ASSERT_EQ(1u, store.BackupFiles().size());
    // "[old.tmp].dat" is thirteen characters, the file's name with its extension in brackets and
    // then the backup's own extension.
    EXPECT_EQ(L"[old.tmp].dat", CString(store.BackupFiles()[0]).Right(13));
    auto records = Records(store.IndexFile());
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(CRecoverRecord::Kind::File, records[0].GetKind());

    CRecordingScanner scanner;
    EXPECT_EQ(1, RecoverEverything(scanner, scanner));
    // The zero byte in the middle shows that the content is copied as bytes and not as text. The
    // attributes set above are not compared.
    EXPECT_EQ((std::vector<BYTE>{'a', 0, 'b'}), ReadFileBytes(path));
}

// The folder is deleted in two steps on the same tree, so the second call also shows that a partly
// emptied folder is handled.
TEST(WormRemoval, DeletingAFolderTreeHonoursRecurseAndReadOnlyFiles)
{
    ScratchFolder folder;
    CString tree = folder / L"tree";
    CreateDirectoryW(tree, nullptr);
    CreateDirectoryW(tree + L"\\sub", nullptr);
    testsupport::WriteFileBytes(tree + L"\\a.tmp", {1});
    testsupport::WriteFileBytes(tree + L"\\sub\\b.tmp", {2});
    SetFileAttributesW(tree + L"\\a.tmp", FILE_ATTRIBUTE_READONLY);

    CTestFileWorm item(L"", L"", L"", 0, 0);
    // Without recursion the files directly in the folder go, the read-only one included, while the
    // subfolder keeps its content. That still counts as success.
    EXPECT_EQ(1, item.DeleteFolder(tree, 0));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(tree + L"\\a.tmp"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(tree + L"\\sub\\b.tmp")) << "no recursion asked";
    // With recursion the subfolder, its file and the tree folder itself go.
    EXPECT_EQ(1, item.DeleteFolder(tree, 1));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(tree));
    EXPECT_EQ(1, item.DeleteFolder(tree, 1)) << "a missing folder";
}

TEST(WormRemoval, TheScannerRemovesThroughTheCategoryItemAndSkipsChildRows)
{
    UndoStore store;
    CRecordingScanner scanner;
    // The category is found by its name, and a name that matches none gives 0 before anything is
    // touched.
    EXPECT_EQ(0, scanner.Quarantine(L"HKEY_CURRENT_USER\\x", L"", L"", 0, L"No such category", 0));
    // The 1 after the data marks a child row. It reports success without removing or recording
    // anything. The category's name comes from the table, so the call cannot fail just for an
    // unknown category.
    EXPECT_EQ(1, scanner.Quarantine(L"HKEY_CURRENT_USER\\x", L"v", L"", 1, *ScanCategories().Find(0)->name, 0))
        << "a child row goes with its key";
    EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty());
}

// Deleting or backing up a tree by walking its subkeys could pass through the link into a key
// outside it. The whole removal is refused, so the plain subkey beside the link stays too.
TEST(WormRemoval, AKeyHoldingARegistryLinkIsNotRemoved)
{
    UndoStore store;
    ScratchRegKey key;
    key.SetString(L"Target", L"kept", L"data");
    key.SetDword(L"Tree\\Plain", L"n", 1);
    enginetest::Planting plant;
    plant.Link(HKEY_CURRENT_USER, key.Sub(L"Tree\\Link"),
               L"\\Registry\\User\\" + testsupport::ProcessUserSid() + L"\\" + key.Sub(L"Target"));
    // Shows that the link works before the removal is tried. With a broken link the checks below
    // would pass without testing anything.
    ASSERT_TRUE(key.ValueExists(L"Tree\\Link", L"kept")) << "the link leads to its target";

    EXPECT_EQ(0, CTestKeyWorm(FullKey(key, L"Tree"), L"", L"", 0, 0).Quarantine());
    EXPECT_TRUE(key.ValueExists(L"Target", L"kept")) << "the link's target is untouched";
    EXPECT_TRUE(key.Exists(L"Tree\\Plain"));
    EXPECT_TRUE(store.BackupFiles().empty());
    EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty());
}

// A value or key reached through a link lies in another key than the one the
// finding names: neither is removed, and no record is written.
TEST(WormRemoval, NothingReachedThroughARegistryLinkIsRemoved)
{
    UndoStore store;
    ScratchRegKey key;
    key.SetString(L"Target", L"kept", L"C:\\missing\\a.exe");
    // The scratch helper makes a key by setting a value in it, so the unnamed value is deleted
    // again below to leave a key that is really empty, as a finding of this category would be.
    key.SetString(L"Target\\Empty", L"", L"");
    HKEY empty = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(key.Root(), key.Sub(L"Target\\Empty"), 0, KEY_SET_VALUE, &empty));
    RegDeleteValueW(empty, nullptr);
    RegCloseKey(empty);
    enginetest::Planting plant;
    plant.Link(HKEY_CURRENT_USER, key.Sub(L"Link"),
               L"\\Registry\\User\\" + testsupport::ProcessUserSid() + L"\\" + key.Sub(L"Target"));
    ASSERT_TRUE(key.ValueExists(L"Link", L"kept")) << "the link leads to its target";

    // Here the link is the last part of the path; in the next check it lies in the middle, with an
    // ordinary key below it. Both have to be noticed, so looking at the last key alone is not
    // enough.
    EXPECT_EQ(0, CTestValueWorm(FullKey(key, L"Link"), L"kept", L"C:\\missing\\a.exe", 0, 0).Quarantine());
    EXPECT_EQ(0, CTestKeyWorm(FullKey(key, L"Link\\Empty"), L"", L"", 0, 0).Quarantine());
    EXPECT_TRUE(key.ValueExists(L"Target", L"kept"));
    EXPECT_TRUE(key.Exists(L"Target\\Empty"));
    EXPECT_TRUE(store.BackupFiles().empty());
    EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty());
}

// A record keeps its backup's digest; a recover in the program restores only
// the bytes it names, and one of before the digests as it stands.
TEST(WormRemoval, ARecoverRestoresOnlyTheBackupItsRecordProves)
{
    UndoStore store;
    ScratchRegKey key;
    key.SetDword(L"Values", L"changed", 7);
    key.SetDword(L"Values", L"undigested", 8);
    // Both values are numbers with no reported text, so each gets a value file. The records are
    // used by position below, in the order of these removals.
    for (LPCWSTR name : {L"changed", L"undigested"}) {
        CTestValueWorm item(FullKey(key, L"Values"), name, L"", 0, 0);
        ASSERT_EQ(1, item.Quarantine()) << ToUtf8(name);
    }
    std::vector<CRecoverRecord> records = Records(CRecoverDatabase::NewDatabasePath());
    ASSERT_EQ(2u, records.size());
    for (const CRecoverRecord& r : records)
        EXPECT_EQ(FileSha256(r.backupFile), r.backupHash) << ToUtf8(r.value);

    // The changed one: its value file rewritten as text naming another program.
    std::vector<BYTE> forged = ReadFileBytes(records[0].backupFile);
    // Keeps the first eight bytes of the value file and turns the type at byte 4 from REG_DWORD to
    // REG_SZ. The twelve characters of the new path then follow at two bytes each, 32 bytes in
    // all. The result is a well-formed value file, so only the digest can tell it from the real
    // one.
    forged.resize(8);
    forged[4] = REG_SZ;
    for (wchar_t ch : std::wstring(L"C:\\other.exe"))
        forged.insert(forged.end(), {BYTE(ch), BYTE(0)});
    testsupport::WriteFileBytes(records[0].backupFile, forged);
    CRecordingScanner scanner;
    EXPECT_EQ(0, CRecoverRestore::Restore(scanner.GetRegistry(), records[0]));
    // Recover gets the record's fields but no digest, so it must find the digest itself. Without
    // that lookup the forged file would be restored by this way in.
    EXPECT_EQ(0, scanner.Recover(records[0].key, records[0].value, records[0].data, records[0].valueType,
                                 records[0].backupFile))
        << "the digest is looked up for a record's fields";
    EXPECT_FALSE(key.ValueExists(L"Values", L"changed"));

    // The one of before the digests (no database keeps one for it): in the
    // program as it stands, never through the service.
    CRecoverRecord undigested = records[1];
    undigested.backupHash.Empty();
    // With the database gone, a lookup by the record's fields cannot bring back the digest that
    // was just emptied.
    ASSERT_TRUE(DeleteFileW(CRecoverDatabase::NewDatabasePath()));
    // The refusing call comes first, while the value is still absent. It must also leave the
    // backup in place, because the next call restores from it.
    EXPECT_EQ(0, CRecoverRestore::Restore(scanner.GetRegistry(), undigested, CRecoverRestore::Unhashed::Refuse));
    EXPECT_FALSE(key.ValueExists(L"Values", L"undigested"));
    EXPECT_EQ(1, CRecoverRestore::Restore(scanner.GetRegistry(), undigested));
    EXPECT_TRUE(key.ValueExists(L"Values", L"undigested"));
}

namespace {

// What a standard user does between a backup's writing and its record: every
// backup file in the folder (which every user may write) rewritten; the
// digest of the bytes the removal wrote is kept to compare.
std::vector<CString> writtenDigests;

// Called at the removal's stop points with the point's name, and acts only at the one named
// "backup". The digest is taken before the file changes, and one appended byte is enough to give
// the file another.
void RewriteBackupsAtTheBackupPoint(LPCWSTR point)
{
    if (CString(point) != L"backup")
        return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(CBackupFiles::FolderPath() + L"\\*.dat", &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileW has already delivered the first file, so the body runs once before the next
    // one is asked for.
    do {
        const CString path = CBackupFiles::FolderPath() + L"\\" + found.cFileName;
        std::vector<BYTE> bytes = ReadFileBytes(path);
        writtenDigests.push_back(BytesSha256(bytes.data(), bytes.size()));
        bytes.push_back('!');
        testsupport::WriteFileBytes(path, bytes);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

// The digest in a record has to come from the bytes the removal wrote. If it were computed by
// reading the file back, the rewritten content would get a matching digest and be restored.
// Values, keys and files are each tried.
TEST(WormRemoval, ABackupRewrittenBeforeItsRecordIsNotProvenByIt)
{
    UndoStore store;
    ScratchRegKey key;
    ScratchFolder folder;
    key.SetDword(L"Values", L"number", 7);
    key.SetString(L"Tree", L"text", L"C:\\missing\\a.exe");
    const CString path = folder / L"old.tmp";
    testsupport::WriteFileBytes(path, {'a', 0, 'b'});
    CTestValueWorm value(FullKey(key, L"Values"), L"number", L"", 0, 0);
    CTestKeyWorm tree(FullKey(key, L"Tree"), L"", L"", 0, 0);
    CTestFileWorm file(path, L"", L"", 0, 0);
    for (CWorm* item : std::initializer_list<CWorm*>{&value, &tree, &file}) {
        writtenDigests.clear();
        seam::SetStopPointCall(RewriteBackupsAtTheBackupPoint);
        const BYTE removed = item->Quarantine();
        // The call is taken out before the first assertion, which would leave the test on failure
        // and keep the hook set for later tests.
        seam::SetStopPointCall(nullptr);
        ASSERT_EQ(1, removed) << ToUtf8(item->GetKey());
        std::vector<CRecoverRecord> records = Records(CRecoverDatabase::NewDatabasePath());
        ASSERT_EQ(1u, records.size());
        ASSERT_EQ(1u, writtenDigests.size());
        EXPECT_EQ(writtenDigests[0], records[0].backupHash)
            << "the digest is of the bytes written, not of the rewritten file: " << ToUtf8(item->GetKey());
        CRecordingScanner scanner;
        EXPECT_EQ(0, CRecoverRestore::Restore(scanner.GetRegistry(), records[0])) << ToUtf8(item->GetKey());
        // The rewritten backup and the database are cleared for the next item. A leftover .dat
        // file would be found by the hook again and add a second digest, and an old record would
        // spoil the count of one.
        DeleteFileW(records[0].backupFile);
        ASSERT_TRUE(DeleteFileW(CRecoverDatabase::NewDatabasePath()));
    }
    EXPECT_FALSE(key.ValueExists(L"Values", L"number"));
    EXPECT_FALSE(key.Exists(L"Tree"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
}

namespace {

std::function<void()> atTheCheckedPoint;

// The function is emptied before it runs, so it acts once however often the point is reached. An
// empty atTheCheckedPoint afterwards therefore proves that the removal got as far as this point.
void CallAtTheCheckedPoint(LPCWSTR point)
{
    if (CString(point) == L"checked" && atTheCheckedPoint)
        std::exchange(atTheCheckedPoint, nullptr)();
}

} // namespace

// The entry's key made a link between the checks and the removal: the
// removal goes on with the key it checked (gone now, so nothing is removed),
// never with the link's target; the same for a key whose tree is removed.
TEST(WormRemoval, AKeyMadeALinkAfterItsChecksDoesNotLeadTheRemovalElsewhere)
{
    UndoStore store;
    ScratchRegKey key;
    key.SetDword(L"Target", L"kept", 7);
    key.SetDword(L"Target\\Below", L"kept", 8);
    CTestValueWorm value(FullKey(key, L"Swapped"), L"kept", L"", 0, 0);
    CTestKeyWorm tree(FullKey(key, L"Swapped"), L"", L"", 0, 0);
    for (CWorm* item : std::initializer_list<CWorm*>{&value, &tree}) {
        // Made anew in each round, since the round before deleted the key and put a link in its
        // place. The value has the same name and data as the one in Target, so a removal that
        // followed the link would find just what it expects.
        key.SetDword(L"Swapped", L"kept", 7);
        enginetest::Planting plant;   // the link goes at the end of each case
        atTheCheckedPoint = [&] {
            // RegDeleteKeyW refuses a key that has subkeys; this one holds only a value. The name
            // must be free before the link can be made there.
            ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(key.Root(), key.Sub(L"Swapped")));
            plant.Link(HKEY_CURRENT_USER, key.Sub(L"Swapped"),
                       L"\\Registry\\User\\" + testsupport::ProcessUserSid() + L"\\" + key.Sub(L"Target"));
        };
        seam::SetStopPointCall(CallAtTheCheckedPoint);
        const BYTE removed = item->Quarantine();
        seam::SetStopPointCall(nullptr);
        EXPECT_FALSE(atTheCheckedPoint) << "the removal passed its checks";
        EXPECT_TRUE(key.ValueExists(L"Target", L"kept")) << "the link's target is untouched";
        EXPECT_TRUE(key.ValueExists(L"Target\\Below", L"kept"));
        // This reads through the link, so it also shows that the removal did not delete the link
        // itself.
        EXPECT_TRUE(key.ValueExists(L"Swapped", L"kept")) << "the link leads to its target";
        EXPECT_EQ(0, removed) << "the key checked is gone: nothing of it is left to remove";
        EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty());
        EXPECT_TRUE(store.BackupFiles().empty());
    }
}

// A clean run's removals of the values of one key go through the key the
// first one held, while it still has the name its path spells: the key
// deleted and made anew, or deleted and its name made a link, between two
// removals is opened and checked afresh, so the next removal never takes the
// old key's absence for the value's, nor reaches the link's target.
TEST(WormRemoval, ARunsHeldKeyChangedBetweenTwoRemovalsIsOpenedAfresh)
{
    UndoStore store;
    ScratchRegKey key;
    const CString data = L"C:\\nowhere\\startup.exe";
    struct Case {
        const char* what;
        bool linked;   // the name made a link to Target, else the key made anew
    } cases[] = {{"the key made anew", false}, {"the key's name made a link", true}};
    for (const Case& c : cases) {
        // A new session for each case, so that no key held in the first case is carried into the
        // second.
        CRemovalSession session;
        key.SetString(L"Run", L"first", data);
        CTestValueWorm first(FullKey(key, L"Run"), L"first", data, 0, 0);
        first.SetRemovalSession(&session);
        ASSERT_EQ(1, first.Quarantine()) << c.what;
        ASSERT_FALSE(key.ValueExists(L"Run", L"first")) << c.what;
        // The session still holds the key after the first removal. Without this check the test
        // could pass with a session that holds nothing and opens the key every time.
        EXPECT_TRUE(session.HoldsUnlinked(key.Root(), key.Sub(L"Run"))) << c.what;
        enginetest::Planting plant;
        // The delete succeeds although the session has the key open. Its handle then refers to a
        // deleted key, on which registry calls fail, whatever key or link takes the name next.
        ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(key.Root(), key.Sub(L"Run"))) << c.what;
        if (c.linked) {
            key.SetString(L"Target", L"second", data);
            plant.Link(HKEY_CURRENT_USER, key.Sub(L"Run"),
                       L"\\Registry\\User\\" + testsupport::ProcessUserSid() + L"\\" + key.Sub(L"Target"));
        } else {
            key.SetString(L"Run", L"second", data);
        }
        EXPECT_FALSE(session.HoldsUnlinked(key.Root(), key.Sub(L"Run"))) << "its held key is gone: " << c.what;
        CTestValueWorm second(FullKey(key, L"Run"), L"second", data, 0, 0);
        second.SetRemovalSession(&session);
        const BYTE removed = second.Quarantine();
        if (c.linked) {
            EXPECT_EQ(0, removed) << "its key is reached through a link now";
            EXPECT_TRUE(key.ValueExists(L"Target", L"second")) << "the link's target keeps its value";
        } else {
            EXPECT_EQ(1, removed) << c.what;
            EXPECT_FALSE(key.ValueExists(L"Run", L"second")) << "removed from the key there now";
        }
        // Clears the link's target away. The result is ignored, because the first case made no
        // such key.
        RegDeleteKeyW(key.Root(), key.Sub(L"Target"));
    }
}

// A clean run's removals share a hold of the recover database lock, but
// never for long: another writer waiting for it gets it while the run's
// removals go on, and every record of both is kept.
TEST(WormRemoval, AnotherWriterGetsTheLockWhileARunsRemovalsGoOn)
{
    UndoStore store;
    ScratchRegKey key;
    const CString data = L"C:\\nowhere\\startup.exe";
    // An upper bound and not the expected number: the loop stops as soon as the other writer's
    // record is in. It has to be large enough that the writer gets its turn well before the end.
    const int planted = 2000;
    for (int i = 0; i < planted; ++i)
        key.SetString(L"Run", CString(L"v") + CString(std::to_wstring(i).c_str()), data);
    CRemovalSession session;
    // A manual-reset event stays set once signalled, so setting it again after each removal
    // changes nothing.
    KernelHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The -1 means that the other writer has not written yet. Its thread replaces it with the
    // number of removals done by then, which also ends the loop below.
    std::atomic<int> removed{0}, removedWhenWritten{-1};
    // The writer starts only after the first removal, when the run may already hold the lock.
    // Writing earlier would prove nothing about getting a turn between removals.
    std::thread writer([&] {
        WaitForSingleObject(started.Get(), INFINITE);
        const CRecoverRecord other{L"HKEY_CURRENT_USER\\Software\\Other", L"x", L"y", 0, 1, L"-"};
        if (CRecoverDatabase::AppendToRecoverDB(other))
            removedWhenWritten = removed.load();
    });
    for (int i = 0; i < planted && removedWhenWritten < 0; ++i) {
        CTestValueWorm item(FullKey(key, L"Run"), CString(L"v") + CString(std::to_wstring(i).c_str()), data, 0, 0);
        item.SetRemovalSession(&session);
        if (item.Quarantine() != 1) {
            ADD_FAILURE() << "entry " << i << " was not removed";
            break;
        }
        // Counted before the event is set, so the writer reads at least 1, as the assertion below
        // the loop demands.
        ++removed;
        SetEvent(started.Get());
    }
    // The writer goes on also when the first removal failed.
    SetEvent(started.Get());
    // The hold has to end before the join: a writer still waiting for the lock could otherwise
    // keep this thread waiting for it while the session keeps the lock.
    session.EndHold();
    writer.join();
    ASSERT_GE(removedWhenWritten.load(), 1) << "the other writer's record was kept";
    // Had the writer got the lock only after the loop and EndHold, it would have read the full
    // 2000.
    EXPECT_LT(removedWhenWritten.load(), planted) << "it waited for the run's end";
    // One record for each removal and one from the other writer; a smaller number would mean that
    // one side had overwritten the other's.
    EXPECT_EQ(size_t(removed.load()) + 1, Records(CRecoverDatabase::NewDatabasePath()).size());
}

namespace {

// The entry's state as a scan of it would keep it (engine/undo/EntryState.h).
std::wstring StateOf(const ScratchRegKey& key, LPCWSTR sub, LPCWSTR value)
{
    const RegistryKey opened = OpenRegistryKey(key.Root(), key.Sub(sub), KEY_READ);
    return opened ? RegistryEntryState(opened.Get(), value) : std::wstring(L"missing");
}

} // namespace

// A removal asked for the entry as its scan found it compares, through the
// key it holds for the delete and after its checks, what the entry holds
// then: a value given other data or another type, a key given a value or a
// subkey, a key found by a value that changed, is neither removed nor
// recorded and stays as it is now; the entry unchanged is removed.
TEST(WormRemoval, AnEntryChangedAfterItsChecksIsNotRemovedForItsScansState)
{
    ScratchRegKey key;
    // Each change is given the entry's name and runs at the "checked" point; a null change leaves
    // the entry alone and expects the removal to succeed. The last row removes a whole key, but
    // its state includes the value that led to the finding.
    struct Case {
        const char* what;
        bool wholeKey;   // removed as a key, else as a value
        LPCWSTR value;   // the finding's value
        std::function<void(LPCWSTR entry)> change;
    } cases[] = {
        {"a value as found", false, L"found", nullptr},
        {"a value given other data", false, L"found",
         [&](LPCWSTR entry) { key.SetString(entry, L"found", L"C:\\Windows\\notepad.exe"); }},
        {"a value given another type", false, L"found", [&](LPCWSTR entry) { key.SetDword(entry, L"found", 5); }},
        {"the unnamed value given other data", false, L"(Default)",
         [&](LPCWSTR entry) { key.SetString(entry, L"", L"C:\\Windows\\notepad.exe"); }},
        {"a key as found", true, L"", nullptr},
        {"a key given a value", true, L"", [&](LPCWSTR entry) { key.SetString(entry, L"added", L"x"); }},
        {"a key given a subkey", true, L"",
         [&](LPCWSTR entry) { key.SetDword(CString(entry) + L"\\Below", L"kept", 1); }},
        {"a key whose value found changed", true, L"found", [&](LPCWSTR entry) { key.SetDword(entry, L"found", 5); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        UndoStore store;
        CString entry;
        // Every case gets its own key, Entry1, Entry2 and so on, so that a key left standing by a
        // refused removal does not affect the next case.
        entry.Format(L"Entry%d", ++n);
        key.SetString(entry, L"found", L"C:\\missing\\a.exe");
        key.SetString(entry, L"", L"C:\\missing\\b.exe");
        ExpectedEntryState expected{StateOf(key, entry, c.value)};
        ASSERT_NE(L"missing", expected.state) << c.what;
        CTestValueWorm value(FullKey(key, entry), c.value, L"C:\\missing\\a.exe", 0, 0);
        CTestKeyWorm tree(FullKey(key, entry), c.value, L"", 0, 0);
        // The two items have unrelated types, so one is cast to the common base and the other then
        // converts to it. Without the cast the conditional would not compile.
        CWorm& item = c.wholeKey ? static_cast<CWorm&>(tree) : value;
        item.SetExpectedState(&expected);
        bool passed = false;
        std::wstring changed;
        atTheCheckedPoint = [&] {
            passed = true;
            if (c.change) {
                c.change(entry);
                // Taken right after the change, to compare with the state after the refused
                // removal. Comparing with the scan's state would not show whether the removal
                // itself had touched the entry.
                changed = StateOf(key, entry, c.value);
            }
        };
        seam::SetStopPointCall(CallAtTheCheckedPoint);
        const BYTE removed = item.Quarantine();
        seam::SetStopPointCall(nullptr);
        ASSERT_TRUE(passed) << c.what << ": the removal passed its checks";
        if (!c.change) {
            EXPECT_EQ(1, removed) << c.what;
            EXPECT_FALSE(expected.differed) << c.what;
            // For a whole key the key must be gone; for a value only that value, while its key and
            // the other value may stay.
            EXPECT_FALSE(c.wholeKey ? key.Exists(entry) : key.ValueExists(entry, c.value)) << c.what;
            EXPECT_EQ(1u, Records(CRecoverDatabase::NewDatabasePath()).size()) << c.what;
            continue;
        }
        EXPECT_EQ(0, removed) << c.what;
        EXPECT_TRUE(expected.differed) << c.what;
        // Makes sure that the change shows in the state at all; otherwise the refusal would have
        // some other cause.
        EXPECT_NE(expected.state, changed) << c.what;
        EXPECT_EQ(changed, StateOf(key, entry, c.value)) << c.what << ": the entry stays as it is now";
        EXPECT_TRUE(key.ValueExists(entry, L"found")) << c.what;
        EXPECT_TRUE(Records(CRecoverDatabase::NewDatabasePath()).empty()) << c.what;
        EXPECT_TRUE(store.BackupFiles().empty()) << c.what;
    }
}
