// The defragmenter page in a view of the test's own, as the frame hosts it:
// its requests go to the stand-in scanner, which serves them with Hivecomb.dll
// against hives the test loads and lists (or, for the waits that never end,
// by a script that answers nothing), and its answers come back through the
// view. A driver thread acts as the person at the screen; the page's steps
// that end the shell and restart Windows are recorded, not run.
#include "suite/modules/regdefrag/tests/PageTestHost.h"
#include "foundation/tests/support/TestHives.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/regdefrag/DefragFigures.h"
#include "suite/modules/regdefrag/RegDefrag.h"
#include "suite/modules/regdefrag/RegDefragIds.h"
#include <gtest/gtest.h>
#include <atomic>
#include <fstream>
#include <mutex>

using namespace regdefragtests;

namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKU = HKEY_USERS;
constexpr size_t KB = 1024;
const wchar_t kQuestionCaption[] = L"Ardentis Yes/No Message";

// What the page asked of the system, in order: "end shell;", "start shell;", "restart;".
class RecordedSteps : public suite::IDefragSystemSteps {
public:
    explicit RecordedSteps(std::shared_ptr<std::string> calls, std::shared_ptr<std::mutex> lock)
        : m_calls(std::move(calls)), m_lock(std::move(lock)) {}
    void EndShell() override { Note("end shell;"); }
    void StartShell() override { Note("start shell;"); }
    bool RestartWindows() override
    {
        Note("restart;");
        return true;
    }

private:
    void Note(const char* call)
    {
        std::lock_guard<std::mutex> hold(*m_lock);
        *m_calls += call;
    }
    std::shared_ptr<std::string> m_calls;
    std::shared_ptr<std::mutex> m_lock;
};

void SetFileKilobytes(LPCWSTR file, size_t kilobytes)
{
    HANDLE handle = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle);
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(kilobytes * KB);
    EXPECT_TRUE(SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) && SetEndOfFile(handle));
    CloseHandle(handle);
}

// The moves a compaction registers for the next start, kept and put back.
class PendingMovesKept {
public:
    PendingMovesKept() { m_had = Read(m_kept); }
    ~PendingMovesKept()
    {
        HKEY key;
        if (RegOpenKeyExW(HKLM, kSessionManager, 0, KEY_SET_VALUE, &key))
            return;
        if (m_had)
            RegSetValueExW(key, kValue, 0, REG_MULTI_SZ, m_kept.data(), DWORD(m_kept.size()));
        else
            RegDeleteValueW(key, kValue);
        RegCloseKey(key);
    }

private:
    static constexpr const wchar_t* kSessionManager = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
    static constexpr const wchar_t* kValue = L"PendingFileRenameOperations";
    static bool Read(std::vector<BYTE>& data)
    {
        DWORD size = 0;
        if (RegGetValueW(HKLM, kSessionManager, kValue, RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size))
            return false;
        data.resize(size);
        return RegGetValueW(HKLM, kSessionManager, kValue, RRF_RT_REG_MULTI_SZ, nullptr, data.data(), &size) == 0;
    }
    bool m_had = false;
    std::vector<BYTE> m_kept;
};

// The page's thread disabling Analyse and Defragment, seen by a hook on that
// thread: an analysis that ends before a look at the screen could find the
// buttons disabled is still seen to have disabled them.
class ButtonsDisabling {
public:
    explicit ButtonsDisabling(HWND page)
    {
        s_page = page;
        s_seen = 0;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Seen, nullptr, ::GetWindowThreadProcessId(page, nullptr));
    }
    ~ButtonsDisabling() { ::UnhookWindowsHookEx(m_hook); }
    bool BothSeen() const { return s_seen == 3; }

private:
    static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message.message == WM_ENABLE && !message.wParam && ::GetParent(message.hwnd) == s_page) {
            const int id = ::GetDlgCtrlID(message.hwnd);
            s_seen |= id == IDC_DEFRAG_ANALYZE ? 1 : id == IDC_DEFRAG_DEFRAG ? 2 : 0;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND s_page = nullptr;
    static inline std::atomic<int> s_seen{0};
    HHOOK m_hook;
};

class DefragPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        m_page = dynamic_cast<suite::CRegDefrag*>(OpenPage(ID_PAGE_DEFRAG));
        ASSERT_NE(nullptr, m_page);
        m_page->SetSystemSteps(std::make_unique<RecordedSteps>(m_calls, m_callsLock));
    }

    std::string Calls()
    {
        std::lock_guard<std::mutex> hold(*m_callsLock);
        return *m_calls;
    }
    HWND Page() const { return m_page->m_hWnd; }
    std::wstring Status() { return ControlText(Page(), IDC_DEFRAG_STATUS); }
    std::wstring Value(int id) { return ControlText(Page(), id); }
    bool ButtonsEnabled()
    {
        return ::IsWindowEnabled(::GetDlgItem(Page(), IDC_DEFRAG_ANALYZE)) &&
               ::IsWindowEnabled(::GetDlgItem(Page(), IDC_DEFRAG_DEFRAG));
    }
    // Waits until the page no longer waits for an answer and its buttons are back.
    bool WaitUntilIdle(DWORD timeoutMs = 60000)
    {
        return WaitFor([&] { return m_page->Outstanding() == 0 && ButtonsEnabled(); }, timeoutMs);
    }
    // Clicks Defragment and answers the question whether to close the programs.
    void DefragmentAnswering(bool closeThem)
    {
        ClickControl(Page(), IDC_DEFRAG_DEFRAG);
        HWND question = windowtests::WaitForDialog(kQuestionCaption, 10000);
        ASSERT_NE(nullptr, question);
        EXPECT_EQ(Text(L"IDS_CLOSEALL_APP_MSG_EN"), ControlText(question, 1014));
        ClickControl(question, closeThem ? IDOK : IDCANCEL);
        WaitFor([&] { return !::IsWindow(question); });
    }

    suite::CRegDefrag* m_page = nullptr;
    std::shared_ptr<std::string> m_calls = std::make_shared<std::string>();
    std::shared_ptr<std::mutex> m_callsLock = std::make_shared<std::mutex>();
};

TEST(DefragFigures, SizesFreedSpaceAndShareIn64Bits)
{
    struct Case {
        uint64_t before, after;
        const wchar_t *shownBefore, *shownAfter, *freed;
        bool notRequired;
    } cases[] = {
        {960, 840, L"960 KB", L"840 KB", L"120 KB  ( 12.50 %)", false},
        {840, 840, L"840 KB", L"840 KB", L"0 KB  ( 0.00 %)", true},
        // A compaction that would grow the hives frees nothing.
        {840, 960, L"960 KB", L"960 KB", L"0 KB  ( 0.00 %)", true},
        {0, 0, L"0 KB", L"0 KB", L"0 KB ", true},
        {5000000000ull, 4000000000ull, L"5000000000 KB", L"4000000000 KB", L"1000000000 KB  ( 20.00 %)", false},
        {0x100000000ull + 10, 10, L"4294967306 KB", L"10 KB", L"4294967296 KB  ( 100.00 %)", false},
    };
    for (const Case& c : cases) {
        const suite::DefragFigures figures = suite::FiguresOf(c.before, c.after);
        EXPECT_EQ(c.shownBefore, figures.before) << c.before << " " << c.after;
        EXPECT_EQ(c.shownAfter, figures.after) << c.before << " " << c.after;
        EXPECT_EQ(c.freed, figures.freed) << c.before << " " << c.after;
        EXPECT_EQ(c.notRequired, figures.notRequired) << c.before << " " << c.after;
    }
}

// Hives of 1000 KB and 800 KB whose compacted copies take 700 KB and 600 KB.
// A stop sent before the analysis does not cut it short.
TEST_F(DefragPage, AnalysisOfTheListedHivesShowsTheirSizes)
{
    TestHives hives;
    CString machine = hives.AddLoaded(HKLM, L"m", 700 * KB);
    CString user = hives.AddLoaded(HKU, L"u", 600 * KB);
    SetFileKilobytes(hives.FileOf(machine), 1000);
    SetFileKilobytes(hives.FileOf(user), 800);
    StartScanner(true);
    suite::DefragmenterRecord stop{};
    stop.code = suite::kStopDefragmenter;
    ASSERT_TRUE(suite::TheArdentisApp().SendToScanner(&stop, sizeof stop));
    ButtonsDisabling disabling(Page());
    Drive([&] {
        ClickControl(Page(), IDC_DEFRAG_ANALYZE);
        EXPECT_TRUE(WaitFor([&] { return disabling.BothSeen(); }));
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(L"1800 KB", Value(IDC_DEFRAG_VALUE_BEFORE));
        EXPECT_EQ(L"1300 KB", Value(IDC_DEFRAG_VALUE_AFTER));
        EXPECT_EQ(L"500 KB  ( 27.78 %)", Value(IDC_DEFRAG_VALUE_FREED));
        EXPECT_EQ(L" " + Text(L"IDS_DEFRAG_ANALYSIS_MSG_EN"), Status()) << "something would be freed";
    });
    EXPECT_EQ("", Calls());
}

// Failures of the library: an analysis of a listed hive file that is gone, a
// compaction of a listed hive that is not loaded (nothing to save a copy of).
TEST_F(DefragPage, FailuresShowTheTextOfTheRequestAndStartTheShellAgain)
{
    TestHives hives;
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveMissing", hivefixture::DevicePath(hives / L"missing.hive"));
    StartScanner(true);
    Drive([&] {
        ClickControl(Page(), IDC_DEFRAG_ANALYZE);
        ASSERT_TRUE(WaitFor([&] { return Status() == L" " + Text(L"IDS_ANALYSIS_FAILED_EN"); }, 60000)) << ToUtf8(Status().c_str());
        EXPECT_TRUE(WaitUntilIdle());
    });
    EXPECT_EQ("", Calls());

    ASSERT_TRUE(hivefixture::MakeHiveFile(hives / L"unloaded.hive", L"unloaded"));
    hives.AddListed(L"\\REGISTRY\\MACHINE\\VtrHiveNotLoaded", hivefixture::DevicePath(hives / L"unloaded.hive"));
    PendingMovesKept moves;
    Drive([&] {
        DefragmentAnswering(true);
        ASSERT_TRUE(WaitFor([&] { return Status() == L" " + Text(L"IDS_DEFRAG_FAILED_EN"); }, 60000)) << ToUtf8(Status().c_str());
        EXPECT_TRUE(WaitUntilIdle());
    });
    EXPECT_EQ("end shell;start shell;", Calls()) << "ended once the scanner took the request, started after the failure";
}

