// "clean" removes a found startup value and writes the run's backup index
// file; "recover" puts the value back and drops its record, so a second
// "recover" has nothing to do.
#include "foundation/backups/RecoverDatabase.h"
#include "console/tests/DriverTestSupport.h"
#include "classlib/Time.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

using namespace drivertest;

namespace {

// The index file names a clean run may take between two moments: day, month,
// year and the time of each second.
std::set<CString> IndexNamesBetween(CTime first, CTime last)
{
    std::set<CString> names;
    // The driver takes its name at some unknown second of its run, so both ends are included: a
    // run from 10:00:01 to 10:00:03 allows three names.
    for (CTime t = first; t <= last; t += CTimeSpan(1)) {
        CString name;
        name.Format(L"%02d_%02d_%d %s", t.GetDay(), t.GetMonth(), t.GetYear(), t.Format(L"%H-%M-%S").GetString());
        names.insert(name);
    }
    return names;
}

bool ReadRunValue(const PlantedRunValue& planted, DWORD& type, std::wstring& data)
{
    wchar_t buffer[512] = {};
    // One character of the zeroed buffer is held back from the size, so the text is terminated
    // even when the stored data is not.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    // RRF_NOEXPAND hands back the stored text and its own type, so a value restored with the wrong
    // type would show.
    if (RegGetValueW(HKEY_CURRENT_USER, PlantedRunValue::kRunKey, planted.Name(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                     buffer, &size) != ERROR_SUCCESS)
        return false;
    data = buffer;
    return true;
}

// The last record is "RESULT" with the number of done and of FAILED records.
void ExpectCounts(const DriverRun& run, const std::string& done)
{
    // The expected line is built from the records actually printed, so the test holds even when
    // the machine has other findings in the category.
    Record result{"RESULT", std::to_string(run.Tagged(done).size()), std::to_string(run.Tagged("FAILED").size())};
    // Guards back() below, which needs at least one record. The assertion leaves only this helper,
    // not the test that called it.
    ASSERT_FALSE(run.records.empty());
    EXPECT_EQ(result, run.records.back()) << run.output;
}

} // namespace

// Each step compares the driver's output with the real state: the registry value, the index file,
// then the registry again. The FOUND record of the clean is the reference for the REMOVED and
// RECOVERED lines that follow.
TEST(VeltrixScanClean, RemovesAFoundValueThatRecoverPutsBackOnce)
{
    ProgramFolderState folders;
    PlantedRunValue planted;
    // The folder must be absent at the start, or the later check could not show that the clean
    // made it.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ProgramFolderState::BackupIndexFolder()));

    // The two times enclose the whole run of the driver, and the index file's name must fall
    // between them.
    CTime before = CTime::GetCurrentTime();
    DriverRun clean = RunDriver({L"clean", L"0"});
    CTime after = CTime::GetCurrentTime();
    ASSERT_EQ(0, clean.exitCode) << clean.output;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ProgramFolderState::BackupIndexFolder()))
        << "NewBackupDB is made when missing";
    // Index 3 is the value name: a FOUND line holds the tag, the id, the key, the value and the
    // data, then two flags and a count.
    const Record* found = clean.Find("FOUND", 3, planted.Name());
    ASSERT_NE(nullptr, found) << clean.output;
    auto scanEnd = std::find(clean.records.begin(), clean.records.end(), Record{"PROGRESS", "15"});
    ASSERT_LT(scanEnd + 1, clean.records.end()) << clean.output;
    // The scan's RESULT must directly follow its last progress line, ahead of any removal. The
    // clean's own RESULT is checked later as the last record.
    EXPECT_EQ((Record{"RESULT", "1"}), scanEnd[1]) << "the scan's output comes first";
    const Record* removed = clean.Find("REMOVED", 3, planted.Name());
    ASSERT_NE(nullptr, removed) << clean.output;
    // Fields 2 to 4 are compared still escaped, as both lines come from the same printing. The
    // flags and the count are not repeated in REMOVED.
    EXPECT_EQ((Record{"REMOVED", "0", (*found)[2], (*found)[3], (*found)[4]}), *removed);
    ExpectCounts(clean, "REMOVED");
    DWORD type = 0;
    std::wstring data;
    EXPECT_FALSE(ReadRunValue(planted, type, data)) << "the value is removed";

    std::vector<CString> indexFiles = testsupport::FileNames(ProgramFolderState::BackupIndexFolder());
    // One run writes one index file, however many entries it removes.
    ASSERT_EQ(1u, indexFiles.size());
    EXPECT_EQ(1u, IndexNamesBetween(before, after).count(indexFiles[0])) << ToUtf8(indexFiles[0]);
    std::vector<CRecoverRecord> indexed;
    ASSERT_TRUE(CRecoverDatabase::Read(ProgramFolderState::BackupIndexFolder() + indexFiles[0],
                                       CRecoverDatabase::Format::New6Lines, indexed));
    bool listed = false;
    // The record read from the file is plain text, so the key from the driver's output has to be
    // unescaped before the two can be equal.
    for (const CRecoverRecord& r : indexed)
        listed = listed || (r.key == Unescape((*found)[2]) && r.value == planted.Name() &&
                            r.data == planted.Data() && r.category == 0);
    EXPECT_TRUE(listed) << "the index file holds the removed value's record";

    DriverRun recover = RunDriver({L"recover"});
    ASSERT_EQ(0, recover.exitCode) << recover.output;
    ExpectCounts(recover, "RECOVERED");
    const Record* recovered = recover.Find("RECOVERED", 2, planted.Name());
    ASSERT_NE(nullptr, recovered) << recover.output;
    ASSERT_EQ(7u, recovered->size());
    // RECOVERED has no id in front of the key, so its fields sit one place lower than those of
    // FOUND: key 2 against 1, data 4 against 3.
    EXPECT_EQ((*found)[2], (*recovered)[1]);
    EXPECT_EQ((*found)[4], (*recovered)[3]);
    EXPECT_EQ("0", (*recovered)[4]) << "the category";
    EXPECT_EQ(std::to_string(REG_SZ), (*recovered)[5]) << "the value type";
    ASSERT_TRUE(ReadRunValue(planted, type, data)) << "the value is back";
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_EQ(std::wstring(planted.Data().GetString()), data);

    DriverRun again = RunDriver({L"recover"});
    EXPECT_EQ(0, again.exitCode);
    // The whole output is compared, so a leftover record or an UNREADABLE line would fail the test
    // as well.
    EXPECT_EQ("RESULT\t0\t0\n", again.output) << "nothing left to recover";
}
