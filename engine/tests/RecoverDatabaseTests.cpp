// The recover databases and backup index files: the bytes written, what reads
// back, refused records, concurrent writers and a writer locked out.
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/backups/RecoverFile.h"
#include "foundation/handles/KernelHandle.h"
#include "testsupport/TestSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include <aclapi.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>

using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

// Copies the code units as they lie in memory, two bytes each, with no terminator and no
// byte-order mark: "A\n" becomes 41 00 0A 00. Expected file contents are compared in this form, so
// a stray separator or mark shows as a difference.
std::vector<BYTE> Utf16(const std::wstring& text)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * 2);
}

// The undo store of the test program's folder, empty before and after a test.
class RecoverDatabases : public ::testing::Test {
    enginetest::UndoStore m_store;
};

// Fields in order: key, value, data, category, value type, backup file. "-" fills a field that has
// nothing to say; here there is no value or data, only a backup file.
const CRecoverRecord kKey{L"HKEY_CURRENT_USER\\Software\\X", L"-", L"-", 13, 0, L"C:\\B\\5 1 2013 09-07-03[X].dat"};
// The counterpart of kKey: a named value with its data and type, and "-" where the backup file
// would be.
const CRecoverRecord kValue{L"HKEY_LOCAL_MACHINE\\Software\\Y", L"Run", L"a^b^", 0, 7, L"-"};

std::string Describe(const CRecoverRecord& r)
{
    // The text comes from the printer gtest finds for the record. The expected strings in
    // ReadsRecordsOfBothFormats, "[key|value|data|category|type|backup]" with a digest after "#",
    // depend on that form.
    return testing::PrintToString(r);
}

std::string Describe(const std::vector<CRecoverRecord>& records)
{
    // Records are joined in order with nothing between them, and no records give an empty string,
    // so one comparison covers count, order and every printed field.
    std::string text;
    for (const CRecoverRecord& r : records)
        text += Describe(r);
    return text;
}

} // namespace

TEST_F(RecoverDatabases, WritesUtf16LinesWithoutATrailingSeparator)
{
    ScratchFolder folder;
    const std::wstring key = L"HKEY_CURRENT_USER\\Software\\X\n-\n-\n13\n0\nC:\\B\\5 1 2013 09-07-03[X].dat";
    const std::wstring value = L"HKEY_LOCAL_MACHINE\\Software\\Y\nRun\na^b^\n0\n7\n-";
    // Turns each "\n" into "\r\n", so "a\nb" becomes "a\r\nb": an index file has the same six
    // lines as the database but ends them with CR LF.
    auto crlf = [](std::wstring text) {
        std::wstring out;
        for (wchar_t ch : text)
            out += ch == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, ch);
        return out;
    };

    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    EXPECT_EQ(Utf16(key), ReadFileBytes(CRecoverDatabase::NewDatabasePath())) << "first record";
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kValue));
    // The separator belongs to the second append: after the first record the file ends on ".dat",
    // and the next append writes "\n" before its own record.
    EXPECT_EQ(Utf16(key + L"\n" + value), ReadFileBytes(CRecoverDatabase::NewDatabasePath())) << "second record";

    CString index = folder / L"run.db";
    ASSERT_TRUE(CRecoverDatabase::AppendToIndexFile(index, kKey));
    ASSERT_TRUE(CRecoverDatabase::AppendToIndexFile(index, kValue));
    EXPECT_EQ(Utf16(crlf(key + L"\n" + value)), ReadFileBytes(index)) << "index file";
}

