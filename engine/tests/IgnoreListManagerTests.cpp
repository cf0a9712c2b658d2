// The ignore file store: file names per category, the exact bytes of a file,
// round trips, damaged files and missing folders.
#include "engine/ignore/IgnoreListManager.h"
#include "classlib/tests/ArchiveBytes.h"
#include "engine/tests/EngineTestSupport.h"
#include <gtest/gtest.h>

using archivetest::Bytes;
using archivetest::Hex;
using enginetest::CTestFontWorm;
using enginetest::IgnoreDataFolder;
using testsupport::BlockedFile;
using testsupport::ProgramFolder;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// A manager that deletes its entries with itself.
struct OwningManager : CIgnoreListManager {
    using CIgnoreListManager::CIgnoreListManager;
    // The entries are deleted here, while the base class and its map still exist; the base
    // destructor runs afterwards. Tests that put entries in a manager use this type, so an entry
    // handed to SetAt must come from new and must not be deleted elsewhere.
    ~OwningManager() override { DeleteEntries(); }
};

// Derives every field from the key, so that a test can build the same entry again. Key 3 gives
// empty data, child flag 1, kind 0 and admin flag 1; key 2 gives "C:\x.exe", child flag 0, kind 2
// and admin flag 0. The caller takes over the new object.
CIgnoreEntry* EntryFor(WORD key)
{
    CString k, v;
    k.Format(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.x%u", key);
    v.Format(L"value%u", key);
    return new CIgnoreEntry(k, v, key % 2 ? L"" : L"C:\\x.exe", static_cast<BYTE>(key % 2), key % 3, L"Font",
                            static_cast<BYTE>(key % 4 == 3));
}

void ExpectSame(const CIgnoreEntry& expected, const CIgnoreEntry* got, WORD key)
{
    // A missing entry ends this helper before got is dereferenced. It leaves the helper alone: the
    // calling test goes on with its next key.
    ASSERT_NE(nullptr, got) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.GetKey()), ToUtf8(got->GetKey())) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.GetValue()), ToUtf8(got->GetValue())) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.GetData()), ToUtf8(got->GetData())) << "key " << key;
    EXPECT_EQ(expected.GetChildFlag(), got->GetChildFlag()) << "key " << key;
    EXPECT_EQ(expected.GetKind(), got->GetKind()) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.GetName()), ToUtf8(got->GetName())) << "key " << key;
    EXPECT_EQ(expected.GetAdminFlag(), got->GetAdminFlag()) << "key " << key;
}

// The object tag of a file's first entry: a new class, its schema and name.
Bytes NewEntryClass(WORD schema = 1, const char* name = "CIgnoreEntry")
{
    // 0xFFFF announces a class the archive has not seen yet. The name follows its length, 12 for
    // "CIgnoreEntry", without a closing NUL. Schema and name are parameters so that the damaged
    // files can carry wrong ones.
    return Bytes().Word(0xFFFF).Word(schema).Word(static_cast<WORD>(strlen(name))).Chars(name);
}

// The fields of one entry in the order they stand in the file, to be appended after a class tag.
// The kind takes four bytes, the two flags one byte each.
Bytes EntryFields(LPCWSTR key, LPCWSTR value, LPCWSTR data, BYTE flag1, int kind, LPCWSTR name, BYTE admin)
{
    return Bytes().Text(key).Text(value).Text(data).Byte(flag1).Dword(kind).Text(name).Byte(admin);
}

} // namespace

TEST(IgnoreListManager, FilePathIsTheProgramFolderAndTheCategorysFile)
{
    struct Case {
        int id;
        LPCWSTR file;
    };
    // The number in the file name does not follow the id throughout: 15 and 16 have RC17 and RC18,
    // while 20 and 21 have RC15 and RC16. For 17 to 19 the expected path is the program folder
    // with nothing behind it.
    const Case cases[] = {{0, L"IgnoreData\\RC0.DB"},   {14, L"IgnoreData\\RC14.DB"}, {15, L"IgnoreData\\RC17.DB"},
                          {16, L"IgnoreData\\RC18.DB"}, {17, L""},                    {18, L""},
                          {19, L""},                    {20, L"IgnoreData\\RC15.DB"}, {21, L"IgnoreData\\RC16.DB"}};
    for (const Case& c : cases) {
        CIgnoreListManager manager(c.id);
        EXPECT_EQ(c.id, manager.GetCategoryId());
        EXPECT_EQ(ToUtf8(ProgramFolder() + c.file), ToUtf8(manager.GetFilePath())) << "id " << c.id;
    }
}