// A confirmed compaction asks whether to restart; Windows restarts only on
// Yes, otherwise the shell comes back. Declining to close the programs sends
// nothing and ends nothing.
TEST_F(DefragPage, ConfirmedCompactionRestartsOnlyWhenTheUserSaysYes)
{
    TestHives hives;
    hives.AddLoaded(HKLM, L"first");
    hives.AddLoaded(HKU, L"second");
    StartScanner(true);
    PendingMovesKept moves;
    Drive([&] {
        DefragmentAnswering(false);
        EXPECT_TRUE(ButtonsEnabled());
        EXPECT_EQ(0, m_page->Outstanding());
    });
    EXPECT_EQ("", Calls());
    EXPECT_EQ(0u, ScannerRequestsOf(suite::kDefragmentHives));

    struct Case {
        bool restart;
        const char* calls;
    } cases[] = {{false, "end shell;start shell;"}, {true, "end shell;restart;"}};
    for (const Case& c : cases) {
        m_calls->clear();
        Drive([&] {
            DefragmentAnswering(true);
            HWND question = windowtests::WaitForDialog(kQuestionCaption, 60000);
            ASSERT_NE(nullptr, question);
            EXPECT_EQ(Text(L"IDS_DEFRAG_RESTART_EN"), ControlText(question, 1014));
            EXPECT_EQ("end shell;", Calls()) << "the shell ends once the scanner took the request";
            ClickControl(question, c.restart ? IDOK : IDCANCEL);
            EXPECT_TRUE(WaitUntilIdle());
        });
        EXPECT_EQ(c.calls, Calls()) << (c.restart ? "yes" : "no");
    }
}

// A scanner that takes the requests and never answers: the page gives up,
// shows the failure text and starts the shell again. An answer that comes
// after the page gave up (here the scanner's success answer to the cancel
// the page sends when it gives up) restarts nothing.
TEST_F(DefragPage, UnansweredRequestsEndInTheFailureTextAndLateAnswersCountForNothing)
{
    StartScanner(false);
    m_page->SetAnswerTimeout(1500);
    Drive([&] {
        ClickControl(Page(), IDC_DEFRAG_ANALYZE);
        ASSERT_TRUE(WaitFor([&] { return Status() == L" " + Text(L"IDS_ANALYSIS_FAILED_EN"); }, 20000));
        EXPECT_TRUE(WaitUntilIdle());
        DefragmentAnswering(true);
        ASSERT_TRUE(WaitFor([&] { return Status() == L" " + Text(L"IDS_DEFRAG_FAILED_EN"); }, 20000));
        EXPECT_TRUE(WaitUntilIdle());
    });
    EXPECT_EQ("end shell;start shell;", Calls());

    StopScanner();
    m_calls->clear();
    WriteScript("1002 defrag 1004 900 800 11 1\n");
    StartScanner(false);
    m_page->SetAnswerTimeout(50);
    const unsigned handledBefore = m_page->RecordsHandled();
    Drive([&] {
        DefragmentAnswering(true);
        // The late answer has reached the page and been handled: what it could
        // have shown would be up now.
        ASSERT_TRUE(WaitFor([&] { return m_page->RecordsHandled() > handledBefore; }, 60000));
        EXPECT_TRUE(WaitUntilIdle());
        EXPECT_EQ(nullptr, ::FindWindowW(L"#32770", kQuestionCaption)) << "no restart question for a late answer";
        EXPECT_EQ(L" " + Text(L"IDS_DEFRAG_FAILED_EN"), Status());
        EXPECT_EQ(L"0 KB", Value(IDC_DEFRAG_VALUE_BEFORE));
    });
    EXPECT_EQ("end shell;start shell;", Calls()) << "ended once the scanner took the request, started when the page gave up";
}

// The frame's close asks the page to stop: a compaction that waits for its
// answer ends at once, the scanner is asked to cancel and the shell comes back.
TEST_F(DefragPage, AStopFromTheFrameEndsTheWaitAndGivesTheShellBack)
{
    StartScanner(false);
    const size_t cancelsBefore = ScannerRequestsOf(suite::kStopDefragmenter);
    Drive([&] {
        DefragmentAnswering(true);
        ASSERT_TRUE(WaitFor([&] { return Calls() == "end shell;"; }, 20000)) << "the scanner took the request";
        m_page->AskToStop();
        EXPECT_TRUE(WaitUntilIdle(20000));
        EXPECT_TRUE(WaitFor([&] { return ScannerRequestsOf(suite::kStopDefragmenter) == cancelsBefore + 1; }));
    });
    EXPECT_EQ("end shell;start shell;", Calls());
}

} // namespace