TEST(RecoverDatabase, ReadsRecordsOfBothFormats)
{
    struct Case {
        const char* what;
        std::wstring text;
        // Says how many lines make a record: six with a category, or five without one.
        CRecoverDatabase::Format format;
        const char* expected;
        // What IsWhole() must say: false as soon as some line belongs to no record, even when all
        // the good records were found.
        bool whole;
        const wchar_t* writtenBack = nullptr;   // the records' own form, when not the text itself
    };
    using F = CRecoverDatabase::Format;
    // Neither text ends in a separator, so each case decides exactly what stands between and after
    // the two records.
    const std::wstring a = L"HKEY_CURRENT_USER\\A\nV\nD\n5\n1\n-", b = L"HKLM\\B\n-\n-\n13\n0\nC:\\x.dat";
    const char* ab = "[HKEY_CURRENT_USER\\A|V|D|5|1|-][HKLM\\B|-|-|13|0|C:\\x.dat]";
    // Reading picks up again at the next line that can begin a record. In "a line too few" the
    // first six lines would give data "5", category "1" and type "-"; "-" is no number, so that
    // record is refused and the one at HKLM\B is still found. Old records have no category line;
    // it is derived from the key: 13 for the HKEY_CURRENT_USER\Software key, 20 for C:\Temp\x.tmp
    // and -1 for the \\server path.
    const Case cases[] = {
        {"two new records", a + L"\n" + b, F::New6Lines, ab, true},
        {"CR LF lines", L"C:\\f\r\nV\r\nD\r\n2\r\n4\r\n-", F::New6Lines, "[C:\\f|V|D|2|4|-]", true,
         L"C:\\f\nV\nD\n2\n4\n-"},
        {"an empty line, then records", a + L"\n\n" + b, F::New6Lines, ab, false},
        {"a trailing separator", a + L"\n" + b + L"\n", F::New6Lines, ab, false},
        {"a cut record at the end", a + L"\n" + b + L"\nHKEY_CURRENT_USER\\SOFT", F::New6Lines, ab, false},
        {"a cut record, then records", L"HKEY_CURRENT_USER\\SOFT\nV\n" + a + L"\n" + b, F::New6Lines, ab, false},
        {"a line too many", a + L"\nextra\n" + b, F::New6Lines, ab, false},
        {"a line too few", L"HKEY_CURRENT_USER\\A\nV\n5\n1\n-\n" + b, F::New6Lines,
         "[HKLM\\B|-|-|13|0|C:\\x.dat]", false},
        {"numbers with blanks or junk are no record", L"C:\\f\nV\nD\n 3\n1\n-\nC:\\g\nV\nD\n3\n1x\n-",
         F::New6Lines, "", false},
        {"an unknown category, a type past the registry's",
         L"C:\\f\nV\nD\n22\n1\n-\nC:\\g\nV\nD\n3\n1410065407\n-", F::New6Lines, "", false},
        {"a misread line is no key: C:\\missing\\b.exe /x as data", L"C:\\f\nV\nC:\\missing\\b.exe /x\n3\n1\n-",
         F::New6Lines, "[C:\\f|V|C:\\missing\\b.exe /x|3|1|-]", true},
        {"a carriage return inside a field is no record: the writer refuses it",
         L"C:\\f\nV\rX\nD\n3\n1\n-\nC:\\g\nV\r\r\nD\n3\n1\n-\nC:\\h\nV\nD\n3\n1\nC:\\b\r.dat", F::New6Lines, "",
         false},
        {"a byte-order mark", L"\xFEFF" + a, F::New6Lines, "", false},
        {"old product folder rewritten", L"C:\\k\n-\n-\n1\n0\nC:\\Program Files\\Registry Cleaner\\Backup\\a.dat",
         F::New6Lines, "[C:\\k|-|-|1|0|C:\\Program Files\\Kel Registry Cleaner\\Backup\\a.dat]", true,
         L"C:\\k\n-\n-\n1\n0\nC:\\Program Files\\Kel Registry Cleaner\\Backup\\a.dat"},
        {"old records: category from the key",
         L"HKEY_CURRENT_USER\\Software\\X\nv\nd\n1\n-\nC:\\Temp\\x.tmp\n-\n-\n0\nC:\\b\n\\\\server\\x\n-\n-\n0\nC:\\b",
         F::Old5Lines,
         "[HKEY_CURRENT_USER\\Software\\X|v|d|13|1|-][C:\\Temp\\x.tmp|-|-|20|0|C:\\b][\\\\server\\x|-|-|-1|0|C:\\b]",
         true},
        {"empty file", L"", F::New6Lines, "", true},
        {"a backup's digest after its path, and a record of before the digests",
         L"HKLM\\B\n-\n-\n13\n0\nC:\\x.dat|sha256:" + std::wstring(64, L'a') + L"\n" + b, F::New6Lines,
         "[HKLM\\B|-|-|13|0|C:\\x.dat#aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa][HKLM\\B|-|-|13|0|C:\\x.dat]",
         true},
        {"a digest that is no SHA-256, one without a backup file",
         L"HKLM\\B\n-\n-\n13\n0\nC:\\x.dat|sha256:" + std::wstring(63, L'a') + L"\nHKLM\\B\n-\n-\n13\n0\n-|sha256:" +
             std::wstring(64, L'a'),
         F::New6Lines, "", false},
    };
    // Each text is read twice: through Read, which gives only the records, and through
    // CRecoverFile, which also knows about the lines left over.
    for (const Case& c : cases) {
        ScratchFolder folder;
        WriteFileBytes(folder / L"db", Utf16(c.text));
        std::vector<CRecoverRecord> records;
        // Damage is no failure: Read succeeds for each of these files, and only IsWhole() below
        // tells a damaged one from a good one.
        EXPECT_TRUE(CRecoverDatabase::Read(folder / L"db", c.format, records)) << c.what;
        EXPECT_EQ(c.expected, Describe(records)) << c.what;
        CRecoverFile file(folder / L"db", c.format, L"\n");
        ASSERT_EQ(CRecoverFile::State::Loaded, file.Load()) << c.what;
        EXPECT_EQ(c.whole, file.IsWhole()) << c.what;
        // What was not understood must come back byte for byte, or a rewrite would lose it. Only
        // the cases with writtenBack change: CR LF becomes LF, and the old product folder becomes
        // the new one.
        EXPECT_EQ(Utf16(c.writtenBack ? c.writtenBack : c.text), file.Bytes()) << c.what << ": not written back";
    }
    std::vector<CRecoverRecord> none;
    ScratchFolder folder;
    // A missing file is a failure, unlike the empty file above, which reads as no records.
    EXPECT_FALSE(CRecoverDatabase::Read(folder / L"missing", F::New6Lines, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(RecoverDatabases, RefusesFieldsWithLineBreaksBeforeWritingAnything)
{
    // Each copy breaks a different field, with a line feed, a carriage return or both. Fields are
    // stored one to a line, so a break inside one would shift all the lines after it.
    CRecoverRecord bad[4] = {kValue, kValue, kValue, kKey};
    bad[0].key += L"\nmore";
    bad[1].value = L"Run\r";
    bad[2].data = L"line1\r\nline2";
    bad[3].backupFile = L"C:\\a\n.dat";
    for (const CRecoverRecord& r : bad) {
        EXPECT_FALSE(CRecoverDatabase::IsWritable(r)) << Describe(r);
        EXPECT_FALSE(CRecoverDatabase::AppendToRecoverDB(r)) << Describe(r);
        // No file may exist yet: the refusal has to come before the database is created, not
        // after.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(CRecoverDatabase::NewDatabasePath())) << Describe(r);
    }
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    std::vector<BYTE> before = ReadFileBytes(CRecoverDatabase::NewDatabasePath());
    // One bad record refuses the whole list: the good kValue beside it is not written either, and
    // the bytes stay as they were.
    EXPECT_FALSE(CRecoverDatabase::ReplaceAll({kValue, bad[2]}));
    EXPECT_EQ(before, ReadFileBytes(CRecoverDatabase::NewDatabasePath())) << "database changed";
}

TEST_F(RecoverDatabases, ConcurrentWritersLoseNoRecord)
{
    const int kThreads = 4, kEach = 40;
    std::vector<std::thread> writers;
    // One counter for each thread, so no two threads write the same int; they are read only after
    // the joins.
    std::vector<int> failures(kThreads);
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t, &failures] {
            for (int i = 0; i < kEach; ++i) {
                CRecoverRecord r = kValue;
                // A name of its own for each record, from T0-0 to T3-39, makes a lost or doubled
                // one visible.
                r.value.Format(L"T%d-%d", t, i);
                failures[t] += !CRecoverDatabase::AppendToRecoverDB(r);
            }
        });
    for (std::thread& w : writers)
        w.join();
    std::vector<CRecoverRecord> records = CRecoverDatabase::ReadAll();
    std::set<std::string> names;
    for (const CRecoverRecord& r : records) {
        // Puts "Run" back in place of the thread's name, so that all the other fields can be
        // compared with kValue; two writes mixed together would show here.
        EXPECT_EQ(Describe(kValue), Describe(CRecoverRecord{r.key, L"Run", r.data, r.category, r.valueType,
                                                            r.backupFile}));
        names.insert(ToUtf8(r.value));
    }
    EXPECT_EQ(std::vector<int>(kThreads), failures);
    // 4 threads by 40 records make 160. The record count finds a lost or an extra one; the count
    // of distinct names below also finds a duplicate that hides a loss.
    EXPECT_EQ(size_t(kThreads * kEach), records.size());
    EXPECT_EQ(size_t(kThreads * kEach), names.size());
}

TEST_F(RecoverDatabases, ReportsARecordThatCouldNotBeWritten)
{
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    std::vector<BYTE> before = ReadFileBytes(CRecoverDatabase::NewDatabasePath());
    // Share mode 0 makes every other open of the file fail until this handle is closed, so the
    // append runs out of retries.
    HANDLE holder = CreateFileW(CRecoverDatabase::NewDatabasePath(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    EXPECT_FALSE(CRecoverDatabase::AppendToRecoverDB(kValue)) << "held exclusively";
    CloseHandle(holder);
    EXPECT_EQ(before, ReadFileBytes(CRecoverDatabase::NewDatabasePath()));

    // A holder that lets go within the retries: the record gets in.
    holder = CreateFileW(CRecoverDatabase::NewDatabasePath(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    // Lets go after 150 ms from another thread, while this one is inside the append below.
    std::thread release([holder] {
        Sleep(150);
        CloseHandle(holder);
    });
    // A check that carries on after a failure: returning here would destroy a thread not yet
    // joined, which ends the whole program.
    EXPECT_TRUE(CRecoverDatabase::AppendToRecoverDB(kValue)) << "held briefly";
    release.join();
    EXPECT_EQ(Describe({kKey, kValue}), Describe(CRecoverDatabase::ReadAll()));
}

TEST_F(RecoverDatabases, RemovingRecordsRewritesTheNewDatabaseAndDropsTheOld)
{
    // A record of the old format, five lines with no category.
    WriteFileBytes(CRecoverDatabase::OldDatabasePath(), Utf16(L"C:\\Temp\\x.tmp\n-\n-\n0\nC:\\b.dat"));
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kValue));

    // kKey is only in the new database, yet the old one is merged in by the same rewrite: its
    // record comes first and gains category 20 from its key, then the old file is deleted.
    ASSERT_TRUE(CRecoverDatabase::RemoveRecords({kKey}));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(CRecoverDatabase::OldDatabasePath()));
    EXPECT_EQ(Utf16(L"C:\\Temp\\x.tmp\n-\n-\n20\n0\nC:\\b.dat\n" + std::wstring(L"HKEY_LOCAL_MACHINE\\Software\\Y"
                                                                              L"\nRun\na^b^\n0\n7\n-")),
              ReadFileBytes(CRecoverDatabase::NewDatabasePath()));

    ASSERT_TRUE(CRecoverDatabase::RemoveRecords(CRecoverDatabase::ReadAll()));
    EXPECT_TRUE(CRecoverDatabase::ReadAll().empty());
}

// A record appended to a file that does not end on a whole record would be
// misread with everything after it: such a file is set aside, kept as it was,
// and a new database begun; what could be read in it stays recoverable.
TEST_F(RecoverDatabases, AppendingSetsADamagedDatabaseAsideAndBeginsANewOne)
{
    const std::wstring whole = L"HKEY_CURRENT_USER\\Software\\Z\nold\nC:\\z.exe\n0\n1\n-";
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        size_t readable;   // records still read from it
    };
    std::vector<BYTE> odd = Utf16(whole);
    // A single byte after the text leaves half a code unit at the end; the record before it is
    // still readable.
    odd.push_back(0x41);
    // Sixteen bytes, an even number, so it is not the length that gives this file away: read two
    // by two, they hold no key.
    std::vector<BYTE> utf8 = {'H', 'K', 'C', 'U', '\\', 'Z', '\n', 'v', '\n', 'd', '\n', '0', '\n', '1', '\n', '-'};
    std::vector<BYTE> random;
    // A fixed formula rather than a random source, so each run tests the same 301 bytes.
    for (int i = 0; i < 301; ++i)
        random.push_back(BYTE(i * 37 + 11));
    const Case cases[] = {
        {"an odd length", odd, 1},
        {"a cut record", Utf16(whole + L"\nHKEY_CURRENT_USER\\SOFT"), 1},
        {"a trailing separator", Utf16(whole + L"\n"), 1},
        {"a line too many", Utf16(whole + L"\nextra"), 1},
        {"a line too few", Utf16(L"HKEY_CURRENT_USER\\Software\\Z\nold\n0\n1\n-"), 0},
        {"random bytes", random, 0},
        {"another encoding", utf8, 0},
        {"a byte-order mark", Utf16(L"\xFEFF" + whole), 0},
    };
    for (const Case& c : cases) {
        // Files set aside by the case before would otherwise count in SetAsidePaths, which must
        // give exactly one here.
        enginetest::UndoStore::Clear();
        WriteFileBytes(CRecoverDatabase::NewDatabasePath(), c.bytes);
        ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kValue)) << c.what;
        std::vector<CString> aside = CRecoverDatabase::SetAsidePaths();
        ASSERT_EQ(1u, aside.size()) << c.what;
        EXPECT_EQ(c.bytes, ReadFileBytes(aside[0])) << c.what << ": the damaged file was changed";
        EXPECT_EQ(ToUtf8(aside.back()), ToUtf8(CRecoverDatabase::SetAsideThisRun().back())) << c.what;
        EXPECT_EQ(Utf16(L"HKEY_LOCAL_MACHINE\\Software\\Y\nRun\na^b^\n0\n7\n-"),
                  ReadFileBytes(CRecoverDatabase::NewDatabasePath()))
            << c.what;
        std::vector<CRecoverRecord> all = CRecoverDatabase::ReadAll();
        // ReadAll takes in the file set aside as well: "a cut record" gives 1 from there and 1
        // just appended, 2 in all. The new record comes last.
        EXPECT_EQ(c.readable + 1, all.size()) << c.what;
        EXPECT_EQ(Describe(kValue), Describe(all.back())) << c.what;
    }
    // A whole database is appended to as it is.
    enginetest::UndoStore::Clear();
    WriteFileBytes(CRecoverDatabase::NewDatabasePath(), Utf16(whole));
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kValue));
    EXPECT_TRUE(CRecoverDatabase::SetAsidePaths().empty());
    EXPECT_EQ(2u, CRecoverDatabase::ReadAll().size());
}

