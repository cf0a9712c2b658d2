// CDefragger against hives of the test's own (Wine's hivelist key is empty):
// the figures, the hives it leaves alone, the copies it removes, and the
// moves it registers for the next start and takes back. The moves are
// registered in the run's prefix and withdrawn before each test ends; the
// replacement itself is carried out in a prefix of its own (HiveDefrag.sh).
#include "engine/defrag/Defragger.h"
#include "foundation/backups/PendingMoves.h"
#include "foundation/tests/support/TestHives.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::FileNames;

namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKU = HKEY_USERS;
constexpr size_t KB = 1024;

// The hive file's size set to kilobytes x 1024 bytes. A loaded hive is not
// read from its file again, so only the "before" side changes.
void SetFileKilobytes(LPCWSTR file, size_t kilobytes)
{
    HANDLE handle = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle) << ToUtf8(file);
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(kilobytes * KB);
    EXPECT_TRUE(SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) && SetEndOfFile(handle)) << ToUtf8(file);
    CloseHandle(handle);
}

std::string Figures(const CDefragger& defragger)
{
    std::string text;
    for (const HIVE_FIGURES& hive : defragger.GetHiveFigures())
        text += ToUtf8(hive.strRootName + L"\\" + hive.strKeyName) + " " + std::to_string(hive.nBeforeKB) + " " +
                std::to_string(hive.nAfterKB) + "\n";
    return text;
}

std::string Result(CDefragger& defragger)
{
    UINT64 before = 99, after = 99, percent = 99;
    defragger.GetAnalysisResult(&before, &after, &percent);
    return std::to_string(before) + " " + std::to_string(after) + " " + std::to_string(percent);
}

// PendingFileRenameOperations: the source and target strings in order.
std::vector<std::wstring> PendingList()
{
    LPCWSTR key = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
    DWORD size = 0;
    if (RegGetValueW(HKLM, key, L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size))
        return {};
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    RegGetValueW(HKLM, key, L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, data.data(), &size);
    std::vector<std::wstring> strings;
    for (size_t at = 0; at < size / sizeof(wchar_t) && data[at];) {
        for (int part = 0; part < 2; ++part) {
            strings.emplace_back(data.data() + at);
            at += strings.back().size() + 1;
        }
    }
    return strings;
}

std::string Joined(const std::vector<std::wstring>& strings)
{
    std::string text;
    for (const std::wstring& s : strings)
        text += ToUtf8(s.c_str()) + "\n";
    return text;
}

class DefraggerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0u, ReadHiveList(CHiveDriveMap()).size())
            << "Wine's hivelist key starts empty; values were left in it";
    }

    std::string FilesOfFolder() const
    {
        std::string names;
        for (const CString& name : FileNames(hives.Folder()))
            names += ToUtf8(name) + " ";
        return names;
    }

    TestHives hives;
};

// A move registration that fails from the failAt-th call on (counted from 1)
// and passes the others to MoveFileExW.
int g_moveCalls = 0, g_failAt = 0;
BOOL WINAPI MoveFailingFrom(LPCWSTR existing, LPCWSTR newName, DWORD flags)
{
    if (++g_moveCalls >= g_failAt) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return MoveFileExW(existing, newName, flags);
}

} // namespace

TEST(Defragger, KilobytesOfASizeInTwoHalves)
{
    struct Case {
        DWORD high, low;
        UINT64 kilobytes;
    } cases[] = {
        {0, 0, 0},          {0, 1023, 0},          {0, 1024, 1},          {0, 0x7FFFFFFF, 2097151},
        {0, 0x80000000, 2097152}, {0, 0xFFFFFFFF, 4194303}, {1, 0, 4194304}, {2, 0x400, 8388609},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kilobytes, CDefragger::KilobytesOf(c.high, c.low)) << c.high << ":" << c.low;
}

