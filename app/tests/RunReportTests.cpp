// The run report folder (names, trimming oldest first with the "_PC"
// companions, listing, deleting) and the reading of its two record files.
#include "app/mainwin/RunReportFolder.h"
#include "app/mainwin/RunReportRecords.h"
#include "cleaner/RCReportFile.h"
#include "testsupport/TestSupport.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The scratch folder's path ends in a backslash, while the report functions are given a folder
// without one, so the last character is cut off.
CString FolderOf(const ScratchFolder& folder)
{
    CString path = folder.Path();
    return path.Left(path.GetLength() - 1);
}

// One byte is enough, as the folder tests look only at file names and counts.
void Touch(const CString& path)
{
    WriteFileBytes(path, {1});
}

// "DD-MM-YYYY_HH-MM-SS" of day d (1-28) of a month, at hour h.
CString RunName(int day, int month, int year, int hour)
{
    SYSTEMTIME t = {WORD(year), WORD(month), 0, WORD(day), WORD(hour), 7, 9, 0};
    // With an empty folder the name starts with the separating backslash, which Mid(1) drops.
    // Minute and second are fixed, so RunName(1, 1, 2021, 1) gives "01-01-2021_01-07-09", and two
    // names differ only by day, month, year or hour.
    return RunReportFileName(L"", t).Mid(1);
}

std::vector<std::wstring> Sorted(std::vector<CString> names)
{
    std::vector<std::wstring> out;
    // Keeps what follows the last backslash. Without one ReverseFind gives -1, and Mid(0) keeps
    // the whole name.
    for (const CString& n : names)
        out.push_back((LPCWSTR)n.Mid(n.ReverseFind(L'\\') + 1));
    std::sort(out.begin(), out.end());
    return out;
}

// Builds a record by byte offset: key at 0, value at 520, data at 1040, category at 1060 and kind
// at 1064. The buffer starts zeroed, which terminates the texts. Key and value are copied without
// a length check, so callers must keep each below 260 characters.
std::vector<BYTE> RegistryRecord(LPCWSTR key, LPCWSTR value, LPCWSTR data, int category, int kind)
{
    std::vector<BYTE> record(sizeof(RC_REPORT_RECORD));
    std::memcpy(record.data(), key, wcslen(key) * 2);
    std::memcpy(record.data() + 520, value, wcslen(value) * 2);
    // The data field has room for ten characters, so at most nine are copied and the last stays
    // NUL.
    std::memcpy(record.data() + 1040, data, std::min<size_t>(wcslen(data), 9) * 2);
    std::memcpy(record.data() + 1060, &category, 4);
    std::memcpy(record.data() + 1064, &kind, 4);
    return record;
}

// The text starts at 0 and the type lies at offset 10048, so the text must stay below 5024
// characters. The rest of the record is zero.
std::vector<BYTE> PrivacyRecord(LPCWSTR text, int type)
{
    std::vector<BYTE> record(sizeof(PRIVACY_RECORD));
    std::memcpy(record.data(), text, wcslen(text) * 2);
    std::memcpy(record.data() + 10048, &type, 4);
    return record;
}

void Append(std::vector<BYTE>& file, const std::vector<BYTE>& record)
{
    file.insert(file.end(), record.begin(), record.end());
}

} // namespace

// The name puts the day first, while the stamp puts the year first, so that stamps compare by age
// as plain numbers. The "_PC" ending does not change the stamp, which gives both parts of a run
// the same one. A name that departs from the pattern, even by a space for the underscore, gives 0.
TEST(RunReportFolder, NamesAndCompanions)
{
    SYSTEMTIME t = {2026, 3, 4, 5, 14, 3, 22, 0};
    EXPECT_EQ(CString(L"C:\\r\\05-03-2026_14-03-22"), RunReportFileName(L"C:\\r", t));
    EXPECT_EQ(CString(L"C:\\r\\05-03-2026_14-03-22_PC"), PrivacyPartOf(L"C:\\r\\05-03-2026_14-03-22"));
    EXPECT_EQ(CString(L"C:\\r\\05-03-2026_14-03-22"), RegistryPartOf(L"C:\\r\\05-03-2026_14-03-22_PC"));
    EXPECT_TRUE(IsPrivacyPart(L"C:\\r\\05-03-2026_14-03-22_PC"));
    EXPECT_FALSE(IsPrivacyPart(L"C:\\r\\05-03-2026_14-03-22"));
    EXPECT_EQ(20260305140322ULL, RunStampOf(L"05-03-2026_14-03-22_PC"));
    EXPECT_EQ(0ULL, RunStampOf(L"notes.txt"));
    EXPECT_EQ(0ULL, RunStampOf(L"05-03-2026 14-03-22"));
}