// A rewrite drops only what it was asked to drop: lines it did not
// understand, and an old database it could not read whole, stay.
TEST_F(RecoverDatabases, RemovingRecordsKeepsWhatWasNotUnderstood)
{
    // The leading "\n" only ends the record before it. The junk itself is three lines, one of them
    // empty; the last looks like a path but has no record's lines after it.
    const std::wstring junk = L"\nnot a record\n\nC:\\missing\\b.exe /x";
    WriteFileBytes(CRecoverDatabase::NewDatabasePath(),
                   Utf16(L"HKEY_CURRENT_USER\\Software\\X\n-\n-\n13\n0\nC:\\B\\5 1 2013 09-07-03[X].dat" + junk +
                         L"\nHKEY_LOCAL_MACHINE\\Software\\Y\nRun\na^b^\n0\n7\n-"));
    // One whole old record and then a line that belongs to none, so this file is not whole.
    const std::vector<BYTE> old = Utf16(L"C:\\Temp\\x.tmp\n-\n-\n0\nC:\\b.dat\ncut");
    WriteFileBytes(CRecoverDatabase::OldDatabasePath(), old);
    // Two from the new database and one from the old.
    ASSERT_EQ(3u, CRecoverDatabase::ReadAll().size());

    ASSERT_TRUE(CRecoverDatabase::RemoveRecords({kKey}));
    // Only the six lines of kKey are gone. The junk now begins the file, without its leading
    // separator, and is otherwise untouched.
    EXPECT_EQ(Utf16(junk.substr(1) + L"\nHKEY_LOCAL_MACHINE\\Software\\Y\nRun\na^b^\n0\n7\n-"),
              ReadFileBytes(CRecoverDatabase::NewDatabasePath()));
    // Merging it into the new database and deleting it, as is done with a whole one, would lose
    // the line "cut".
    EXPECT_EQ(old, ReadFileBytes(CRecoverDatabase::OldDatabasePath())) << "the old database was not read whole";

    // Now the old record is among those to remove. It is taken out of the old file in place, and
    // the line not understood stays behind there.
    ASSERT_TRUE(CRecoverDatabase::RemoveRecords(CRecoverDatabase::ReadAll()));
    EXPECT_EQ(Utf16(junk.substr(1)), ReadFileBytes(CRecoverDatabase::NewDatabasePath()));
    EXPECT_EQ(Utf16(L"cut"), ReadFileBytes(CRecoverDatabase::OldDatabasePath()));
    EXPECT_TRUE(CRecoverDatabase::ReadAll().empty());
    // RemoveRecords may carry unknown lines along, but ReplaceAll promises that the file holds
    // these records and nothing else, so it refuses.
    EXPECT_FALSE(CRecoverDatabase::ReplaceAll({kValue})) << "a rewrite to these records would drop the rest";
    EXPECT_EQ(Utf16(junk.substr(1)), ReadFileBytes(CRecoverDatabase::NewDatabasePath()));
}

