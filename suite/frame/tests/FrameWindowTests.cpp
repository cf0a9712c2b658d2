// The library as its host uses it: the test program loads ArdentisDLL.dll,
// calls DoModalADTDailog with a window of its own for each module type and
// serves the messages of its thread, while a driver thread acts as the person
// at the screen (real clicks through SendInput) and looks at the windows. The
// stand-in scanner answers the pages' requests; the stand-in firewall object
// is registered in the test's prefix.
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/SuiteFrameDriving.h"
#include "suite/controls/Outlook2Ctrl.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/FrameIds.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/tests/PipeTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring Folder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// A file that does not exist reads as an empty text, which lets the waits poll a log before it is
// first written. Binary mode keeps the carriage returns; Lines removes them.
std::string ReadText(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drops carriage returns and blank lines, so a closing line break adds no entry to the lists the
// tests compare.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Gives an empty text for a key the language file lacks; PageTitle turns that into the key itself.
std::wstring LanguageText(const wchar_t* key)
{
    wchar_t text[256] = {};
    ::GetPrivateProfileStringW(L"Strings", key, L"", text, 256, (Folder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

// Cuts the text at 4095 characters, so a list of records compared as a whole has to stay below
// that. For a control of this process the text is fetched by a message to its thread, which must
// therefore be serving messages when the driver asks.
std::wstring WindowText(HWND window)
{
    wchar_t text[4096] = {};
    ::GetWindowTextW(window, text, 4096);
    return text;
}

// The record as the stand-in scanner logs it: its 3776 bytes in hex.
std::string HexOfCodeOnly(int32_t code)
{
    // Eight digits and the terminator. The bytes are written lowest first, as they lie in memory:
    // 323 is 0x143 and gives "43010000".
    char head[9];
    std::snprintf(head, sizeof(head), "%02X%02X%02X%02X", code & 255, (code >> 8) & 255, (code >> 16) & 255,
                  (code >> 24) & 255);
    // The rest of the record is expected to be zero, two digits to a byte, so a comparison with
    // this also proves that nothing but the code was filled in.
    return head + std::string((suite::kRequestRecordSize - 4) * 2, '0');
}

// Puts the first two bytes back in order, so "43010000" is read as 0143 in hex and gives "323".
// The upper two bytes are not looked at, which is enough for codes up to 65535.
std::string CodeOfLine(const std::string& line)
{
    const int code = std::stoi(line.substr(2, 2) + line.substr(0, 2), nullptr, 16);
    return std::to_string(code);
}

// In screen coordinates, as the click helpers take them. A null window leaves the rectangle at
// zero and gives the screen's corner, so a caller should know that its window exists.
POINT CenterOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

using windowtests::WaitFor;

// Found by its title alone, so one frame at a time must be open; null when there is none.
HWND FrameWindow() { return ::FindWindowW(nullptr, L"Ardentis"); }

// The window text of the kit's skinned yes/no box, which asks the close question.
const wchar_t kCloseQuestion[] = L"Ardentis Yes/No Message";

using suitetests::VisiblePage;

HWND OpenByTheBar(HWND frame, int index, const std::wstring& title)
{
    return suitetests::OpenByTheBar(frame, index, title, IDC_PAGE_TITLE);
}

// The page's title and its list of records lie inside the view.
bool FitsTheView(HWND frame, HWND page)
{
    RECT view{};
    ::GetWindowRect(::GetDlgItem(frame, 0xE900), &view);
    // Both rectangles are in screen coordinates and compare directly. The right and lower edges
    // are the ones checked, as the controls grow in those directions with the page. A control that
    // is missing is passed over.
    for (const int id : {IDC_PAGE_TITLE, IDC_PAGE_RECORDS}) {
        RECT control{};
        if (HWND shown = ::GetDlgItem(page, id); shown && ::GetWindowRect(shown, &control) &&
                                                 (control.right > view.right || control.bottom > view.bottom))
            return false;
    }
    return true;
}

// The title a stand-in page shows: its language text, or its key when the language file lacks it.
std::wstring PageTitle(const wchar_t* key)
{
    const std::wstring text = LanguageText(key);
    return text.empty() ? key : text;
}

// The module frame of one test: the library loaded, the scanner started.
class FrameSession : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
        ASSERT_TRUE(suitetests::RegisterStandInFirewall(Folder()));
    }

    // The files of an earlier test are deleted before the host is created, so whatever they hold
    // afterwards was written in this test. The scanner is not started here, because each test
    // gives it a script of its own.
    void SetUp() override
    {
        ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
        ::DeleteFileW((Folder() + L"SievelineFirewall.calls.txt").c_str());
        ::DeleteFileW((Folder() + L"Log\\Log.txt").c_str());
        m_host = std::make_unique<suiteframe::CArdentisHost>();
        ASSERT_TRUE(m_host->Ready());
    }

    // The host goes first, while the scanner object still exists; the scanner is released
    // afterwards with the fixture's members.
    void TearDown() override
    {
        m_host.reset();
    }

    void StartScanner(const char* script)
    {
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the program starts.
        std::ofstream((Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << script;
        m_scanner = std::make_unique<testsupport::RunningProgram>((L"\"" + Folder() + L"ScannerStandIn.exe\"").c_str());
        ASSERT_TRUE(m_scanner->Started());
        // Without this wait a page's first request could be sent before there is a pipe to take
        // it.
        ASSERT_TRUE(suiteframe::WaitForScannerPipe()) << "the stand-in's request pipe";
    }

    // Opens the frame of type and runs driver on a thread of its own while this
    // thread serves the messages, until the driver ends.
    void OpenAndDrive(int type, const std::function<void()>& driver)
    {
        LARGE_INTEGER frequency, start, end;
        ::QueryPerformanceFrequency(&frequency);
        ::QueryPerformanceCounter(&start);
        // Opened on this thread because a window's messages go to the thread that created it, and
        // this is the thread that serves them below.
        const int result = m_host->Open(type);
        ::QueryPerformanceCounter(&end);
        EXPECT_EQ(1, result);
        // The export returns with the frame shown and its caption painted: the
        // band shows the resource library's left caption picture.
        HWND frame = ::FindWindowW(nullptr, L"Ardentis");
        // Loaded as data: the pictures can be read without running any code of the library.
        HMODULE resources = ::LoadLibraryExW((Folder() + L"KelTQResourceDll.dll").c_str(), nullptr,
                                             LOAD_LIBRARY_AS_DATAFILE);
        HBITMAP left = static_cast<HBITMAP>(::LoadImageW(resources, MAKEINTRESOURCEW(539), IMAGE_BITMAP, 0, 0, 0));
        BITMAP size{};
        ::GetObjectW(left, sizeof(size), &size);
        // The middle of the picture is compared with the same point of the window, which works
        // because the picture is drawn from the window's top left corner.
        const POINT middle{size.bmWidth / 2, size.bmHeight / 2};
        HDC memory = ::CreateCompatibleDC(nullptr);
        // The bitmap that was selected before is kept and put back, because a bitmap still
        // selected into a device context cannot be deleted.
        HGDIOBJ old = ::SelectObject(memory, left);
        const COLORREF expected = ::GetPixel(memory, middle.x, middle.y);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(left);
        ::FreeLibrary(resources);
        // The window's own device context covers the caption and borders too, with its origin at
        // the window's corner; the client one would not reach the band.
        HDC dc = frame ? ::GetWindowDC(frame) : nullptr;
        const COLORREF band = dc ? ::GetPixel(dc, middle.x, middle.y) : CLR_INVALID;
        if (dc)
            ::ReleaseDC(frame, dc);
        // Checked first, so that two failed readings, both CLR_INVALID, do not pass as equal
        // colours.
        EXPECT_NE(CLR_INVALID, expected);
        EXPECT_EQ(expected, band) << std::hex << band;
        std::printf("figure: type %d, first painted frame %.1f ms after the call\n", type,
                    (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
        // The export has returned but the frame is still modal to its owner, which stays disabled
        // until the frame ends.
        EXPECT_FALSE(m_host->Parent().IsWindowEnabled());
        std::atomic<bool> ended{false};
        // The driver waits for windows to react, so it cannot run on the thread that makes them
        // react. Its end is flagged as its last step, and the join keeps the captured variables
        // alive until it is through.
        std::thread person([&] {
            driver();
            ended = true;
        });
        // The limit is two minutes for the whole driver, including the waits inside it.
        windowtests::PumpUntil([&] { return ended.load(); }, 120000);
        person.join();
    }

    // Clicks the close glyph, answers Yes in the skinned box, and waits for the frame to end.
    void CloseByTheButton(HWND frame)
    {
        // The glyph is found by its distance from the window's top right corner: with right 900
        // and top 100 the click goes to 886, 113. The position holds for a frame that is not
        // maximised, hence the check before the click.
        RECT window{};
        ::GetWindowRect(frame, &window);
        EXPECT_FALSE(::IsZoomed(frame));
        windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
        HWND box = windowtests::WaitForDialog(kCloseQuestion, 10000);
        Check(box != nullptr, "the close question, frame at " + std::to_string(window.left) + "," +
                                  std::to_string(window.top) + "," + std::to_string(window.right) + " visible " +
                                  std::to_string(::IsWindowVisible(frame)));
        // The remaining steps all need the box, and the missing one has been noted already.
        if (!box)
            return;
        Check(::IsWindowVisible(frame) && !::IsZoomed(frame), "the press changed nothing else");
        Check(WindowText(::GetDlgItem(box, 1014)) == L"Do you want to Close?", "the question's text");
        // The box's Yes button carries IDOK; its No button, used in another test, carries
        // IDCANCEL.
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        Check(WaitFor([&] { return !::IsWindow(frame); }), "the frame ends");
        Check(WaitFor([&] { return m_host->Parent().IsWindowEnabled() != FALSE; }), "the parent is enabled again");
        // Asked once: no second question came.
        Check(windowtests::WaitForDialog(kCloseQuestion, 500) == nullptr, "asked once");
    }

    // Presses the page's Start button and returns its records once one holds until.
    std::wstring StartPage(HWND page, const wchar_t* until)
    {
        // A real click, so the page must be the visible one. The result of the wait is not used:
        // after a timeout the text is returned as it stands, and the caller's comparison shows
        // what was missing. The text to wait for should come from the last record expected.
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_PAGE_START)));
        WaitFor([&] { return WindowText(::GetDlgItem(page, IDC_PAGE_RECORDS)).find(until) != std::wstring::npos; });
        return WindowText(::GetDlgItem(page, IDC_PAGE_RECORDS));
    }

    // Collects failures instead of raising them on the driver's thread; the test reports them once
    // OpenAndDrive has returned. The list needs no lock, since the test's own thread leaves it
    // alone while the driver runs.
    void Check(bool ok, const std::string& what)
    {
        if (!ok)
            m_failures.push_back(what);
    }

    std::vector<std::string> ScannerRecords() { return Lines(ReadText(Folder() + L"ScannerStandIn.records.txt")); }

    // The codes of the records the stand-in scanner took, in order.
    std::vector<std::string> ScannerCodes()
    {
        std::vector<std::string> codes;
        for (const std::string& line : ScannerRecords())
            codes.push_back(CodeOfLine(line));
        return codes;
    }

    std::unique_ptr<suiteframe::CArdentisHost> m_host;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
    std::vector<std::string> m_failures;
};

// What one module type is expected to show and to send. The close records are compared as a
// complete list in order, so an additional record fails the test as a missing one does.
struct ModuleCase {
    int type;
    std::vector<const wchar_t*> pageKeys;   // the bar's pages, the first opened by itself; none: no page
    std::vector<std::string> closeRecords;
};

// Goes through the seven module types with a fresh scanner for each. The registry module differs
// at the close: it asks for the scan to stop before it sends the exit request, while the others
// send the exit alone.
TEST_F(FrameSession, EachModuleTypeOpensCentredWithItsFirstPageAndClosesByTheHandshake)
{
    const ModuleCase cases[] = {
        {0,
         {L"IDS_TAB_CHL_REG_SCAN", L"IDS_TAB_CHL_REG_RECOVER", L"IDS_TAB_CHL_REG_IGNORLIST", L"IDS_TAB_CHL_REG_DEFRAG"},
         {HexOfCodeOnly(suite::kStopRegistryScan), HexOfCodeOnly(suite::kExitRequest)}},
        {1, {L"IDS_TAB_CHL_TRACK_CLEANER", L"IDS_TAB_CHL_SECURE_DELETE"}, {HexOfCodeOnly(suite::kExitRequest)}},
        {2, {L"IDS_TAB_CHL_RAM_OPTIM", L"IDS_TAB_CHL_INTERNET_OPTIM"}, {HexOfCodeOnly(suite::kExitRequest)}},
        {3, {L"IDS_TAB_PAR_VIRTUAL_KEYBOARD"}, {HexOfCodeOnly(suite::kExitRequest)}},
        {4, {L"IDS_TAB_CHL_SCHEDULAR"}, {HexOfCodeOnly(suite::kExitRequest)}},
        {5, {L"IDS_IF_TCPIP_LIST_Col1"}, {HexOfCodeOnly(suite::kExitRequest)}},
        {6, {}, {HexOfCodeOnly(suite::kExitRequest)}},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The cases share one fixture, so the failures and the scanner's file are cleared before
        // each; otherwise one case would report those of the case before.
        m_failures.clear();
        ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
        StartScanner("");
        OpenAndDrive(c.type, [&] {
            HWND frame = FrameWindow();
            Check(frame && ::IsWindowVisible(frame), "the frame is shown");
            if (!frame)
                return;
            Check(WindowText(frame) == L"Ardentis", "its title");
            RECT window{}, client{};
            ::GetWindowRect(frame, &window);
            ::GetClientRect(frame, &client);
            // The client area's corner in screen coordinates. A window at 100, 50 must have it at
            // 106, 77, which gives the insets of 6 and 27.
            POINT origin{0, 0};
            ::ClientToScreen(frame, &origin);
            Check(origin.x - window.left == 6 && origin.y - window.top == 27, "the top and left insets");
            Check(window.right - (origin.x + client.right) == 6 && window.bottom - (origin.y + client.bottom) == 8,
                  "the right and bottom insets");
            const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
            // On an 800 by 600 screen the frame sits 15 higher than the centre: its middle belongs
            // at 285, and adding the lift brings it to 300. The tolerance of 1 absorbs the halves
            // lost in the integer divisions.
            const int lift = screenWidth == 800 && screenHeight == 600 ? 15 : 0;
            Check(std::abs((window.left + window.right) / 2 - screenWidth / 2) <= 1 &&
                      std::abs((window.top + window.bottom) / 2 + lift - screenHeight / 2) <= 1,
                  "centred on the screen");
            // Ownership, not parenthood: the frame is a top-level window that stays above the
            // host's window.
            Check(::GetWindow(frame, GW_OWNER) == m_host->Parent().m_hWnd, "owned by the host's window");
            // The navigation bar down the left side, the view beside it.
            HWND bar = ::GetDlgItem(frame, 100), view = ::GetDlgItem(frame, 0xE900);
            RECT barRect{}, viewRect{};
            ::GetWindowRect(bar, &barRect);
            ::GetWindowRect(view, &viewRect);
            // The bar starts at the client's left edge and takes its full height, the view begins
            // exactly where the bar ends, and it reaches the client's right edge, so the two leave
            // no gap across the width.
            Check(bar && ::IsWindowVisible(bar) && barRect.left == origin.x && barRect.right > barRect.left &&
                      barRect.bottom - barRect.top == client.bottom && viewRect.left == barRect.right &&
                      viewRect.right == origin.x + client.right,
                  "the navigation bar and the view");
            if (!c.pageKeys.empty()) {
                // The first page may come after the frame is already shown, so it is waited for
                // and not expected at once.
                Check(WaitFor([&] { return VisiblePage(frame) != nullptr; }), "the first page opens");
                HWND page = VisiblePage(frame);
                const std::wstring title = page ? WindowText(::GetDlgItem(page, IDC_PAGE_TITLE)) : L"";
                Check(title == PageTitle(c.pageKeys[0]),
                      "the first page's texts: " + std::string(title.begin(), title.end()));
                // Each of the bar's items opens its page, the first one again last.
                for (size_t i = 1; i <= c.pageKeys.size(); ++i) {
                    // With four pages the order is 1, 2, 3, 0, which shows that the first page can
                    // be opened again after the others. With a single page the one step gives
                    // index 0.
                    const size_t index = i % c.pageKeys.size();
                    HWND opened = OpenByTheBar(frame, static_cast<int>(index), PageTitle(c.pageKeys[index]));
                    Check(opened != nullptr, "the bar opens page " + std::to_string(index));
                    // A page that did not open has been noted by the line above and is not counted
                    // a second time.
                    Check(!opened || FitsTheView(frame, opened), "page " + std::to_string(index) + " fits the view");
                }
            } else {
                // A page would open at the bar's first paint: once the bar
                // has painted and the frame served what came after, none did.
                Check(WaitFor([&] { return ::IsWindowVisible(bar) && !::GetUpdateRect(bar, nullptr, FALSE); }, 60000) &&
                          windowtests::WaitUntilServed(frame),
                      "the navigation bar painted");
                Check(VisiblePage(frame) == nullptr, "no page");
            }
            CloseByTheButton(frame);
        });
        for (const std::string& failure : m_failures)
            ADD_FAILURE() << failure << "\n" << ReadText(Folder() + L"Log\\Log.txt");
        // The exit request must end the scanner by itself with code 0. Waiting for that before the
        // records are read also means that its file is complete.
        EXPECT_EQ(0u, m_scanner->WaitForExit(5000));
        EXPECT_EQ(c.closeRecords, ScannerRecords());
    }
}

// Uses two frames, one after the other: the registry module for the scan, ignore list and
// defragmenter pages, then the optimiser module for the internet page.
TEST_F(FrameSession, ScannerRecordsReachTheirPagesOnTheUiThreadAndForgedOnesDoNothing)
{
    // The number that opens a line is the request that sets it off, and the next number after the
    // record kind is the code sent back. The 1004 that follows 900 is a defragment result nobody
    // asked for, and 699 is a code that has no page.
    StartScanner(
        "900 rc 902 3 1 0 1 0 HKEY_CURRENT_USER\\Software\\VeltrixTests\\frame|v|d|Registry\n"
        "900 rc 902 -1 0 5 0 0 |||\n"
        "900 net 699 0 0\n"
        "900 defrag 1004 100 80 20 1\n"
        "900 rc 906 -1 0 0 0 0 |||\n"
        "2001 rc 2001 0 1 0 0 0 Ignored\\Key|v|d|Registry\n"
        "2001 rc 2003 -1 0 0 0 0 |||\n");
    std::wstring registryText, ignoreText, defragText, internetText;
    std::string log;
    OpenAndDrive(0, [&] {
        HWND frame = FrameWindow();
        Check(frame != nullptr, "the frame is shown");
        if (!frame)
            return;
        // The registry module's bar: scan, recover, ignore list, defragmenter.
        auto open = [&](int index, const wchar_t* key) {
            HWND page = OpenByTheBar(frame, index, PageTitle(key));
            Check(page != nullptr, "the bar opens page " + std::to_string(index));
            return page;
        };
        // Opened in this order so that the registry page is the visible one at the end and can be
        // clicked next. The handles stay in use while other pages are shown, but a page has to be
        // brought back through the bar before its Start button can be clicked.
        HWND defrag = open(3, L"IDS_TAB_CHL_REG_DEFRAG");
        HWND ignore = open(2, L"IDS_TAB_CHL_REG_IGNORLIST");
        HWND registry = open(0, L"IDS_TAB_CHL_REG_SCAN");
        if (!defrag || !ignore || !registry)
            return;
        registryText = StartPage(registry, L"906");
        open(2, L"IDS_TAB_CHL_REG_IGNORLIST");
        ignoreText = StartPage(ignore, L"2003");
        // The analysis stays outstanding: the stand-in does not answer 1000.
        open(3, L"IDS_TAB_CHL_REG_DEFRAG");
        // Returns as soon as the request is noted. With an analysis outstanding, a forged result
        // for it arrives at a moment when a genuine one would be welcome, so the sender has to
        // decide.
        StartPage(defrag, L"sent 1000");
        // Records from another process than the scanner: a forged analysis
        // result, reboot and exit, and a forged end of the registry scan.
        HANDLE pipe = ::CreateFileW(suite::kScannerEventPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    0, nullptr);
        Check(pipe != INVALID_HANDLE_VALUE, "the event pipe opens");
        // The end of the scan is sent last, and the wait below looks for it in the log as the sign
        // that the records before it were read.
        for (int32_t code : {suite::kAnalyzeResult, suite::kDefragmentResult, suite::kExitRequest,
                             suite::kRegistryScanFinished}) {
            // Each record has the full size of a library event, so it cannot be turned away for
            // its length.
            std::vector<BYTE> forged(suite::kLibraryEventRecordSize, 0);
            suite::DefragmenterRecord record{};
            record.code = code;
            record.sizeBeforeKb = 9;
            // With a result set, the defragmenter page would note the record as a success if it
            // got through, and defragText would show it.
            record.result = 1;
            std::memcpy(forged.data(), &record, sizeof(record));
            DWORD written = 0;
            ::WriteFile(pipe, forged.data(), static_cast<DWORD>(forged.size()), &written, nullptr);
        }
        ::CloseHandle(pipe);
        WaitFor([&] {
            return ReadText(Folder() + L"Log\\Log.txt").find("dropped: 906") != std::string::npos;
        });
        log = ReadText(Folder() + L"Log\\Log.txt");
        // Read after the forged records were dealt with, so a line added by one of them would be
        // in it.
        defragText = WindowText(::GetDlgItem(defrag, IDC_PAGE_RECORDS));
        Check(::IsWindow(frame) != FALSE, "the forged exit left the frame open");
        CloseByTheButton(frame);
    });
    for (const std::string& failure : m_failures)
        ADD_FAILURE() << failure;
    // The lists are compared as a whole, so a lost, doubled or reordered record fails here, and so
    // does one handled on another thread, because its line would end differently.
    EXPECT_EQ(L"sent 900 (UI thread)\r\n"
              L"902 found 3 HKEY_CURRENT_USER\\Software\\VeltrixTests\\frame (UI thread)\r\n"
              L"902 progress 5 (UI thread)\r\n"
              L"906 finished (UI thread)\r\n",
              registryText);
    EXPECT_EQ(L"sent 2001 (UI thread)\r\n2001 ignored Ignored\\Key (UI thread)\r\n2003 complete (UI thread)\r\n",
              ignoreText);
    // The genuine scanner's unasked reboot and the forged records did nothing.
    EXPECT_EQ(L"sent 1000 (UI thread)\r\n", defragText);
    for (const char* dropped : {"dropped: 1004", "dropped: 1003", "dropped: 906"})
        EXPECT_NE(std::string::npos, log.find(dropped)) << dropped << "\n" << log;
    EXPECT_EQ(std::string::npos, log.find("dropped: 323")) << log;  // below 700: no page takes it
    // Three requests came from the Start buttons; 901 and 323 are the stop and the exit sent when
    // the frame closes.
    EXPECT_EQ((std::vector<std::string>{"900", "2001", "1000", "901", "323"}), ScannerCodes());

    // The internet page, in the optimiser module's frame.
    m_failures.clear();
    // The first scanner is let go before its records file is deleted and a second one is started
    // on the same pipe.
    m_scanner.reset();
    ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
    // Request 700 is answered by 702 with a result of 1, which the page words as "702 done".
    StartScanner("700 net 702 1023 1\n");
    OpenAndDrive(2, [&] {
        HWND frame = FrameWindow();
        Check(frame != nullptr, "the frame is shown");
        if (!frame)
            return;
        HWND internet = OpenByTheBar(frame, 1, PageTitle(L"IDS_TAB_CHL_INTERNET_OPTIM"));
        Check(internet != nullptr, "the bar opens the internet page");
        if (internet)
            internetText = StartPage(internet, L"702");
        CloseByTheButton(frame);
    });
    for (const std::string& failure : m_failures)
        ADD_FAILURE() << failure;
    EXPECT_EQ(L"sent 700 (UI thread)\r\n702 done (UI thread)\r\n", internetText);
    // The close adds the exit request and no 901, as this module has no registry scan to stop.
    EXPECT_EQ((std::vector<std::string>{"700", "323"}), ScannerCodes());
}

TEST_F(FrameSession, TheButtonsAndACaptionDoubleClickToggleMaximiseAndTheFirewallSinkIsUnadvisedFirst)
{
    StartScanner("");
    OpenAndDrive(1, [&] {
        HWND frame = FrameWindow();
        Check(frame != nullptr, "the frame is shown");
        if (!frame)
            return;
        RECT window{};
        ::GetWindowRect(frame, &window);
        // The maximise glyph, left of the close glyph.
        windowtests::ClickAtScreen(POINT{window.right - 30, window.top + 13});
        Check(WaitFor([&] { return ::IsZoomed(frame) != FALSE; }), "the maximise button maximises");
        // The frame then lays itself over the work area: its caption on the screen.
        Check(WaitFor([&] {
                  ::GetWindowRect(frame, &window);
                  return window.left >= 0 && window.top >= 0;
              }),
              "the maximised frame lies on the screen");
        ::GetWindowRect(frame, &window);
        windowtests::ClickAtScreen(POINT{window.right - 30, window.top + 13});
        Check(WaitFor([&] { return !::IsZoomed(frame); }), "and restores, maximised at " +
              std::to_string(window.left) + "," + std::to_string(window.top) + "," + std::to_string(window.right) +
              "," + std::to_string(window.bottom));
        // The frame is no longer maximised before it has its restored place:
        // the band is looked for once its thread is done with the click.
        Check(windowtests::RunOnWindowThread(frame, [] {}) != FALSE, "the frame's thread answers");
        ::GetWindowRect(frame, &window);
        const POINT band{(window.left + window.right) / 2, window.top + 12};
        windowtests::DoubleClickAtScreen(band);
        Check(WaitFor([&] { return ::IsZoomed(frame) != FALSE; }), "a double click on the band maximises");
        // Shows that the double click was not taken for a press of the close glyph, which would
        // have brought up the question.
        Check(::FindWindowW(L"#32770", kCloseQuestion) == nullptr, "and asks nothing");
        windowtests::DoubleClickAtScreen(band);
        Check(WaitFor([&] { return !::IsZoomed(frame); }), "a second one restores");
        // Escape and Enter in the page are swallowed: the page stays.
        WaitFor([&] { return VisiblePage(frame) != nullptr; });
        HWND page = VisiblePage(frame);
        ::SetForegroundWindow(frame);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_PAGE_TITLE)));
        // Set up before any key is sent, so the message cannot slip by. It watches for the release
        // of Enter, which is the last input of the loop and which the key filter lets through.
        windowtests::TakenMessageWatch lastKey(frame, WM_KEYUP, VK_RETURN);
        for (WORD key : {VK_ESCAPE, VK_RETURN}) {
            // Press and release go out in one call, so no other input can fall between them.
            INPUT press[2] = {};
            press[0].type = press[1].type = INPUT_KEYBOARD;
            press[0].ki.wVk = press[1].ki.wVk = key;
            press[1].ki.dwFlags = KEYEVENTF_KEYUP;
            ::SendInput(2, press, sizeof(INPUT));
        }
        Check(lastKey.Wait(), "the keys reach the frame's thread");
        Check(::IsWindowVisible(page) != FALSE, "Enter and Escape left the page open");
        // The close question answered No leaves the frame as it was.
        ::GetWindowRect(frame, &window);
        windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
        HWND question = windowtests::WaitForDialog(kCloseQuestion, 10000);
        Check(question != nullptr, "the close question");
        if (question)
            windowtests::ClickAtScreen(CenterOf(::GetDlgItem(question, IDCANCEL)));
        // The box has to be gone before the frame is looked at, because until then its answer may
        // still be under way.
        Check(WaitFor([&] { return !::IsWindow(question); }), "No ends the question");
        // The frame's thread, back at its messages, is done with the answer.
        Check(windowtests::RunOnWindowThread(frame, [] {}) != FALSE, "the frame's thread answers");
        Check(::IsWindowVisible(frame) && ::IsWindowVisible(page), "No leaves the frame open");
        CloseByTheButton(frame);
    });
    for (const std::string& failure : m_failures)
        ADD_FAILURE() << failure;
    const std::vector<std::string> calls = Lines(ReadText(Folder() + L"SievelineFirewall.calls.txt"));
    // Guards the fixed positions read below, from the front and from the end, against a list that
    // is too short.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ("create", calls[0]);
    EXPECT_EQ("advise 1", calls[1]);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(0u, calls[2].rfind("host C:\\tests\\", 0)) << calls[2];
    EXPECT_EQ("raise 1 00000000", calls[3]);
    // The sink is disconnected before the object is released, and the last release leaves a count
    // of 0, so the frame keeps no reference to the firewall object.
    EXPECT_EQ("unadvise 1", calls[calls.size() - 2]);
    EXPECT_EQ("release 0", calls.back());
}

