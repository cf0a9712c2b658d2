// The Defrag tab on hives of the test's own (Wine's hivelist key is empty):
// the sizes it shows after an analysis, a defragmentation that ends Explorer
// and restarts Windows, one that fails (no hive to replace) and says so,
// brings Explorer back and restarts nothing, and a standard user's run
// through the service (played by the link's test responder). Explorer and
// the restart are recorded, not done.
#include "cleaner/DefragmentDlg.h"
#include "cleaner/tests/pages/PageTestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/registry/Registry.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include "foundation/tests/support/TestHives.h"
#include <cwchar>

using namespace cleanerpages;
using namespace testsupport;

namespace {

void SetFileKilobytes(LPCWSTR file, size_t kilobytes)
{
    HANDLE handle = ::CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle) << ToUtf8(file);
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(kilobytes * 1024);
    EXPECT_TRUE(::SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle));
    ::CloseHandle(handle);
}

class DefragPage : public CleanerWindowTest {
protected:
    void SetUp() override
    {
        CleanerWindowTest::SetUp();
        m_keptSteps = CDefragmentDlg::s_systemSteps;
        m_keptService = CDefragmentDlg::s_serviceDefrag;
        CDefragmentDlg::s_systemSteps = &m_recorded;
    }
    void TearDown() override
    {
        CleanerWindowTest::TearDown();
        CDefragmentDlg::s_systemSteps = m_keptSteps;
        CDefragmentDlg::s_serviceDefrag = m_keptService;
        // What a defragmentation registered for the next start (this prefix's own).
        CRegistry().DeleteValue(L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                L"PendingFileRenameOperations");
    }
    CDefragmentDlg* Page()
    {
        return static_cast<CDefragmentDlg*>(m_window->Page(CRegistryCleanerDlg::kDefragTab));
    }
    // Clicks the button and waits until the run is over on the window's thread.
    void RunBy(UINT button)
    {
        Click(Page(), button);
        const DWORD start = ::GetTickCount();
        while (Page()->IsBusy() && ::GetTickCount() - start < 120000)
            Pump();
        Pump();
        ASSERT_FALSE(Page()->IsBusy());
    }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(Page()->m_hWnd, id)) != FALSE; }
    bool CloseEnabled() { return ::IsWindowEnabled(::GetDlgItem(m_window->m_hWnd, 3)) != FALSE; }
    std::string Text(int index) { return ToUtf8(Page()->ResultText(index)); }

    // What the page asked of the system, in order.
    struct RecordedSteps : IDefragSystemSteps {
        explicit RecordedSteps(std::string& steps) : m_steps(steps) {}
        void EndShell() override { m_steps += "end explorer;"; }
        void StartShell() override { m_steps += "start explorer;"; }
        bool RestartWindows() override
        {
            m_steps += "restart windows;";
            return true;
        }
        std::string& m_steps;
    };
    std::string m_steps;
    RecordedSteps m_recorded{m_steps};
    IDefragSystemSteps* m_keptSteps = nullptr;
    CDefragmentDlg::ServiceDefrag m_keptService;
};

} // namespace

TEST(DefragResults, TextsOfTheSizes)
{
    struct Case {
        UINT64 before, after;
        const char *beforeText, *afterText, *savedText;
    } cases[] = {
        {1024, 256, "1024 KB", "256 KB", "768 KB  ( 75 %)"},
        {300, 200, "300 KB", "200 KB", "100 KB  ( 33 %)"},
        {0, 0, "0 KB", "0 KB", "0 KB "},
        // A copy larger than its hive: nothing to be won.
        {100, 120, "120 KB", "120 KB", "0 KB  ( 0 %)"},
    };
    for (const Case& c : cases) {
        CString before, after, saved;
        CDefragmentDlg::FormatResults(c.before, c.after, before, after, saved);
        EXPECT_EQ(c.beforeText, ToUtf8(before)) << c.before << " " << c.after;
        EXPECT_EQ(c.afterText, ToUtf8(after)) << c.before << " " << c.after;
        EXPECT_EQ(c.savedText, ToUtf8(saved)) << c.before << " " << c.after;
    }
}