// A subfolder is not counted, and a folder that does not exist counts as 0.
TEST(RunReportFolder, CountsFilesOnly)
{
    ScratchFolder folder;
    CreateDirectoryW(folder.Path() + L"sub", nullptr);
    EXPECT_EQ(0, FileCountForDelete(folder.Path() + L"*.*"));
    Touch(folder.Path() + L"a");
    EXPECT_EQ(1, FileCountForDelete(folder.Path() + L"*.*"));
    EXPECT_EQ(0, FileCountForDelete(folder.Path() + L"missing\\*.*"));
}

TEST(RunReportFolder, TrimsTheOldestRunsFirstWithTheirCompanions)
{
    ScratchFolder folder;
    const CString path = FolderOf(folder);
    // 51 runs of both parts and 3 registry parts alone: 105 files. The day of
    // month runs opposite to the dates, so the listing order is no guide.
    std::vector<CString> runs;
    // For i = 0 this is 28 January 2020, for i = 27 it is 1 January 2020, and i = 28 goes on with
    // 28 February 2021. No two runs share a date.
    for (int i = 0; i < 54; ++i)
        runs.push_back(RunName(28 - (i % 28), 1 + i / 28, 2020 + i / 28, 1 + i % 20));
    // From here on an index into runs is an age: runs[0] is the oldest.
    std::sort(runs.begin(), runs.end(),
              [](const CString& a, const CString& b) { return RunStampOf(a) < RunStampOf(b); });
    for (size_t i = 0; i < runs.size(); ++i) {
        Touch(path + L"\\" + runs[i]);
        // Three runs stay without a companion, one of them among those to be trimmed: 54 * 2 - 3 =
        // 105 files.
        if (i != 1 && i != 30 && i != 53)
            Touch(path + L"\\" + runs[i] + L"_PC");
    }
    ASSERT_EQ(105, FileCountForDelete(path + L"\\*.*"));
    TrimReportFolder(path, kReportFolderLimit, true);
    // runs[0] (2 files), runs[1] (1), runs[2] (2): 100 left.
    EXPECT_EQ(100, FileCountForDelete(path + L"\\*.*"));
    // Only the registry parts are looked up here; the count of 100 above shows that the companions
    // went too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path + L"\\" + runs[i])) << i;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path + L"\\" + runs[3]));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path + L"\\" + runs[3] + L"_PC"));

    const std::vector<CString> listed = ListReportFolder(path, true);
    ASSERT_EQ(51u, listed.size());
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(path + L"\\" + runs[i + 3], listed[i]) << "oldest first, no _PC file";
}

// The older run has only its "_PC" file. Three files against a limit of 2 means that one must go,
// and removing this one is enough, so both parts of the younger run stay.
TEST(RunReportFolder, APrivacyPartAloneIsTrimmedAsItsRunAndNeverTakesAnother)
{
    ScratchFolder folder;
    const CString path = FolderOf(folder);
    const CString old = RunName(1, 1, 2021, 1), young = RunName(2, 1, 2021, 1);
    Touch(path + L"\\" + old + L"_PC");
    Touch(path + L"\\" + young);
    Touch(path + L"\\" + young + L"_PC");
    TrimReportFolder(path, 2, true);
    EXPECT_EQ((std::vector<std::wstring>{(LPCWSTR)young, (LPCWSTR)(young + L"_PC")}),
              Sorted(ListReportFolder(path, false)));
    EXPECT_TRUE(ListReportFolder(path, true).size() == 1);
}

