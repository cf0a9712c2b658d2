// The run driver with the suite's own cleaning servers (Tracewipe.dll,
// registered in the test's own prefix by the installer stand-in): a scan
// reports a planted temporary file and the space, and writes its report; a
// clean removes the file and writes no report; the recycle-bin hot key
// empties the bin after a scan.
#include "testsupport/TestSupport.h"
#include "foundation/state/ProgramState.h"
#include "foundation/files/LastScanReport.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "foundation/files/LastScanReport.h"
#include "privacy/PrivacyRun.h"
#include "privacy/PrivacyRecord.h"
#include "privacy/PrivacyReportFile.h"
#include "privacy/PrivacySettings.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <memory>
#include <thread>
#include <vector>

using namespace testsupport;

namespace {

CString TempFolder()
{
    // GetTempPathW needs at most MAX_PATH + 1 characters and ends its result with a backslash.
    // That backslash is cut off so callers can append "\\name", except for a drive root such as
    // "C:\\", whose length of 3 fails the test.
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    CString folder(path);
    if (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == L'\\')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

bool Exists(LPCWSTR path)
{
    // Folders count as existing too, and any failure to read the attributes counts as missing.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Runs the driver on a thread of its own and blocks until it ends. The join orders the worker's
// write to result before the read, which is what allows the capture by reference.
BOOL RunOnWorker(CPrivacyRun& driver)
{
    BOOL result = FALSE;
    std::thread worker([&] { result = driver.ExecutePrivacyOptions(); });
    worker.join();
    return result;
}

// Walks the global list from its head. The text is compared without regard to case, since a
// Windows path may come back in other letter case than it was planted with.
bool HasRecord(const CString& text, int type)
{
    for (const PRIVACY_RECORD* record = g_pPrivacyRecordHead; record; record = record->next)
        if (record->type == type && CString(record->text).CompareNoCase(text) == 0)
            return true;
    return false;
}

class ServersRunTest : public ::testing::Test {
protected:
    // Starts from an empty list, a fixed set of options and two files: one in the temp folder for
    // the clean to find, and one in the scratch folder that must survive. Each test then adds its
    // run mode and, where needed, a report name before it runs the driver.
    void SetUp() override
    {
        FreePrivacyRecords();
        // Only the Windows server's temporary files and recycle bin options.
        const DWORD masks[kPrivacyMaskCount] = {0xFFFFF800 | (1 << 1) | (1 << 9), 0xFFFFFF80, 0xFFFFFFFC, 0xFFFFFF80,
                                                0xFFFFFFB4, 0xFFFFFF34, 0, 1};
        // The first mask works out to 0xFFFFFA02, so of its low eleven bits only 1 and 9 are set.
        // These values are pushed first and stay below whatever a test adds later.
        for (int mask = 0; mask < kPrivacyMaskCount; ++mask)
            m_values.push_back(std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, kPrivacySettingsKey,
                                                                kPrivacyMaskValues[mask], masks[mask]));
        m_planted = TempFolder() + L"\\vtr-privacy-run.tmp";
        // 300 * 1024 bytes are 307200, or about 0.293 MB; the scan test's lower bound of 0.29
        // rests on this size.
        WriteFileBytes(m_planted, std::vector<BYTE>(300 * 1024, 'x'));
        m_kept = m_folder / L"kept.txt";
        WriteFileBytes(m_kept, {'k', 'e', 'p', 't'});
    }
    void TearDown() override
    {
        // After a clean the file is already gone and this call simply fails; after a scan it does
        // the removing.
        DeleteFileW(m_planted);
        FreePrivacyRecords();
        m_values.clear();
    }
    // The tests pass 0 for a scan and 1 for a clean. The value is appended to m_values, so a test
    // that changes mode has to pop it first.
    void RunMode(DWORD checkDel)
    {
        m_values.push_back(std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, kCheckDelValue,
                                                            checkDel));
    }
    // Takes the base name without a suffix; the tests find the report under the same name with
    // "_PC" added.
    void ReportName(const CString& base)
    {
        m_values.push_back(std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, kHomeSettingsKey, kReportFileNameValue,
                                                            (LPCWSTR)base));
    }

    ScratchFolder m_folder;
    CString m_planted, m_kept;
    std::vector<std::unique_ptr<TemporaryValue>> m_values;
};

CString ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
    return path;
}

void Plant(const CString& path, size_t size)
{
    // Creates the parents from the top down, since CreateDirectoryW makes one level at a time.
    // Starting at index 3 skips the drive root: "C:\\a\\b\\c.txt" creates "C:\\a" and then
    // "C:\\a\\b". A folder that already exists just makes its call fail.
    for (int slash = path.Find(L'\\', 3); slash > 0; slash = path.Find(L'\\', slash + 1))
        CreateDirectoryW(path.Left(slash), nullptr);
    std::vector<BYTE> bytes(size);
    // The pattern depends on position and size, so moved or altered content shows up in a
    // comparison. A 3000 byte file starts with 184, a 6000 byte file with 112.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (BYTE)(i * 7 + size);
    WriteFileBytes(path, bytes);
}

} // namespace