TEST_F(DefragPage, AnalysisShowsTheSizesOfTheListedHives)
{
    if (!CCPUInfo().IsAdmin())
        GTEST_SKIP() << "in process only as an administrator";
    TestHives hives;
    for (LPCWSTR marker : {L"first", L"second"})
        SetFileKilobytes(hives.FileOf(hives.AddLoaded(HKEY_LOCAL_MACHINE, marker, 8192)), 512);
    Open();
    RunBy(1122);
    EXPECT_EQ("1024 KB", Text(0));
    const int after = _wtoi(Page()->ResultText(1));
    EXPECT_GT(after, 0);
    EXPECT_LT(after, 1024);
    CString before, afterText, saved;
    CDefragmentDlg::FormatResults(1024, after, before, afterText, saved);
    EXPECT_EQ(ToUtf8(saved), Text(2));
    EXPECT_EQ("", m_steps);
    EXPECT_TRUE(Enabled(1122) && Enabled(1006) && !Enabled(2));
    EXPECT_TRUE(CloseEnabled());
    // The copies of the analysis are gone again.
    for (const CString& name : FileNames(hives.Folder()))
        EXPECT_EQ(-1, name.Find(L".bk")) << ToUtf8(name);
}

TEST_F(DefragPage, DefragmentationEndsExplorerAndRestartsWindowsOnlyWhenItWorked)
{
    if (!CCPUInfo().IsAdmin())
        GTEST_SKIP() << "in process only as an administrator";
    Open();
    // Cancel on the question: nothing happens.
    CCleanerPage::s_messageHook = [](const CString&, bool) -> INT_PTR { return IDCANCEL; };
    Click(Page(), 1006);
    EXPECT_FALSE(Page()->IsBusy());
    EXPECT_EQ("", m_steps);
    SetUp();   // the recording hook again

    // No hive listed: nothing to replace, so no restart.
    RunBy(1006);
    EXPECT_EQ("end explorer;start explorer;", m_steps);
    EXPECT_EQ("\n\nRegistry defragmentation could not be completed. Windows will not be restarted.\n"
              "The system's hive list names no registry hive files.",
              TakeLastMessage());
    EXPECT_TRUE(Enabled(1122) && Enabled(1006));
    EXPECT_TRUE(CloseEnabled());

    m_steps.clear();
    TestHives hives;
    SetFileKilobytes(hives.FileOf(hives.AddLoaded(HKEY_LOCAL_MACHINE, L"only")), 256);
    RunBy(1006);
    EXPECT_EQ("end explorer;restart windows;", m_steps);
    EXPECT_EQ("256 KB", Text(0));
}

TEST_F(DefragPage, AnAnalysisThatCannotRunSaysWhy)
{
    if (!CCPUInfo().IsAdmin())
        GTEST_SKIP() << "in process only as an administrator";
    Open();
    RunBy(1122);   // no hive of the test's own listed, and Wine lists none
    EXPECT_EQ("\n\nThe registry could not be analysed.\nThe system's hive list names no registry hive files.",
              TakeLastMessage());
    EXPECT_EQ("", Text(0));
}

TEST_F(DefragPage, CancelStopsTheRunningAnalysisAndLaterOnesRunWhole)
{
    if (!CCPUInfo().IsAdmin())
        GTEST_SKIP() << "in process only as an administrator";
    TestHives hives;
    for (int i = 0; i < 6; ++i)
        SetFileKilobytes(hives.FileOf(hives.AddLoaded(HKEY_LOCAL_MACHINE, L"hive", 4096)), 256);
    Open();
    Click(Page(), 1122);
    Click(Page(), 2);   // at once, while the worker works
    const DWORD start = ::GetTickCount();
    while (Page()->IsBusy() && ::GetTickCount() - start < 120000)
        Pump();
    Pump();
    ASSERT_FALSE(Page()->IsBusy());
    EXPECT_EQ("", Text(0)) << "a stopped analysis shows no sizes";
    // Cancel with no run under way reaches nothing; the next run is whole.
    Click(Page(), 2);
    RunBy(1122);
    EXPECT_EQ("1536 KB", Text(0));
}

TEST_F(DefragPage, AStandardUserRunsItThroughTheService)
{
    if (CCPUInfo().IsAdmin() || !RCIPCMgr::IsVistaOrLater())
        GTEST_SKIP() << "through the service only as a standard user on Vista or later";
    RCIPCMgr link;
    link.Init();
    linktest::Responder service([](SERVICE_SHARED_BLOCK& record, size_t index) {
        record.byResult = index == 0 ? 1 : 0;
        record.ullSizeBefore = 300;
        record.ullSizeAfter = 200;
        record.ullPercentSaved = 33;
    });
    Open();
    RunBy(1122);
    EXPECT_EQ("300 KB", Text(0));
    EXPECT_EQ("200 KB", Text(1));
    EXPECT_EQ("100 KB  ( 33 %)", Text(2));
    ASSERT_EQ(1u, service.Seen().size());
    EXPECT_EQ(0, service.Seen()[0].record.byDefragMode);
    // The service's defragmentation fails: no restart.
    RunBy(1006);
    EXPECT_EQ("end explorer;start explorer;", m_steps);
    ASSERT_EQ(2u, service.Seen().size());
    EXPECT_EQ(1, service.Seen()[1].record.byDefragMode);
}