TEST_F(RecoverDatabases, RecordsAreRemovedInLinearTime)
{
    // Comparing each of 10000 records to remove with each of 20000 stored ones could take 200
    // million comparisons; a removal in linear time needs about 30000 steps.
    std::vector<CRecoverRecord> records;
    for (int i = 0; i < 20000; ++i) {
        CRecoverRecord r = kValue;
        r.value.Format(L"V%d", i);
        records.push_back(r);
    }
    ASSERT_TRUE(CRecoverDatabase::ReplaceAll(records));
    std::vector<CRecoverRecord> half(records.begin(), records.begin() + 10000);
    ASSERT_TRUE(CRecoverDatabase::RemoveRecords(half));
    std::vector<CRecoverRecord> left = CRecoverDatabase::ReadAll();
    ASSERT_EQ(10000u, left.size());
    // The first half, V0 to V9999, is gone, so the first one left is V10000: the order is kept.
    EXPECT_EQ(Describe(records[10000]), Describe(left[0]));
}

TEST_F(RecoverDatabases, AnAppendedRecordIsTakenBack)
{
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    std::vector<BYTE> before = ReadFileBytes(CRecoverDatabase::NewDatabasePath());
    // Filled in by the append and handed to TakeBack, which learns from it what to undo.
    CRecoverDatabase::AppendReceipt receipt;
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kValue, &receipt));
    // Nothing follows the record, so the file goes back to its exact bytes from before, the
    // separator written ahead of the record included.
    ASSERT_TRUE(CRecoverDatabase::TakeBack(receipt));
    EXPECT_EQ(before, ReadFileBytes(CRecoverDatabase::NewDatabasePath())) << "cut back";

    // With a record after it, the last equal record goes and the later one stays.
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kValue, &receipt));
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    ASSERT_TRUE(CRecoverDatabase::TakeBack(receipt));
    // kKey, kValue, kKey has lost its middle record: cutting the file back to its old length would
    // have taken the later kKey too.
    EXPECT_EQ(Describe({kKey, kKey}), Describe(CRecoverDatabase::ReadAll()));

    // The first record of a file: the file goes.
    CRecoverDatabase::AppendReceipt first;
    CString index = CRecoverDatabase::IndexFolderPath() + L"run";
    ASSERT_TRUE(CRecoverDatabase::AppendToIndexFile(index, kKey, &first));
    ASSERT_TRUE(CRecoverDatabase::TakeBack(first));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(index));
}