TEST_F(ServersRunTest, BrowserCleanRemovesTheTracesAndKeepsBookmarksAndPasswords)
{
    const CString roaming = ShellFolder(CSIDL_APPDATA), local = ShellFolder(CSIDL_LOCAL_APPDATA);
    const CString firefox = roaming + L"\\Mozilla\\Firefox\\Profiles\\vtr.default";
    const CString chrome = local + L"\\Google\\Chrome\\User Data\\Default";
    const CString opera = roaming + L"\\Opera\\Opera";
    const std::vector<CString> traces = {
        firefox + L"\\cookies.sqlite", local + L"\\Mozilla\\Firefox\\Profiles\\vtr.default\\cache2\\entries\\0A1B2C3D",
        chrome + L"\\History", chrome + L"\\Cache\\f_000001", opera + L"\\cookies4.dat",
        opera + L"\\global_history.dat"};
    // Bookmarks, passwords and settings; Firefox keeps its history with its bookmarks.
    const std::vector<CString> kept = {
        firefox + L"\\places.sqlite", firefox + L"\\logins.json", firefox + L"\\key4.db",
        chrome + L"\\Bookmarks", chrome + L"\\Login Data", chrome + L"\\Preferences",
        opera + L"\\bookmarks.adr", opera + L"\\wand.dat"};
    for (const CString& path : traces)
        Plant(path, 6000);
    // Runs parallel to kept: before[i] holds the bytes of kept[i] as read back from disk ahead of
    // the clean.
    std::vector<std::vector<BYTE>> before;
    for (const CString& path : kept) {
        Plant(path, 3000);
        before.push_back(ReadFileBytes(path));
    }
    // What the browser pages store with every option they show selected.
    m_values.push_back(std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, L"Firefox_Settings",
                                                        DWORD(0x4B)));
    m_values.push_back(std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, L"Chrome_Settings",
                                                        DWORD(0xCA)));
    m_values.push_back(std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, L"Opera_Settings",
                                                        DWORD(0xFFFFFFFF)));
    RunMode(1);
    CPrivacyRun driver;
    EXPECT_TRUE(RunOnWorker(driver));
    for (const CString& path : traces)
        EXPECT_FALSE(Exists(path)) << ToUtf8(path);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(ReadFileBytes(kept[i]) == before[i]) << ToUtf8(kept[i]);
    // Whole vendor folders are deleted here, not just the planted files, so the test must run
    // under an account or prefix without browser profiles of its own.
    for (const CString& folder : {roaming + L"\\Mozilla", local + L"\\Mozilla", local + L"\\Google", opera})
        RemoveTree(folder);
}

TEST_F(ServersRunTest, ScanReportsThePlantedFileAndCleanRemovesIt)
{
    RunMode(0);
    ReportName(m_folder / L"Run");
    CPrivacyRun driver;
    ASSERT_NE(nullptr, driver.ServerAt(CPrivacyRun::kWindows)) << "Tracewipe.dll registered";
    EXPECT_TRUE(RunOnWorker(driver));
    EXPECT_TRUE(HasRecord(L"Windows", kPrivacyOption));
    EXPECT_TRUE(HasRecord(m_planted, kPrivacyFileName)) << ToUtf8(m_planted);
    EXPECT_TRUE(Exists(m_planted)) << "a scan removes nothing";
    // A lower bound rather than an exact figure, because other temporary files or the contents of
    // the bin may add to the planted 0.293 MB.
    EXPECT_GE(driver.RecoveredSpace(), 0.29f);
    const std::vector<PrivacyReportEntry> report = CPrivacyReportFile(m_folder / L"Run_PC").ReadAll();
    // Every record in the list must also have reached the report file, one entry each.
    EXPECT_EQ(CountPrivacyRecords(), (int)report.size());
    EXPECT_NE(std::string::npos, ToUtf8(CLastScanReport().ReadDetails(kLastScanSectionPrivacy)).find("MB Space to recover"));

    // Drops the report name and then the run mode, the last two values pushed, while the masks
    // below them stay. The same driver then runs again, so it has to pick up the new values at the
    // run, not at its construction.
    m_values.pop_back();
    m_values.pop_back();
    RunMode(1);
    ReportName(m_folder / L"Clean");
    // Empties the list so that the clean starts without the scan's records.
    FreePrivacyRecords();
    EXPECT_TRUE(RunOnWorker(driver));
    EXPECT_FALSE(Exists(m_planted));
    EXPECT_TRUE(Exists(m_kept));
    EXPECT_EQ("kept", ReadFileText(m_kept));
    EXPECT_FALSE(Exists(m_folder / L"Clean_PC"));
}

TEST_F(ServersRunTest, RecycleHotKeyEmptiesTheBinAfterAScan)
{
    const CString bin = L"C:\\$Recycle.Bin\\" + ProcessUserSid();
    CreateDirectoryW(L"C:\\$Recycle.Bin", nullptr);
    CreateDirectoryW(bin, nullptr);
    // Windows keeps the content of a deleted file under a "$R" name; no matching "$I" file with
    // its details is planted here.
    const CString binned = bin + L"\\$RVTR001.txt";
    WriteFileBytes(binned, std::vector<BYTE>(1500, 'b'));
    RunMode(0);
    ReportName(m_folder / L"Scan");
    CPrivacyRun driver;
    RunOnWorker(driver);
    // Without this check a scan that had already emptied the bin would make the hot key appear to
    // work.
    ASSERT_TRUE(Exists(binned)) << "the scan leaves the bin";
    EXPECT_EQ(1, driver.HandleRecycleHotKey(0, 0));
    EXPECT_FALSE(Exists(binned));
    EXPECT_TRUE(Exists(m_kept));
}
