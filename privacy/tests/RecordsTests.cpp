// The privacy records, the coordinator's messages turned into records, and the
// run report file, byte for byte.
#include "testsupport/TestSupport.h"
#include "privacy/PrivacyLogMessage.h"
#include "privacy/PrivacyRecord.h"
#include "privacy/PrivacyReportFile.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace testsupport;

namespace {

// The record list is one global chain shared by the whole process, so it is emptied on entry and
// on exit. The destructor also runs when an ASSERT returns early from the test, so a failing test
// leaves no records for the next one.
struct ListReset {
    ListReset() { FreePrivacyRecords(); }
    ~ListReset() { FreePrivacyRecords(); }
};

} // namespace

TEST(PrivacyLogMessage, MarkersBecomeRecordsOfTheirKind)
{
    struct Case {
        LPCWSTR message;
        // When this is false, the row's text and type are placeholders that the loop never
        // compares; logLine and megabytes are compared in every row.
        bool addsRecord;
        LPCWSTR text;
        int type;
        LPCWSTR logLine;
        double megabytes;
    } const cases[] = {
        {L"***Windows History***", true, L"Windows History", kPrivacyOption, L"#### Windows History", 0},
        {L"*** Cookies", true, L" Cookies", kPrivacyOption, L"####  Cookies", 0},
        {L"**Temp Files", true, L"Temp Files", kPrivacySubOption, L"## Temp Files", 0},
        {L"FILENAME C:\\Temp\\a.tmp", true, L"C:\\Temp\\a.tmp", kPrivacyFileName, L"", 0},
        {L"FILENAMEX", true, L"FILENAMEX", kPrivacyFileName, L"", 0},
        {L"Finished", false, L"", 0, L"", 0},
        {L"Scan Finished", false, L"", 0, L"", 0},
        {L"Will detete files from Recyle Bin", true, L"It will delete files from Recycle Bin", kPrivacyDetail, L"", 0},
        {L"You can recover 12.50 MB", true, L"You can recover 12.50 MB", kPrivacyDetail, L"You can recover 12.50 MB",
         12.5},
        {L"Recover 3 MB$ok", true, L"Recover 3 MB : ok", kPrivacyDetail, L"Recover 3 MB$ok", 3},
        {L"Space to recover: many MB", true, L"Space to recover: many MB", kPrivacyDetail,
         L"Space to recover: many MB", 0},
        {L"Index.dat$2$files", true, L"Index.dat : files", kPrivacyDetail, L"", 0},
        {L"Freed 40 MB", true, L"Freed 40 MB", kPrivacyDetail, L"", 0},
        {L"", false, L"", kPrivacyDetail, L"", 0},
    };
    // Two rows show how "$" is treated: "Recover 3 MB$ok" gives the record "Recover 3 MB : ok"
    // while its log line keeps the "$", and "Index.dat$2$files" loses its middle field and logs
    // nothing. The misspelled "detete" and "Recyle" are part of the recognised input; correcting
    // them in the table would test another message.
    for (const Case& c : cases) {
        const PrivacyLogOutcome outcome = ClassifyPrivacyLogMessage(c.message);
        SCOPED_TRACE(ToUtf8(c.message));
        EXPECT_EQ(c.addsRecord, outcome.addsRecord);
        if (c.addsRecord) {
            EXPECT_EQ(ToUtf8(c.text), ToUtf8(outcome.recordText));
            EXPECT_EQ(c.type, outcome.recordType);
        }
        EXPECT_EQ(ToUtf8(c.logLine), ToUtf8(outcome.logLine));
        EXPECT_DOUBLE_EQ(c.megabytes, outcome.recoveredMB);
    }
}