TEST_F(RecoverDatabases, ADatabaseThatCannotBeReadIsReportedAndNotRewritten)
{
    // A folder under the database's name: the path exists but cannot be opened as a file, which
    // must not be taken for an empty database.
    ASSERT_TRUE(CreateDirectoryW(CRecoverDatabase::NewDatabasePath(), nullptr));
    std::vector<CString> unreadable;
    EXPECT_TRUE(CRecoverDatabase::ReadAll(&unreadable).empty());
    ASSERT_EQ(1u, unreadable.size()) << "a folder";
    // What cannot be read cannot be kept through a rewrite, so removing is refused even though
    // nothing is known to match.
    EXPECT_FALSE(CRecoverDatabase::RemoveRecords({kKey}));
    EXPECT_FALSE(CRecoverDatabase::AppendToRecoverDB(kKey));
    RemoveDirectoryW(CRecoverDatabase::NewDatabasePath());

    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    HANDLE holder = CreateFileW(CRecoverDatabase::NewDatabasePath(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    // Emptied so that the count below is of this call alone.
    unreadable.clear();
    EXPECT_TRUE(CRecoverDatabase::ReadAll(&unreadable).empty());
    EXPECT_EQ(1u, unreadable.size()) << "held open";
    EXPECT_FALSE(CRecoverDatabase::RemoveRecords({kKey}));
    CloseHandle(holder);
    // The record is still there once the file can be opened again: neither refused call changed
    // it.
    EXPECT_EQ(1u, CRecoverDatabase::ReadAll().size());
}

TEST(RecoverDatabase, TellsRecordKindsApart)
{
    struct Case {
        CRecoverRecord record;
        CRecoverRecord::Kind expected;
    };
    using K = CRecoverRecord::Kind;
    // A file path as key makes a File even with a value name and data beside it. For a registry
    // key, a value name makes a Value, with or without a backup file; without a name, a backup
    // file makes a Key, and with neither there is nothing to restore.
    const Case cases[] = {
        {{L"HKEY_CURRENT_USER\\S", L"-", L"-", 0, 0, L"C:\\a.dat"}, K::Key},
        {{L"HKEY_CURRENT_USER\\S", L"v", L"d", 0, 1, L"-"}, K::Value},
        {{L"HKEY_CURRENT_USER\\S", L"v", L"", 0, 4, L"C:\\v.dat"}, K::Value},
        {{L"C:\\Temp\\x.tmp", L"v", L"d", 20, 0, L"C:\\x.dat"}, K::File},
        {{L"HKEY_CURRENT_USER\\S", L"-", L"-", 0, 0, L"-"}, K::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(c.expected), int(c.record.GetKind())) << Describe(c.record);
}

// Run by ConcurrentProcessesLoseNoRecord in child copies of this program: one
// writer process, skipped in an ordinary run.
TEST(RecoverDatabaseChild, AppendsRecords)
{
    wchar_t tag[32] = {};
    // Zero means the variable is not set, as in an ordinary run of all the tests.
    if (!GetEnvironmentVariableW(L"VTR_RECOVERDB_WRITER", tag, 32))
        GTEST_SKIP() << "only as a child writer";
    for (int i = 0; i < 40; ++i) {
        CRecoverRecord r = kValue;
        r.value.Format(L"%s-%d", tag, i);
        ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(r)) << i;
    }
}

TEST_F(RecoverDatabases, ConcurrentProcessesLoseNoRecord)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // The quotes keep a path with blanks in one piece. The filter limits the child to the writer
    // test; without it each child would run this test too and start children of its own.
    CString command = CString(L"\"") + exe + L"\" --gtest_filter=RecoverDatabaseChild.*";
    std::vector<std::unique_ptr<testsupport::RunningProgram>> children;
    for (LPCWSTR tag : {L"A", L"B", L"C"}) {
        // A child gets a copy of the environment as it starts, so each tag must be set before its
        // program is started.
        SetEnvironmentVariableW(L"VTR_RECOVERDB_WRITER", tag);
        children.push_back(std::make_unique<testsupport::RunningProgram>(command));
    }
    // Cleared so that the writer test is skipped, should it still run in this process.
    SetEnvironmentVariableW(L"VTR_RECOVERDB_WRITER", nullptr);
    for (auto& child : children) {
        ASSERT_TRUE(child->Started());
        // Exit code 0 alone is not enough, since a skipped test gives it too; the counts below
        // prove that the children wrote.
        EXPECT_EQ(0u, child->WaitForExit(60000));
    }
    std::set<std::string> names;
    for (const CRecoverRecord& r : CRecoverDatabase::ReadAll())
        names.insert(ToUtf8(r.value));
    // 3 children by 40 records, with names such as A-0 and C-39.
    EXPECT_EQ(120u, names.size());
    EXPECT_EQ(120u, CRecoverDatabase::ReadAll().size());
}

TEST(RecoverDatabase, WritersShareOneGlobalMutex)
{
    // The "Global\" prefix puts the name where all sessions of the machine see it; without it each
    // session would have a mutex of its own.
    EXPECT_STREQ(L"Global\\VTR_RECOVERDB_MUTEX", CRecoverDatabase::MutexName());
    CRecoverDatabaseLock lock(CRecoverDatabase::MutexName());
    ASSERT_TRUE(lock.Held());
    // SYNCHRONIZE is needed for the wait below and READ_CONTROL for reading the DACL.
    HANDLE other = OpenMutexW(SYNCHRONIZE | READ_CONTROL, FALSE, CRecoverDatabase::MutexName());
    ASSERT_NE(nullptr, other) << GetLastError();
    DWORD wait = 0;
    // A mutex lets its owning thread in again, so the wait has to come from another one. A timeout
    // of 0 only asks whether it is free, and the join comes before the result is read.
    std::thread([&] { wait = WaitForSingleObject(other, 0); }).join();
    EXPECT_EQ(DWORD(WAIT_TIMEOUT), wait) << "another thread took the held lock";

    // The service link's DACL: the interactive user's programs may open it.
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // dacl points into the descriptor, so only the descriptor is freed, and only after the loop.
    ASSERT_EQ(DWORD(ERROR_SUCCESS), GetSecurityInfo(other, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                    nullptr, &dacl, nullptr, &descriptor));
    PSID interactive = nullptr;
    ConvertStringSidToSidW(L"S-1-5-4", &interactive);
    bool granted = false;
    // A null DACL leaves granted false: the entry has to be there by name.
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        // SidStart is the first part of the SID stored inside the entry, so its address serves as
        // the SID.
        if (GetAce(dacl, i, reinterpret_cast<void**>(&ace)) && ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            EqualSid(&ace->SidStart, interactive))
            granted = (ace->Mask & MUTANT_ALL_ACCESS) == MUTANT_ALL_ACCESS;
    }
    EXPECT_TRUE(granted) << "no full-access entry for INTERACTIVE";
    LocalFree(interactive);
    LocalFree(descriptor);
    CloseHandle(other);
}