// Two entries under keys 0 and 1 walk newest first: key 1 carries the class
// description, key 0 the class tag 0x8001.
TEST(IgnoreListManager, SaveWritesExactlyTheArchiveBytes)
{
    IgnoreDataFolder folder;
    OwningManager manager(CATEGORY_FONT);
    manager.SetAt(0, new CIgnoreEntry(L"HKEY_CURRENT_USER\\Fonts", L"Arial", L"a.ttf", 0, 1, L"Font", 1));
    manager.SetAt(1, new CIgnoreEntry(L"K", L"(Default)", L"", 1, 2, L"Font", 0));
    manager.Save();

    // The count comes first, then for each entry its key, its class tag and its fields. An archive
    // numbers classes and objects together from 1, so the class described with the first entry has
    // number 1, and the second entry names it as 0x8000 + 1.
    Bytes expected;
    expected.Word(2);
    expected.Word(1).Append(NewEntryClass()).Append(EntryFields(L"K", L"(Default)", L"", 1, 2, L"Font", 0));
    expected.Word(0).Word(0x8001);
    expected.Append(EntryFields(L"HKEY_CURRENT_USER\\Fonts", L"Arial", L"a.ttf", 0, 1, L"Font", 1));
    EXPECT_EQ(Hex(expected.Data()), Hex(ReadFileBytes(folder / L"RC3.DB")));
}

TEST(IgnoreListManager, SaveEmptiesAnExistingFile)
{
    IgnoreDataFolder folder;
    // The old content is much longer than the two bytes expected, so any of it left over would
    // show in the comparison.
    WriteFileBytes(folder / L"RC15.DB", std::vector<BYTE>(300, 0xAB));
    // Without entries a file is still written, holding just the count, a zero word. The plain
    // manager will do here because there is nothing to delete.
    EXPECT_TRUE(CIgnoreListManager(CATEGORY_TEMP_FILE).Save());
    EXPECT_EQ("00 00 ", Hex(ReadFileBytes(folder / L"RC15.DB")));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder / L"RC15.DB.new")) << "the new file is swapped in";
}

// A file that a user's machine makes unusable: Load reads what it can (a
// read-only file) and answers FALSE for one that is there but does not open;
// Save never replaces it and leaves nothing beside it.
TEST(IgnoreListManager, ABlockedFileIsNeitherReplacedNorReadAsEmpty)
{
    IgnoreDataFolder folder;
    const CString path = folder / L"RC3.DB";
    {
        // A block of its own, so that this manager is gone before the file is blocked.
        OwningManager stored(CATEGORY_FONT);
        stored.SetAt(0, EntryFor(0));
        ASSERT_TRUE(stored.Save());
    }
    // Kept for two uses: to put the file back before each kind of block, and to compare with it
    // afterwards.
    const std::vector<BYTE> old = ReadFileBytes(path);
    for (BlockedFile::Kind kind : BlockedFile::kKinds) {
        const char* what = BlockedFile::Describe(kind);
        // A folder can take the file's name only once the file is gone. The other kinds start from
        // the stored bytes, whatever the round before left.
        if (kind == BlockedFile::FolderInPlace)
            DeleteFileW(path);
        else
            WriteFileBytes(path, old);
        {
            // Limited to this scope, because the comparison of the old bytes further down has to
            // open the file again.
            BlockedFile blocked(path, kind);
            ASSERT_TRUE(blocked.Blocked()) << what;
            // A read-only file still opens for reading, so its one entry loads; saving over it is
            // refused as with the other kinds.
            const bool readable = kind == BlockedFile::ReadOnly;

            OwningManager loaded(CATEGORY_FONT);
            EXPECT_EQ(readable, loaded.Load() != FALSE) << what;
            EXPECT_EQ(readable ? 1 : 0, loaded.GetCount()) << what;

            // Two entries under other fields than the stored one: if Save replaced the file after
            // all, its bytes would differ from the old ones.
            OwningManager changed(CATEGORY_FONT);
            changed.SetAt(0, EntryFor(1));
            changed.SetAt(1, EntryFor(2));
            EXPECT_FALSE(changed.Save()) << what;
            // Read straight after Save, since another system call in between could change the last
            // error. A failed Save has to leave a reason there.
            EXPECT_NE(0u, GetLastError()) << what;
            if (kind == BlockedFile::FolderInPlace) {
                EXPECT_NE(0u, GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY) << what;
            }
        }
        if (kind != BlockedFile::FolderInPlace) {
            EXPECT_EQ(Hex(old), Hex(ReadFileBytes(path))) << what << ": the old entries stay";
        }
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path + L".new")) << what;
    }
}