TEST(PrivacyRecords, AppendAtTheTailAndKeepAtMost5020Characters)
{
    ListReset reset;
    AddPrivacyRecord(L"first", kPrivacyOption);
    AddPrivacyRecord(CString(L'x', 6000), kPrivacyFileName);
    AddPrivacyRecord(L"last", kPrivacyDetail);
    // Has to be an ASSERT, because the lines below follow next twice and would dereference null on
    // a shorter list.
    ASSERT_EQ(3, CountPrivacyRecords());
    const PRIVACY_RECORD* second = g_pPrivacyRecordHead->next;
    EXPECT_STREQ(L"first", g_pPrivacyRecordHead->text);
    // wcslen stops at the terminator, so 5020 proves both the cut from 6000 characters and a zero
    // right behind the last one kept.
    EXPECT_EQ(5020u, wcslen(second->text));
    EXPECT_EQ(kPrivacyFileName, second->type);
    EXPECT_STREQ(L"last", second->next->text);
    EXPECT_EQ(nullptr, second->next->next);
    // Leaves the head null, so the second call from ListReset's destructor finds an empty list.
    // The pointer named second dangles from here on.
    FreePrivacyRecords();
    EXPECT_EQ(nullptr, g_pPrivacyRecordHead);
}

TEST(PrivacyReportFile, RecordsAreAppendedWhole10064BytesEach)
{
    ScratchFolder folder;
    const CPrivacyReportFile report(folder / L"Run1_PC");
    ASSERT_TRUE(report.Append(L"Windows", kPrivacyOption));
    ASSERT_TRUE(report.Append(CString(L'y', 6000), kPrivacyFileName));
    // A second run with the same base name appends behind the first.
    ASSERT_TRUE(CPrivacyReportFile(folder / L"Run1_PC").Append(L"C:\\a.tmp", kPrivacyFileName));

    const std::vector<BYTE> bytes = ReadFileBytes(folder / L"Run1_PC");
    // Each record takes 10064 bytes: text from offset 0, the type as four bytes at 10048, and
    // zeros from 10052 to the end. The size check comes first because the reads below index
    // straight into the vector.
    ASSERT_EQ(3u * 10064u, bytes.size());
    // Only the text is filled in, sizeof(text) being 16 bytes with its terminator. The comparison
    // therefore also requires the type at 10048 to be zero, the value of kPrivacyOption.
    std::vector<BYTE> expected(10064, 0);
    const wchar_t text[] = L"Windows";
    std::memcpy(expected.data(), text, sizeof(text));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
    int type = -1;
    // The second record starts at 10064, so its type lies at 10064 + 10048 = 20112.
    std::memcpy(&type, &bytes[10064 + 10048], 4);
    EXPECT_EQ(kPrivacyFileName, type);
    // The long text stops at 5020 characters; everything after it is zero.
    for (size_t i = 10064 + 5020 * 2; i < 10064 + 10048; ++i)
        ASSERT_EQ(0, bytes[i]) << "byte " << i;
    for (size_t i = 10064 + 10052; i < 2 * 10064; ++i)
        ASSERT_EQ(0, bytes[i]) << "byte " << i;

    // This object was made before the other one appended the third record, and it must still
    // return all three.
    const std::vector<PrivacyReportEntry> entries = report.ReadAll();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ("C:\\a.tmp", ToUtf8(entries[2].text));
    EXPECT_EQ(5020, entries[1].text.GetLength());
}

TEST(PrivacyReportFile, ARunWithoutReportNameHasNoReportPath)
{
    EXPECT_TRUE(CPrivacyReportFile::PathForRun(L"").IsEmpty());
    EXPECT_EQ("C:\\r\\Scan1_PC", ToUtf8(CPrivacyReportFile::PathForRun(L"C:\\r\\Scan1")));
    EXPECT_FALSE(CPrivacyReportFile(L"").Append(L"x", kPrivacyOption));
}

TEST(PrivacyReportFile, AFileHeldOpenTakesNoRecord)
{
    ScratchFolder folder;
    const CString path = folder / L"Held_PC";
    ASSERT_TRUE(CPrivacyReportFile(path).Append(L"one", kPrivacyOption));
    {
        BlockedFile held(path, BlockedFile::HeldOpen);
        // Confirms the hold took effect; otherwise the refused Append below would prove nothing
        // about a file in use.
        ASSERT_TRUE(held.Blocked());
        EXPECT_FALSE(CPrivacyReportFile(path).Append(L"two", kPrivacyOption));
    }
    // The hold ended with the block above. Exactly one record's length shows that the refused
    // Append left no partial bytes behind.
    EXPECT_EQ(10064u, ReadFileBytes(path).size());
}