TEST_F(RecoverDatabases, ReadersReadNothingWithoutTheLock)
{
    // Shows first that the record can be read, so that the empty results below can only come from
    // the missing lock.
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(kKey));
    std::vector<CRecoverRecord> records;
    ASSERT_TRUE(CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines,
                                       records));
    ASSERT_EQ(1u, records.size());

    // An object of another kind under the lock's name: the lock cannot be
    // made or opened, at once (a held mutex would cost its whole wait). It
    // lives only for these calls, since every program of the prefix shares it.
    records.clear();
    std::vector<CString> unreadable;
    std::vector<CRecoverRecord> all;
    // The results outlive the block, so they are checked after the name is free again.
    bool read = false;
    {
        // Events and mutexes share one space of names, so while this event lives, a mutex of the
        // same name can be neither created nor opened.
        KernelHandle squatter(CreateEventW(nullptr, TRUE, FALSE, CRecoverDatabase::MutexName()));
        ASSERT_TRUE(squatter) << GetLastError();
        read = CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines,
                                      records);
        all = CRecoverDatabase::ReadAll(&unreadable);
    }
    EXPECT_FALSE(read);
    EXPECT_TRUE(records.empty()) << Describe(records);
    EXPECT_TRUE(all.empty()) << Describe(all);
    // The database is reported as unreadable instead of passing for an empty one.
    ASSERT_EQ(1u, unreadable.size());
    EXPECT_EQ(0, unreadable[0].CompareNoCase(CRecoverDatabase::NewDatabasePath()));
    EXPECT_EQ(1u, CRecoverDatabase::ReadAll().size()) << "the lock back, the record is read again";
}