TEST(RunReportFolder, DuplicateReportsStandAlone)
{
    ScratchFolder folder;
    const CString path = FolderOf(folder);
    // Each file gets a date of its own, from 1 January for i = 0 to 8 May for i = 119, so no "_PC"
    // name has a partner. With the last argument false each file counts alone, and the listing
    // shows the "_PC" names as well.
    for (int i = 0; i < 120; ++i)
        Touch(path + L"\\" + RunName(1 + i % 28, 1 + i / 28, 2022, 3) + (i % 2 ? L"_PC" : L""));
    TrimReportFolder(path, kReportFolderLimit, false);
    EXPECT_EQ(100, FileCountForDelete(path + L"\\*.*"));
    EXPECT_EQ(100u, ListReportFolder(path, false).size());
}

TEST(RunReportFolder, DeleteTakesTheCompanion)
{
    ScratchFolder folder;
    const CString path = FolderOf(folder);
    const CString run = path + L"\\" + RunName(3, 4, 2025, 5);
    Touch(run);
    Touch(run + L"_PC");
    // Shares the run's beginning but is not its companion, so it must survive: deleting goes by
    // the two exact names, not by a prefix.
    Touch(run + L"_PC_PC");
    DeleteRunReport(run);
    EXPECT_EQ(std::vector<std::wstring>{(LPCWSTR)(RunName(3, 4, 2025, 5) + L"_PC_PC")},
              Sorted(ListReportFolder(path, false)));
}

TEST(RunReportRecords, RegistryRecordsUpToTheEmptyRecord)
{
    ScratchFolder folder;
    const CString path = folder.Path() + L"run";
    std::vector<BYTE> file;
    Append(file, RegistryRecord(L"HKEY_CURRENT_USER\\Software\\A", L"v1", L"12345678", 0, 1));
    // An empty value and empty data do not end the list, since the key is filled.
    Append(file, RegistryRecord(L"HKEY_LOCAL_MACHINE\\B", L"", L"", 20, 2));
    // An all-zero record ends the list, so the record after it must not be read.
    Append(file, std::vector<BYTE>(sizeof(RC_REPORT_RECORD)));
    Append(file, RegistryRecord(L"after", L"", L"", 1, 1));
    WriteFileBytes(path, file);
    const auto rows = ReadRegistryReport(path);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(CString(L"HKEY_CURRENT_USER\\Software\\A"), rows[0].key);
    EXPECT_EQ(CString(L"v1"), rows[0].value);
    EXPECT_EQ(CString(L"12345678"), rows[0].data);
    EXPECT_EQ(1, rows[0].kind);
    EXPECT_EQ(20, rows[1].categoryId);
    EXPECT_TRUE(ReadRegistryReport(folder.Path() + L"missing").empty());
}

TEST(RunReportRecords, TextsNeverRunPastTheirFieldAndAShortRecordIsPadded)
{
    ScratchFolder folder;
    const CString path = folder.Path() + L"run";
    // The ten characters fill bytes 1040 to 1059 with no NUL, and the category 3 follows directly.
    // A read that ran past the field would take that 3 as an eleventh character.
    std::vector<BYTE> record = RegistryRecord(L"k", L"v", L"", 3, 0);
    for (int i = 1040; i < 1060; i += 2)
        record[i] = 'x';   // data without its NUL
    // Cuts the record in the middle of the category. Its two low bytes still hold 3, and padding
    // with zeros restores the number, while the lost kind becomes 0.
    record.resize(1062);   // a short last record
    WriteFileBytes(path, record);
    const auto rows = ReadRegistryReport(path);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(CString(L"xxxxxxxxxx"), rows[0].data);
    EXPECT_EQ(3, rows[0].categoryId);
    EXPECT_EQ(0, rows[0].kind);
}

// No empty record closes this file, so the rows end where the file does.
TEST(RunReportRecords, PrivacyRecordsInOrder)
{
    ScratchFolder folder;
    const CString path = folder.Path() + L"run_PC";
    std::vector<BYTE> file;
    Append(file, PrivacyRecord(L"Windows", kPrivacyOption));
    Append(file, PrivacyRecord(L"Recent Documents", kPrivacySubOption));
    Append(file, PrivacyRecord(L"C:\\a.txt", kPrivacyFileName));
    Append(file, PrivacyRecord(L"C:\\b.txt", kPrivacyFileName));
    WriteFileBytes(path, file);
    const auto rows = ReadPrivacyReport(path);
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ(CString(L"Windows"), rows[0].text);
    EXPECT_EQ(kPrivacySubOption, rows[1].type);
    EXPECT_EQ(CString(L"C:\\b.txt"), rows[3].text);
}
