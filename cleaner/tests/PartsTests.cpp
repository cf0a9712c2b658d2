// The registry module's parts on their own: report records and their file,
// the user's and the service's forms of a key, the result texts.
#include "cleaner/RCReportFile.h"
#include "cleaner/RemovalCounts.h"
#include "cleaner/UserRootKeys.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "cleaner/tests/ModuleTestSupport.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace moduletest;
using namespace testsupport;

namespace {

// Copies the record's whole memory, so comparisons also cover what lies after the end of each
// text, not just the texts.
std::vector<BYTE> Bytes(const RC_REPORT_RECORD& record)
{
    const BYTE* first = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(first, first + sizeof(record));
}

} // namespace

TEST(RCReportRecord, TextsAreCutToTheirFieldsAndZeroAfterTheirEnd)
{
    // The root's 19 characters plus 400 make 419, of which the record keeps 259: the root and 240
    // times k.
    const CString longKey = L"HKEY_LOCAL_MACHINE\\" + CString(L'k', 400);
    // The data field takes 8 characters: C:\Program Files\x.exe is kept as C:\Progr, while
    // 12345678 just fits.
    const struct {
        const char* name;
        CString key, value, data;
        int id, kind;
    } cases[] = {
        {"short texts", L"HKEY_CURRENT_USER\\Software\\A", L"v", L"C:\\a", 3, 1},
        {"data past 8 characters", L"k", L"", L"C:\\Program Files\\x.exe", 0, 0},
        {"key and value past 259", longKey, CString(L'v', 300), L"12345678", 21, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpectedRecordBytes(c.key, c.value, c.data, c.id, c.kind),
                  Bytes(CRCReportFile::MakeRecord(c.key, c.value, c.data, c.id, c.kind)))
            << c.name;
}

// Writes two records, adds a torn end to the file and reads it back, then tries a missing file and
// one held open.
TEST(RCReportFile, AppendsWholeRecordsThatReadBackInOrder)
{
    ScratchFolder folder;
    CRCReportFile file(folder / L"run");
    RC_REPORT_RECORD first = CRCReportFile::MakeRecord(L"HKEY_CURRENT_USER\\A", L"a", L"C:\\a.exe", 0, 0);
    ASSERT_TRUE(file.Append(first));
    ASSERT_TRUE(file.AppendEmpty());
    // A torn record at the end (a writer that died) is no record.
    std::vector<BYTE> bytes = ReadFileBytes(file.Path());
    // Two records take 2136 bytes, so the file grows to 2236. ReadAll must still succeed and give
    // 2 records, dropping the 100 bytes left over.
    bytes.resize(bytes.size() + 100, 0x41);
    WriteFileBytes(file.Path(), bytes);

    std::vector<RC_REPORT_RECORD> records;
    ASSERT_TRUE(file.ReadAll(records));
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(Bytes(first), Bytes(records[0]));
    EXPECT_TRUE(CRCReportFile::IsEmptyRecord(records[1]));
    EXPECT_FALSE(CRCReportFile::IsEmptyRecord(records[0]));

    // A missing file is a failure, not an empty list.
    EXPECT_FALSE(CRCReportFile(folder / L"missing").ReadAll(records));
    // The file stays held until the test ends, so this check has to come last.
    BlockedFile held(file.Path(), BlockedFile::HeldOpen);
    EXPECT_FALSE(file.Append(first)) << "the file is written without sharing";
}

TEST(UserRootKeys, TheServiceGetsHkeyUsersAndTheUserSeesHkeyCurrentUser)
{
    const CString root = L"HKEY_USERS\\S-1-5-21-1-2-3-1000";
    const struct {
        LPCWSTR user, service;
    } cases[] = {
        {L"HKEY_CURRENT_USER\\Software\\Run", L"HKEY_USERS\\S-1-5-21-1-2-3-1000\\Software\\Run"},
        {L"HKEY_LOCAL_MACHINE\\Software\\Run", L"HKEY_LOCAL_MACHINE\\Software\\Run"},
        {L"HKEY_CURRENT_USER\\Software\\HKEY_CURRENT_USER", L"HKEY_USERS\\S-1-5-21-1-2-3-1000\\Software\\HKEY_USERS\\S-1-5-21-1-2-3-1000"},
    };
    // Each pair is converted both ways. The third shows that the root is replaced wherever it
    // occurs, not just at the start, and that the way back restores both places.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(c.service), Utf8(ToServiceKeyForm(c.user, root)));
        EXPECT_EQ(Utf8(c.user), Utf8(ToUserKeyForm(c.service, root)));
    }
    EXPECT_EQ("HKEY_USERS\\S-1-5-21-1-2-3-10000\\X", Utf8(ToServiceKeyForm(L"HKEY_USERS\\S-1-5-21-1-2-3-10000\\X", root)));
    // The root comes without a closing backslash, the form in which the conversions above take it.
    EXPECT_EQ("HKEY_USERS\\" + Utf8(ProcessUserSid()), Utf8(LoggedOnUserRoot()));
}

TEST(RegistryModuleTexts, CountsReachTheUsersTexts)
{
    // 0 and 1 share the singular; 2 takes the plural.
    const struct {
        int count;
        const char* text;
    } issues[] = {{0, "0 Issue Found"}, {1, "1 Issue Found"}, {2, "2 Issues Found"}};
    for (const auto& c : issues)
        EXPECT_EQ(c.text, Utf8(IssueCountText(c.count)));

    // The counts are the deleted, then the failed, then what blocked the removal, which may be
    // left out. With no failure, as in {4, 0}, the report gives no figures; with failures, as in
    // {4, 2}, both texts name both numbers.
    const struct {
        RemovalCounts counts;
        const char* status;
        const char* report;
    } cleans[] = {
        {{4, 0}, "4 Invalid Registry Entries Quarantined", "Last Scan Entires Deleted"},
        {{4, 2}, "4 Invalid Registry Entries Quarantined, 2 Could Not Be Removed", "4 Entries Deleted, 2 Entries Not Deleted"},
        {{0, 3}, "0 Invalid Registry Entries Quarantined, 3 Could Not Be Removed", "0 Entries Deleted, 3 Entries Not Deleted"},
        // What kept the entries is said in the status, never in the record.
        {{0, 3, RemovalBlock::NoBackup},
         "0 Invalid Registry Entries Quarantined, 3 Could Not Be Removed. No backup of the entries could be written, so "
         "they were kept.",
         "0 Entries Deleted, 3 Entries Not Deleted"},
        {{0, 2, RemovalBlock::NoService},
         "0 Invalid Registry Entries Quarantined, 2 Could Not Be Removed. The Veltrix service is not running or did "
         "not answer, so they were kept.",
         "0 Entries Deleted, 2 Entries Not Deleted"},
    };
    for (const auto& c : cleans) {
        EXPECT_EQ(c.status, Utf8(c.counts.StatusText()));
        EXPECT_EQ(c.report, Utf8(c.counts.ReportText()));
    }
}