// A writer holding the lock for several records keeps each file open for the
// hold: its records, a take-back and a reader of the same thread (a lock of
// its own) all see one file, and once the hold ends another writer opens it.
TEST_F(RecoverDatabases, AHoldOfTheLockKeepsItsFilesForItsRecordsOnly)
{
    const CString database = CRecoverDatabase::NewDatabasePath();
    {
        CRecoverDatabaseLock hold(CRecoverDatabase::MutexName());
        ASSERT_TRUE(hold.Held());
        CRecoverDatabase::AppendReceipt second;
        // The overloads that take the hold work under the lock already held, and through the file
        // it keeps open.
        ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(hold, kKey));
        ASSERT_TRUE(hold.KeptFile(database)) << "kept open after its first record";
        ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(hold, kValue, &second));
        ASSERT_TRUE(CRecoverDatabase::TakeBack(hold, second));
        EXPECT_EQ(INVALID_HANDLE_VALUE,
                  CreateFileW(database, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
            << "open to no one else during the hold";
        ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(hold, kValue));
        std::vector<CRecoverRecord> read;
        // Read takes a lock of its own. It gets in because the mutex already belongs to this
        // thread, and the kept file is closed first so that it can be opened.
        ASSERT_TRUE(CRecoverDatabase::Read(database, CRecoverDatabase::Format::New6Lines, read))
            << "a reader of the holding thread";
        EXPECT_EQ(Describe({kKey, kValue}), Describe(read));
        EXPECT_FALSE(hold.KeptFile(database)) << "closed for the reader's own lock";
        // The hold goes on after the reader: this append opens the file anew.
        ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(hold, kKey));
    }
    bool appended = false;
    // It must be another thread, since the mutex would let this one in even if the hold had not
    // ended.
    std::thread other([&] { appended = CRecoverDatabase::AppendToRecoverDB(kValue) != 0; });
    other.join();
    EXPECT_TRUE(appended);
    // The kValue taken back is missing; the other four stand in the order they were written,
    // across the reader's break and the end of the hold.
    EXPECT_EQ(Describe({kKey, kValue, kKey, kValue}), Describe(CRecoverDatabase::ReadAll()));
}