// The library runs inside the test program, so the count takes in the test's own threads as well;
// the figures mean something only as a difference from an earlier count.
size_t HostThreads() { return pipetest::ThreadsOf(::GetCurrentProcessId()); }

// Checks two things under load: the genuine records all arrive in order, and the number of threads
// stays bounded however many clients connect.
TEST_F(FrameSession, DuringAFloodOnTheEventPipeEveryRecordOfTheScannerReachesItsPage)
{
    // Forty lines of at most 73 characters, with the first and last line, make just under 3000,
    // which WindowText can return uncut. A much larger number would need a larger buffer there.
    constexpr int kFound = 40;
    std::string lines;
    // The keys are numbered so that a record lost, doubled or out of place can be told from the
    // text.
    for (int i = 0; i < kFound; ++i)
        lines += "900 rc 902 3 1 0 1 0 HKEY_CURRENT_USER\\Software\\VeltrixTests\\flood" + std::to_string(i) +
                 "|v|d|Registry\n";
    lines += "900 rc 906 -1 0 0 0 0 |||\n";
    StartScanner(lines.c_str());
    std::wstring registryText;
    size_t before = 0, most = 0;
    std::vector<std::unique_ptr<testsupport::RunningProgram>> flood;
    // Twice the server's wait for a first record, so the silent clients are still there when that
    // wait runs out.
    const DWORD floodMs = suite::CKelCommunicatorServer::kFirstRecordTimeoutMs * 2;
    const std::wstring pipe = suite::kScannerEventPipe;
    OpenAndDrive(0, [&] {
        HWND frame = FrameWindow();
        Check(frame != nullptr, "the frame is shown");
        if (!frame)
            return;
        HWND registry = OpenByTheBar(frame, 0, LanguageText(L"IDS_TAB_CHL_REG_SCAN"));
        Check(registry != nullptr, "the registry scan page");
        if (!registry)
            return;
        // Counted once the frame and its page are open, so their threads belong to the starting
        // figure and not to the flood.
        before = HostThreads();
        // Processes that connect and never write, and others that write
        // records of the right size and of another size without a pause.
        for (int process = 0; process < 4; ++process)
            flood.push_back(std::make_unique<testsupport::RunningProgram>(
                pipetest::Probe(L"silent " + pipe + L" 40 " + std::to_wstring(floodMs))));
        for (int process = 0; process < 2; ++process) {
            flood.push_back(std::make_unique<testsupport::RunningProgram>(pipetest::Probe(
                L"sized " + pipe + L" " + std::to_wstring(suite::kLibraryEventRecordSize) + L" 3000")));
            flood.push_back(std::make_unique<testsupport::RunningProgram>(pipetest::Probe(
                L"load " + pipe + L" 5 3000")));
        }
        // The flood is on once the host serves some of it (refusals are
        // logged at a bounded rate, so the log may not tell).
        Check(WaitFor([&] { return (most = std::max(most, HostThreads())) > before + 4; }, 30000),
              "the flood reached the host");
        // Started only now, so the scan's records have to compete with the flood.
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(registry, IDC_PAGE_START)));
        Check(WaitFor([&] {
                  most = std::max(most, HostThreads());
                  return WindowText(::GetDlgItem(registry, IDC_PAGE_RECORDS)).find(L"906") != std::wstring::npos;
              }, 90000),
              "the scan's end reached the page");
        registryText = WindowText(::GetDlgItem(registry, IDC_PAGE_RECORDS));
        // Waits for the flood to end by itself, so the highest count covers its whole length and
        // the frame is closed in quiet.
        for (auto& process : flood)
            process->WaitForExit(floodMs + 30000);
        most = std::max(most, HostThreads());
        Check(::IsWindow(frame) != FALSE, "the frame stayed open");
        CloseByTheButton(frame);
    });
    for (const std::string& failure : m_failures)
        ADD_FAILURE() << failure;
    // Built from the same numbers as the script, with the page's own line for the request first
    // and the end of the scan last.
    std::wstring expected = L"sent 900 (UI thread)\r\n";
    for (int i = 0; i < kFound; ++i)
        expected += L"902 found 3 HKEY_CURRENT_USER\\Software\\VeltrixTests\\flood" + std::to_wstring(i) +
                    L" (UI thread)\r\n";
    expected += L"906 finished (UI thread)\r\n";
    EXPECT_EQ(expected, registryText) << "every record of the scanner and none of the flood's";
    std::printf("figure: host threads %zu before the flood, %zu at most during it\n", before, most);
    // Allows two threads for each client the server admits, and two more. With a limit of 8
    // clients that would be 18 above the starting figure; a server that gave every connection a
    // thread without limit would exceed it.
    EXPECT_LE(most, before + 2 * suite::CKelCommunicatorServer::kMaxClients + 2)
        << "threads of the host at most, " << before << " before the flood";
}

} // namespace
