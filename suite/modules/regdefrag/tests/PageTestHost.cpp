#include "suite/modules/regdefrag/tests/PageTestHost.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ArdentisApp.h"
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace regdefragtests {

// The folder of the test program, with its trailing backslash, so file names can be appended
// directly.
std::wstring Folder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::wstring Text(const wchar_t* key)
{
    wchar_t text[512] = {};
    ::GetPrivateProfileStringW(L"Strings", key, L"", text, 512, (Folder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

std::wstring ControlText(HWND window, int id)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(::GetDlgItem(window, id), text, 1024);
    return text;
}

void ClickControl(HWND window, int id)
{
    HWND control = ::GetDlgItem(window, id);
    EXPECT_TRUE(control && ::IsWindowVisible(control) && ::IsWindowEnabled(control)) << "control " << id;
    RECT rect{};
    ::GetWindowRect(control, &rect);
    windowtests::ClickAtScreen(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

size_t ScannerRequestsOf(int32_t code)
{
    // A log line starts with the code as hex bytes, lowest first: 1002 is 0x3EA and gives
    // "EA030000". A missing log counts as no requests.
    char head[9];
    std::snprintf(head, sizeof head, "%02X%02X%02X%02X", code & 255, (code >> 8) & 255, (code >> 16) & 255,
                  (code >> 24) & 255);
    std::ifstream in((Folder() + L"ScannerStandIn.records.txt").c_str(), std::ios::binary);
    size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.compare(0, 8, head) == 0;
    return count;
}

void WriteScript(const std::string& script)
{
    std::ofstream((Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << script;
}

void PageTest::SetUpTestSuite()
{
    // The application object is shared by all suites in the program, so it is started only once.
    suite::CArdentisDLLApp& app = suite::TheArdentisApp();
    if (app.m_started)
        return;
    ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
    app.m_hInstance = ::GetModuleHandleW(nullptr);
    ASSERT_TRUE(app.InitInstance());
    // The work area the frame would have measured: pages of 804 x 650.
    app.m_frameRect = RECT{0, 0, 1024, 700};
}

void PageTest::SetUp()
{
    ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
    // With the old log deleted and the script emptied, nothing carries over from the previous
    // test.
    WriteScript("");
    ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(0, 0, 900, 720), L"Suite page host"));
    m_view = std::make_unique<suite::CChildView>();
    ASSERT_TRUE(m_view->CreateView(&m_host));
    CRect client;
    m_host.GetClientRect(&client);
    m_view->MoveWindow(&client);
}

// Also runs after a SetUp that stopped halfway, hence the checks. The view goes before the host
// window that contains it.
void PageTest::TearDown()
{
    if (m_view && m_view->m_hWnd) {
        m_view->DestroyWindow();
    }
    m_view.reset();
    if (m_host.m_hWnd)
        m_host.DestroyWindow();
    StopScanner();
}

suite::CModulePage* PageTest::OpenPage(UINT command)
{
    m_view->OnCmdMsg(command, 0, nullptr);
    windowtests::PumpPending();
    return m_view->Page(command);
}

void PageTest::StartScanner(bool withEngine)
{
    std::wstring command = L"\"" + Folder() + L"ScannerStandIn.exe\"" + (withEngine ? L" --engine" : L"");
    m_scanner = std::make_unique<testsupport::RunningProgram>(command.c_str());
    ASSERT_TRUE(m_scanner->Started());
    // A started process may not have its pipe yet; waiting here keeps the first request from being
    // lost.
    ASSERT_TRUE(WaitFor([] { return ::WaitNamedPipeW(suite::kScannerRequestPipe, 50) != FALSE; }));
}

void PageTest::StopScanner()
{
    // Closes the application's end of the link before the scanner process is let go.
    suite::TheArdentisApp().CloseScannerLink();
    m_scanner.reset();
}

void PageTest::Drive(const std::function<void()>& driver)
{
    std::atomic<bool> ended{false};
    std::thread person([&] {
        driver();
        // Reached even when an ASSERT fails in the driver, since that only returns from the
        // driver.
        ended = true;
    });
    windowtests::PumpUntil([&] { return ended.load(); }, 180000);
    person.join();
}

} // namespace regdefragtests