TEST(Defragger, PercentSavedDividesLastAndNeverWraps)
{
    struct Case {
        UINT64 before, after, percent;
    } cases[] = {
        {1800, 1300, 27},
        {1800, 1500, 16},   // 300 x 100 / 1800, not 300 / 1800 x 100
        {1800, 1800, 0},
        {100, 150, 0},      // copies larger than their hives save nothing
        {0, 0, 0},
        {0, 5, 0},
        {1000, 0, 100},
        {UINT64(1) << 62, UINT64(1) << 61, 50},   // (before - after) x 100 is beyond 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.percent, CDefragger::PercentSaved(c.before, c.after)) << c.before << " " << c.after;
}

TEST_F(DefraggerTest, EmptyHiveListGivesZerosAndNothingBeforeARun)
{
    CDefragger defragger;
    EXPECT_EQ("99 99 99", Result(defragger)) << "no hive list built yet";
    EXPECT_EQ(0, defragger.Analyze());
    EXPECT_EQ("0 0 0", Result(defragger));
    EXPECT_EQ("", Figures(defragger));
}

// Hives of 1000 KB and 800 KB whose copies have 700 KB and 600 KB (the fillers;
// the rest of a copy is far below 1 KB); the copies are gone after the analysis.
TEST_F(DefraggerTest, AnalysisMeasuresEachCopiedHiveAndRemovesTheCopies)
{
    CString machine = hives.AddLoaded(HKLM, L"m", 700 * KB);
    CString user = hives.AddLoaded(HKU, L"u", 600 * KB);
    SetFileKilobytes(hives.FileOf(machine), 1000);
    SetFileKilobytes(hives.FileOf(user), 800);
    std::string files = FilesOfFolder();

    CDefragger defragger;
    EXPECT_EQ(1, defragger.Analyze());
    EXPECT_EQ(2, defragger.GetHiveCount());
    std::string expected = "HKEY_LOCAL_MACHINE\\" + ToUtf8(machine) + " 1000 700\n" + "HKEY_USERS\\" + ToUtf8(user) +
                           " 800 600\n";
    EXPECT_EQ(expected, Figures(defragger));
    EXPECT_EQ("1800 1300 27", Result(defragger));
    EXPECT_EQ(files, FilesOfFolder()) << "the analysis left copies next to the hives";
    EXPECT_EQ(1000 * KB, testsupport::ReadFileBytes(hives.FileOf(machine)).size()) << "the hive file was touched";
}

TEST_F(DefraggerTest, CopyLargerThanItsHiveSavesNothing)
{
    CString name = hives.AddLoaded(HKLM, L"big", 100 * KB);
    SetFileKilobytes(hives.FileOf(name), 10);
    CDefragger defragger;
    EXPECT_EQ(1, defragger.Analyze());
    EXPECT_EQ("10 100 0", Result(defragger));
}

// Only loaded hives on a mapped drive, other than HARDWARE and SYSTEM, are
// copied (Wine has both keys: saving them would succeed).
TEST_F(DefraggerTest, SkipsHardwareSystemUnmappedAndMissingHives)
{
    CString copied = hives.AddLoaded(HKLM, L"copied");
    CString present = hivefixture::DevicePath(hives.FileOf(copied));
    hives.AddListed(L"\\REGISTRY\\MACHINE\\HARDWARE", present);
    hives.AddListed(L"\\REGISTRY\\MACHINE\\SYSTEM", present);
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveUnmapped", L"\\Device\\VtrNoSuchVolume\\" + copied + L".hive");
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveMissing", hivefixture::DevicePath(hives / L"missing.hive"));
    std::string files = FilesOfFolder();

    CDefragger defragger;
    EXPECT_EQ(1, defragger.Analyze());
    EXPECT_EQ(5, defragger.GetHiveCount());
    std::vector<HIVE_FIGURES> figures = defragger.GetHiveFigures();
    ASSERT_EQ(1u, figures.size()) << Figures(defragger);
    EXPECT_STREQ(copied, figures[0].strKeyName);
    EXPECT_EQ(files, FilesOfFolder());
}

// A copy's name that is another file of the run: the hive file itself (it
// would be deleted), or the copy of an earlier hive of the same key name in
// the same folder (that hive would get this one's keys at the next start).
TEST_F(DefraggerTest, CopyNamedLikeAFileOfTheRunIsNotWritten)
{
    CString own = testsupport::UniqueName(L"VtrHive");
    hives.AddLoadedAs(HKLM, own, hives / (own + L".bk"), L"own");
    CString shared = testsupport::UniqueName(L"VtrHive");
    hives.AddLoadedAs(HKLM, shared, hives / (shared + L"-machine.hive"), L"machine");
    hives.AddLoadedAs(HKU, shared, hives / (shared + L"-user.hive"), L"user");
    std::vector<BYTE> ownFile = testsupport::ReadFileBytes(hives / (own + L".bk"));

    CDefragger defragger;
    EXPECT_EQ(1, defragger.Analyze());
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\" + ToUtf8(shared) + " 0 0\n", Figures(defragger));
    EXPECT_TRUE(ownFile == testsupport::ReadFileBytes(hives / (own + L".bk"))) << "the hive file was lost";
}

// No hive file: the analysis fails. A hive file whose key is not loaded
// cannot be saved: the analysis goes on without it, and a defragmentation
// with nothing to replace fails.
TEST_F(DefraggerTest, RunsWithoutCopiesFail)
{
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveMissing", hivefixture::DevicePath(hives / L"missing.hive"));
    CDefragger missing;
    EXPECT_EQ(0, missing.Analyze());
    EXPECT_EQ("0 0 0", Result(missing));

    ASSERT_TRUE(hivefixture::MakeHiveFile(hives / L"unloaded.hive", L"unloaded"));
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveNotLoaded", hivefixture::DevicePath(hives / L"unloaded.hive"));
    std::vector<std::wstring> before = PendingList();
    CDefragger unsaved;
    EXPECT_EQ(1, unsaved.Analyze());
    EXPECT_EQ("0 0 0", Result(unsaved));
    EXPECT_EQ(0, unsaved.Defrag());
    EXPECT_EQ(Joined(before), Joined(PendingList()));
}

TEST_F(DefraggerTest, StoppedRunCopiesNothing)
{
    hives.AddLoaded(HKLM, L"m");
    std::string files = FilesOfFolder();
    CDefragger defragger;
    defragger.SetStopFlag(1);
    EXPECT_EQ(0, defragger.Analyze());
    EXPECT_EQ(0, defragger.Defrag());
    EXPECT_EQ(files, FilesOfFolder());
    EXPECT_EQ("", Joined(PendingList()));
}

// One replacing move per hive, the copy onto the hive file; no deletion of
// the hive that a failed second registration would leave on its own.
TEST_F(DefraggerTest, DefragRegistersOneReplacingMovePerHive)
{
    CString first = hives.AddLoaded(HKLM, L"first");
    CString second = hives.AddLoaded(HKU, L"second");
    std::vector<std::wstring> before = PendingList();

    CDefragger defragger;
    BYTE result = defragger.Defrag();
    std::vector<std::wstring> after = PendingList();
    std::vector<std::pair<CString, CString>> moves;
    for (const CString& name : {first, second})
        moves.emplace_back(hives / (name + L".bk"), hives.FileOf(name));
    bool withdrawn = WithdrawPendingMoves(moves);
    std::string copies;
    for (const auto& [copy, hive] : moves)
        copies += IsHiveFile(copy) && DeleteFileW(copy) ? "kept " : "gone ";

    EXPECT_EQ(1, result);
    EXPECT_TRUE(withdrawn);
    EXPECT_EQ("kept kept ", copies) << "the copies are the sources of the moves";
    std::vector<std::wstring> expected = before;
    for (const auto& [copy, hive] : moves) {
        expected.push_back((L"\\??\\" + copy).GetString());
        expected.push_back((L"!\\??\\" + hive).GetString());
    }
    EXPECT_EQ(Joined(expected), Joined(after));
    EXPECT_EQ(Joined(before), Joined(PendingList()));
}

// A failed registration takes back those made before it and removes the
// copies; the first and the second failing are both seen.
TEST_F(DefraggerTest, FailedRegistrationLeavesNothingPending)
{
    hives.AddLoaded(HKLM, L"first");
    hives.AddLoaded(HKLM, L"second");
    std::string files = FilesOfFolder();
    std::vector<std::wstring> before = PendingList();
    for (int failAt : {1, 2}) {
        g_moveCalls = 0;
        g_failAt = failAt;
        CDefragger defragger;
        defragger.SetMoveFileFunction(MoveFailingFrom);
        EXPECT_EQ(0, defragger.Defrag()) << "failing at " << failAt;
        EXPECT_EQ(failAt, g_moveCalls) << "no registration after the failed one";
        EXPECT_EQ(Joined(before), Joined(PendingList())) << "failing at " << failAt;
        EXPECT_EQ(files, FilesOfFolder()) << "failing at " << failAt;
    }
}