TEST(IgnoreListManager, WhatIsSavedLoadsBackUnderTheSameKeys)
{
    IgnoreDataFolder folder;
    // The fields of EntryFor repeat after 2, 3 and 4 keys, so 12 keys run through all their
    // combinations; 25 keys do so twice.
    const WORD count = 25;
    OwningManager stored(CATEGORY_COOKIE);
    for (WORD key = 0; key < count; ++key)
        stored.SetAt(key, EntryFor(key));
    stored.Save();

    OwningManager loaded(CATEGORY_COOKIE);
    loaded.Load();
    ASSERT_EQ(count, loaded.GetCount());
    // Saving leaves the entries with the stored manager, so they can serve as the expected values
    // here.
    for (WORD key = 0; key < count; ++key)
        ExpectSame(*stored.GetEntry(key), loaded.GetEntry(key), key);
}

TEST(IgnoreListManager, EntryOfAnItemTakesItsCategorysKindAndName)
{
    // The item is given no kind and no name, so kind 1 and "Font" in the expected entry must come
    // from its category. The key 0 passed to ExpectSame merely labels a failure.
    const CTestFontWorm item(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\F", L"Tahoma", L"t.ttf", 1, 1);
    const CIgnoreEntry entry(item);
    ExpectSame(CIgnoreEntry(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\F", L"Tahoma", L"t.ttf", 1, 1, L"Font", 1), &entry, 0);
}

// The file is read with sharing allowed, while another program holds it open.
TEST(IgnoreListManager, LoadReadsAFileOpenElsewhereForWriting)
{
    IgnoreDataFolder folder;
    OwningManager stored(CATEGORY_STARTUP);
    stored.SetAt(0, EntryFor(0));
    stored.Save();
    // This handle has write access, so a reader that does not share writing would be refused with
    // a sharing violation, although the handle itself shares both.
    HANDLE other = CreateFileW(folder / L"RC0.DB", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, other);
    OwningManager loaded(CATEGORY_STARTUP);
    loaded.Load();
    CloseHandle(other);
    EXPECT_EQ(1, loaded.GetCount());
}

// No file means no entries, and Load answers TRUE. FALSE is for a file that is there but does not
// open, as in the blocked file test.
TEST(IgnoreListManager, MissingFileLoadsNothing)
{
    IgnoreDataFolder folder;
    OwningManager manager(CATEGORY_SHARED_DLL);
    EXPECT_TRUE(manager.Load()) << "a missing file is no failure";
    EXPECT_TRUE(manager.IsEmpty());
}

TEST(IgnoreListManager, WithoutTheFolderNothingIsStoredOrCreated)
{
    // No IgnoreDataFolder here, since this test needs the folder to be absent.
    const CString folder = ProgramFolder() + L"IgnoreData";
    testsupport::RemoveTree(folder);
    OwningManager manager(CATEGORY_FONT);
    manager.SetAt(0, EntryFor(0));
    EXPECT_FALSE(manager.Save()) << "nothing was stored";
    // Save must not create the missing folder on its way to failing.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder));
    OwningManager loaded(CATEGORY_FONT);
    EXPECT_TRUE(loaded.Load()) << "a missing folder is no failure";
    EXPECT_TRUE(loaded.IsEmpty());
}

// Recycle bin, clipboard and application log keep no file: their entries are
// never stored, and nothing is read for them.
TEST(IgnoreListManager, CategoriesWithoutAFileStoreNothing)
{
    IgnoreDataFolder folder;
    for (int id : {CATEGORY_RECYCLE_BIN, CATEGORY_CLIPBOARD, CATEGORY_APPLICATION_LOG}) {
        OwningManager manager(id);
        manager.SetAt(0, EntryFor(0));
        EXPECT_FALSE(manager.Save()) << "id " << id;
        OwningManager loaded(id);
        EXPECT_TRUE(loaded.Load()) << "id " << id;
        EXPECT_TRUE(loaded.IsEmpty()) << "id " << id;
    }
    // A search by pattern, not by name, so that a file under an unexpected number is caught too.
    // The text after << is built only when the expectation fails, which is when found has been
    // filled in.
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(folder / L"*.DB", &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find) << "a file was written: " << ToUtf8(found.cFileName);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
}

TEST(IgnoreListManager, DamagedFilesThrowAndLeaveTheMapEmpty)
{
    // Complete fields of two different entries, from which the cases build files that are sound up
    // to one chosen point.
    const Bytes first = EntryFields(L"K0", L"V0", L"D0", 0, 1, L"Font", 0);
    const Bytes second = EntryFields(L"K1", L"V1", L"D1", 1, 1, L"Font", 0);
    struct Case {
        const char* what;
        Bytes file;
        int cause;
    };
    // Numbers in the archive run class 1, first entry 2. A tag of 0x0002 thus names the first
    // entry again, which would put one object under two keys; in the replacement case it names the
    // entry that key 1 has just given up. "CIgnoreEntrx" keeps the length of 12, so the name is
    // read in full and fails by its letters. The lone 0xFF opens the long form of a string length
    // whose remaining bytes are not there.
    const Case cases[] = {
        {"another class name", Bytes().Word(2).Word(0).Append(NewEntryClass(1, "CIgnoreEntrx")).Append(first),
         CArchiveException::badClass},
        {"a serialisable class that is no entry",
         Bytes().Word(1).Word(0).Append(NewEntryClass(0, "CMapWordToOb")).Word(0), CArchiveException::badClass},
        {"another schema", Bytes().Word(2).Word(0).Append(NewEntryClass(2)).Append(first),
         CArchiveException::badSchema},
        {"the second entry cut short",
         Bytes().Word(2).Word(0).Append(NewEntryClass()).Append(first).Word(1).Word(0x8001).Byte(0xFF),
         CArchiveException::endOfFile},
        {"more entries counted than held",
         Bytes().Word(3).Word(0).Append(NewEntryClass()).Append(first).Word(1).Word(0x8001).Append(second),
         CArchiveException::endOfFile},
        {"the first entry named again under another key",
         Bytes().Word(2).Word(0).Append(NewEntryClass()).Append(first).Word(1).Word(0x0002),
         CArchiveException::badIndex},
        {"an entry replaced under its key and then named again under another",
         Bytes().Word(3).Word(1).Append(NewEntryClass()).Append(first).Word(1).Word(0x8001).Append(second).Word(2).Word(
             0x0002),
         CArchiveException::badIndex},
        {"a count cut short", Bytes().Byte(1), CArchiveException::endOfFile},
    };
    IgnoreDataFolder folder;
    for (const Case& c : cases) {
        WriteFileBytes(folder / L"RC3.DB", c.file.Data());
        OwningManager manager(CATEGORY_FONT);
        EXPECT_EQ(c.cause, testsupport::CauseOf<CArchiveException>([&] { manager.Load(); })) << c.what;
        // Several of the files hold a complete entry before the damage. It must not stay in the
        // map, or a caller that catches the exception would go on with part of a list.
        EXPECT_TRUE(manager.IsEmpty()) << c.what << ": " << manager.GetCount() << " entries left";
    }
}

// A file that names one key twice keeps the later entry, and the earlier one
// is not left behind in the map.
TEST(IgnoreListManager, ALaterEntryUnderTheSameKeyReplacesTheEarlier)
{
    IgnoreDataFolder folder;
    // The count says 2, but both entries carry key 7, so the loaded map holds one. The count in a
    // file is therefore no measure of the map's size.
    Bytes file;
    file.Word(2).Word(7).Append(NewEntryClass()).Append(EntryFields(L"old", L"", L"", 0, 1, L"Font", 0));
    file.Word(7).Word(0x8001).Append(EntryFields(L"new", L"", L"", 0, 1, L"Font", 0));
    WriteFileBytes(folder / L"RC3.DB", file.Data());
    OwningManager manager(CATEGORY_FONT);
    manager.Load();
    ASSERT_EQ(1, manager.GetCount());
    ASSERT_NE(nullptr, manager.GetEntry(7));
    EXPECT_EQ("new", ToUtf8(manager.GetEntry(7)->GetKey()));
}

// Files of the 8-bit build hold strings without the FF FE FF mark: a length
// (short or long form) and ANSI characters.
TEST(IgnoreListManager, LoadsAFileOfThe8BitBuild)
{
    IgnoreDataFolder folder;
    // The key is 32 characters long, which fits the short form of the length, a single byte. Its
    // last character, E9, lies outside ASCII and needs the code page.
    const char* key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\xE9";
    const std::string data(300, 'd');
    Bytes file;
    file.Word(1).Word(4).Append(NewEntryClass());
    file.Byte(static_cast<BYTE>(strlen(key))).Chars(key).Text(L"wide value");
    // 300 does not fit in one byte, so the long form applies: FF, then the length as a word, the
    // bytes 2C 01.
    file.Byte(0xFF).Word(300).Chars(data.c_str());
    file.Byte(1).Dword(2).Text(L"Font").Byte(1);
    WriteFileBytes(folder / L"RC3.DB", file.Data());
    OwningManager manager(CATEGORY_FONT);
    manager.Load();
    ASSERT_EQ(1, manager.GetCount());
    // CString's narrow constructor decodes the same ANSI characters for the expected entry, so the
    // test spells out no decoded text. The value was stored wide between two narrow strings: each
    // string is read by its own form.
    ExpectSame(CIgnoreEntry(CString(key), L"wide value", CString(data.c_str()), 1, 2, L"Font", 1), manager.GetEntry(4),
               4);
}

// Wherever a file is cut, loading it throws endOfFile naming the file, and
// leaves nothing in the map.
TEST(IgnoreListManager, AFileCutAnywhereThrowsEndOfFile)
{
    IgnoreDataFolder folder;
    OwningManager stored(CATEGORY_FONT);
    for (WORD key = 0; key < 2; ++key)
        stored.SetAt(key, EntryFor(key));
    stored.Save();
    const std::vector<BYTE> whole = ReadFileBytes(folder / L"RC3.DB");
    // The loop below proves something only if the file has real content to cut, so a nearly empty
    // one stops the test here.
    ASSERT_GT(whole.size(), 100u);
    // Starts with an empty file, in which even the count is missing: unlike an absent file, that
    // is an error. The full size is left out, since the whole file loads.
    for (size_t size = 0; size < whole.size(); ++size) {
        WriteFileBytes(folder / L"RC3.DB", std::vector<BYTE>(whole.begin(), whole.begin() + size));
        OwningManager loaded(CATEGORY_FONT);
        // No cause has this value, so a Load that returns without throwing shows up as -1.
        int cause = -1;
        CString fileName;
        try {
            loaded.Load();
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            // Copied before Delete, which frees the exception. MFC throws by pointer, and the
            // catcher has to release the object.
            fileName = e->m_strFileName;
            e->Delete();
        }
        // ASSERT ends the test at the first cut that goes wrong, instead of reporting the same
        // failure for every size after it.
        ASSERT_EQ(CArchiveException::endOfFile, cause) << "cut after " << size << " of " << whole.size() << " bytes";
        ASSERT_EQ(ToUtf8(folder / L"RC3.DB"), ToUtf8(fileName)) << "cut after " << size;
        ASSERT_TRUE(loaded.IsEmpty()) << "cut after " << size;
    }
}
