// The sink of the cleaning servers' events, fed by our stand-in of the main
// cleaning server (an in-process server registered in the test's prefix):
// log lines it raises as OnLog events become rows of a real styled list on
// this (the UI) thread; its OnFinish shows the "Done!" box, closed by a click
// or a key at the screen.
#include "suite/controls/tests/ResourceLibrary.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/EventHandler.h"
#include "testsupport/ComTestObjects.h"
#include "testsupport/TestSupport.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using suite::CEventHandler;
using Look = suite::CleaningLogRow::Look;
using testsupport::ProgramFolder;
using testsupport::ReadFileText;

const CLSID kStandInClass = {0x5B0E8C41, 0x7D2A, 0x4E6B, {0x9F, 0x13, 0x2C, 0x4A, 0x6D, 0x8E, 0x0B, 0x17}};
// The stand-in's own methods of the main interface (before the log line at 9).
constexpr int kQueueLineMethod = 7;
// These numbers are zero-based slots of the object's function table, where IUnknown's three
// methods take 0 to 2.
constexpr int kPlayMethod = 8;

// Rows() wants these exact colours together with the style number before it calls a row a header
// or a detail, and the painting test compares them with screen pixels.
const COLORREF kHeaderBackground = RGB(211, 223, 249), kHeaderText = RGB(62, 92, 188);
const COLORREF kDetailBackground = RGB(255, 246, 221), kDetailText = RGB(75, 75, 75);

// File names are appended to this directly, so the path has to end in a backslash.
std::wstring Folder() { return std::wstring(ProgramFolder().GetString()); }
std::string Calls() { return ReadFileText((Folder() + L"CleaningServerStandIn.calls.txt").c_str()); }
std::string MainLog() { return ReadFileText((Folder() + L"Log\\Log.txt").c_str()); }

// Calls the method through the object's function table: the first pointer in the object leads to
// the table, the slot picks the function, and the object itself goes in as the explicit first
// argument. The string stays the caller's and is freed after the call.
void QueueLine(IUnknown* server, const std::wstring& line)
{
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, BSTR);
    // The length is passed explicitly, so an empty line still becomes a real BSTR of length zero
    // and not a null pointer.
    BSTR text = ::SysAllocStringLen(line.data(), static_cast<UINT>(line.size()));
    reinterpret_cast<Method>((*reinterpret_cast<void***>(server))[kQueueLineMethod])(server, text);
    ::SysFreeString(text);
}

// Raises OnLog for each queued line, then OnFinish when finish; events arrive here.
void Play(IUnknown* server, bool finish)
{
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, LONG);
    reinterpret_cast<Method>((*reinterpret_cast<void***>(server))[kPlayMethod])(server, finish ? 1 : 0);
}

// For failure messages only: a character outside ASCII becomes a question mark, so never compare
// its results.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

struct Row {
    std::wstring text, kind;
    Look look;
};

// SendInput names no window; the key goes to whatever has the keyboard focus, so the box must be
// in front by then. The press and the release are sent as one batch.
void PressKey(WORD key)
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = key;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

// Each test gets a fresh apartment, host window, styled list and server object; the sink is made
// later by Connect, because some tests need it without a log source or with another server.
// Registration of the server is done once for the suite.
class CleaningSink : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
        // The module is not freed again, so it stays loaded while the tests create objects from
        // it.
        HMODULE server = ::LoadLibraryW((Folder() + L"CleaningServerStandIn.dll").c_str());
        ASSERT_NE(nullptr, server);
        auto registerServer = reinterpret_cast<HRESULT(__stdcall*)()>(
            reinterpret_cast<void*>(::GetProcAddress(server, "DllRegisterServer")));
        ASSERT_EQ(S_OK, registerServer());
    }

    void SetUp() override
    {
        // SUCCEEDED also accepts S_FALSE, the answer when the thread is already initialised; that
        // too has to be balanced by the CoUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ::DeleteFileW((Folder() + L"CleaningServerStandIn.calls.txt").c_str());
        ::DeleteFileW((Folder() + L"Log\\Log.txt").c_str());
        ASSERT_NE(nullptr, suitetests::ResourceLibrary());
        suite::UiContext().resourceLibrary = suitetests::ResourceLibrary();
        suite::UiContext().SetDefaultColours();

        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(40, 40, 560, 400), L"Privacy Guard results"));
        CRect client;
        m_host.GetClientRect(&client);
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOSORTHEADER, client, &m_host, 1001));
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        // The two columns together are 20 pixels narrower than the client area: 110 are taken off
        // the first and 90 go to the second.
        const int widths[] = {client.Width() - 110, 90};
        const wchar_t* titles[] = {L"Result", L"Kind"};
        for (int column = 0; column < 2; ++column) {
            LVCOLUMNW lv{};
            lv.mask = LVCF_WIDTH | LVCF_TEXT;
            lv.cx = widths[column];
            // The structure's text pointer is not const because it also serves reading; inserting
            // a column does not write through it.
            lv.pszText = const_cast<LPWSTR>(titles[column]);
            ASSERT_EQ(column, m_list.InsertColumn(column, &lv));
        }
        // The sink adds rows only while there is a main window. This points into the fixture, so
        // TearDown clears it before the window is destroyed.
        suite::TheArdentisApp().m_pMainWnd = &m_host;

        ASSERT_EQ(S_OK, ::CoCreateInstance(kStandInClass, nullptr, CLSCTX_INPROC_SERVER, suite::IID_ICleaningLogSource,
                                           reinterpret_cast<void**>(&m_server)));
    }

    // Runs even when an ASSERT in SetUp failed, hence the checks for null. The sink goes first,
    // while the server it must unadvise from is still held; then the log source and the fixture's
    // own reference are dropped, and COM is closed last.
    void TearDown() override
    {
        CEventHandler::DeleteConnector(m_sink);
        suite::CleaningLogSource() = nullptr;
        if (m_server)
            m_server->Release();
        suite::TheArdentisApp().m_pMainWnd = nullptr;
        if (m_list.m_hWnd)
            m_list.DestroyWindow();
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
        ::CoUninitialize();
    }

    // The page's way: the server kept as the log source, a sink for the list.
    void Connect(bool withLogSource = true)
    {
        if (withLogSource)
            suite::CleaningLogSource() = m_server;
        m_server->AddRef();   // the sink takes this reference over
        m_sink = CEventHandler::ConnectToServer(m_server, &m_list);
        ASSERT_NE(nullptr, m_sink);
    }

    // Reads the list back as text, kind and look. The look comes from the row style on the first
    // cell's record: no record, no style or style 0 counts as Default. A style such as 0xF1 with a
    // different background fits neither look and fails the test.
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        for (int item = 0; item < m_list.GetItemCount(); ++item) {
            Row row{std::wstring(m_list.GetItemText(item, 0).GetString()),
                    std::wstring(m_list.GetItemText(item, 1).GetString()), Look::Default};
            const suite::iLS_item* record = m_list.CellRecord(item, 0);
            const LIST_STYLE_RECORD* style = record ? record->pRowStyle : nullptr;
            if (style && style->dwStyle == 0xF1 && style->crBackground == kHeaderBackground &&
                style->crText == kHeaderText)
                row.look = Look::Header;
            else if (style && style->dwStyle == 0x30 && style->crBackground == kDetailBackground &&
                     style->crText == kDetailText)
                row.look = Look::Detail;
            else if (style && style->dwStyle != 0)
                ADD_FAILURE() << "row " << item << " has another style: " << style->dwStyle;
            rows.push_back(row);
        }
        return rows;
    }

    CWnd m_host;
    suite::CListCtrlStyled m_list;
    // One reference owned by the fixture; a test that releases it early must set this to null, or
    // TearDown releases it again.
    IUnknown* m_server = nullptr;
    // Deleted by TearDown through DeleteConnector, so a test that deletes it itself must null it
    // as well.
    CEventHandler* m_sink = nullptr;
};

// The blank row that follows each header and each total, but not a suboption or a file name.
const Row kEmpty{L"", L"", Look::Default};

// The table pins how the shape of a line picks its rows. A total shows what follows the last
// dollar sign, so "Cookies$12 items$3.50 MB" gives " : 3.50 MB", and a line ending in the sign
// gives " : " alone. "Windows Finished" adds nothing, while a bare lower-case "finished" is taken
// as a total.
TEST_F(CleaningSink, LogLinesBecomeRowsWithTheirKindsAndLooks)
{
    const struct {
        const wchar_t* line;
        std::vector<Row> rows;
    } cases[] = {
        {L"***Custom Files***", {{L"Shredded Files And Folders", L"OPTION", Look::Header}, kEmpty}},
        {L"***Windows***", {{L"Privacy Guard : Windows", L"OPTION", Look::Header}, kEmpty}},
        {L"*** Drive C: free space ***", {{L" Drive C: free space ", L"OPTION", Look::Header}, kEmpty}},
        {L"***Shred Files***", {{L"Shred Files", L"OPTION", Look::Header}, kEmpty}},
        {L"***custom***", {{L"Privacy Guard : custom", L"OPTION", Look::Header}, kEmpty}},
        {L"** Empty Recycle Bin **", {{L"Privacy Guard:  Empty Recycle Bin Option", L"OPTION", Look::Header}, kEmpty}},
        {L"**Clipboard", {{L"Clipboard", L"SUBOPTION", Look::Detail}}},
        {L"**FILENAME C:\\a.txt", {{L"FILENAME C:\\a.txt", L"SUBOPTION", Look::Detail}}},
        {L"FILENAME C:\\Users\\Me\\My Temp\\a b.tmp", {{L"C:\\Users\\Me\\My Temp\\a b.tmp", L"FILENAME", Look::Default}}},
        {L"Cookies$12 items$3.50 MB", {{L" : 3.50 MB", L"TOTAL", Look::Detail}, kEmpty}},
        {L"Space recovered 2.00 MB", {{L" : Space recovered 2.00 MB", L"TOTAL", Look::Detail}, kEmpty}},
        {L"Ends with $", {{L" : ", L"TOTAL", Look::Detail}, kEmpty}},
        {L"", {{L" : ", L"TOTAL", Look::Detail}, kEmpty}},
        {L"Windows Finished", {}},
        {L"finished", {{L" : finished", L"TOTAL", Look::Detail}, kEmpty}},
    };
    Connect();
    EXPECT_EQ(S_OK, m_sink->AdviseResult());
    for (const auto& c : cases) {
        m_list.DeleteAllItems();
        QueueLine(m_server, c.line);
        // False keeps OnFinish from being raised; its box would hold this thread until somebody
        // closed it.
        Play(m_server, false);
        const std::vector<Row> rows = Rows();
        // An assertion, because the loop below indexes the expected rows by the actual count.
        ASSERT_EQ(c.rows.size(), rows.size()) << "line \"" << Narrow(c.line) << "\"\n" << MainLog();
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(c.rows[i].text, rows[i].text) << Narrow(c.line) << " row " << i;
            EXPECT_EQ(c.rows[i].kind, rows[i].kind) << Narrow(c.line) << " row " << i;
            EXPECT_EQ(static_cast<int>(c.rows[i].look), static_cast<int>(rows[i].look))
                << Narrow(c.line) << " row " << i;
        }
    }
    // Each event answered 0 to the server.
    std::istringstream calls(Calls());
    // In a "raise" line the first number is the event's id, 2 for OnLog, and the last is the
    // sink's result.
    int raised = 0;
    for (std::string line; std::getline(calls, line);)
        if (line.rfind("raise ", 0) == 0) {
            EXPECT_EQ("raise 2 00000000 0", line);
            ++raised;
        }
    // Without this count the loop would also pass on an empty file. Lines that add no row are
    // counted too, since their event is still raised.
    EXPECT_EQ(static_cast<int>(std::size(cases)), raised);
}

// One cleaning run as the page shows it, for the picture of the list.
TEST_F(CleaningSink, ARunFillsTheListInOrderAndPaintsTheRowLooks)
{
    Connect();
    for (const wchar_t* line : {L"***Windows***", L"**Temporary Files", L"FILENAME C:\\Temp\\setup.log",
                                L"FILENAME C:\\Temp\\~df12.tmp", L"Temporary Files$2 files$0.25 MB",
                                L"** Empty Recycle Bin **", L"***Custom Files***", L"Windows Finished"})
        QueueLine(m_server, line);
    Play(m_server, false);
    // Eight lines make eleven rows: header and blank (0, 1), suboption (2), two files (3, 4),
    // total and blank (5, 6), header and blank (7, 8), header and blank (9, 10), and none for the
    // finishing line.
    ASSERT_EQ(11, m_list.GetItemCount());
    EXPECT_EQ(L"Privacy Guard : Windows", std::wstring(m_list.GetItemText(0, 0).GetString()));
    EXPECT_EQ(L"Shredded Files And Folders", std::wstring(m_list.GetItemText(9, 0).GetString()));

    // The painted looks: the header's and the detail's backgrounds at the
    // right end of their first cells.
    m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    windowtests::PumpPending();
    CClientDC dc(&m_list);
    // Samples 4 pixels inside the right edge of the first column at mid-height, where these short
    // texts do not reach, so the pixel is pure background.
    auto background = [&](int item) {
        CRect rect;
        m_list.GetItemRect(item, &rect, LVIR_BOUNDS);
        return ::GetPixel(dc.GetSafeHdc(), m_list.GetColumnWidth(0) - 4, rect.CenterPoint().y);
    };
    EXPECT_EQ(kHeaderBackground, background(0));
    EXPECT_EQ(kDetailBackground, background(2));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), background(3));
    // When the variable is set, the window stays up for that many milliseconds; the condition
    // never comes true, so the full time passes.
    if (const char* hold = std::getenv("VTR_HOLD_MS"))
        windowtests::PumpUntil([] { return false; }, static_cast<DWORD>(std::atoi(hold)));
}

TEST_F(CleaningSink, TheSinkIsUnadvisedBeforeItIsLetGo)
{
    Connect();
    EXPECT_EQ(S_OK, m_sink->AdviseResult());
    EXPECT_TRUE(m_sink->Advised());
    EXPECT_EQ(1u, m_sink->Cookie());
    CEventHandler::DeleteConnector(m_sink);
    m_sink = nullptr;
    // The server holds no sink any more: a line played now reaches nobody.
    QueueLine(m_server, L"***Windows***");
    Play(m_server, false);
    EXPECT_EQ(0, m_list.GetItemCount());
    // The expected "release 0" needs every reference gone, so the log source and the fixture's
    // reference are dropped before the calls are read.
    suite::CleaningLogSource() = nullptr;
    m_server->Release();
    m_server = nullptr;
    EXPECT_EQ("advise 1\nunadvise 1\nrelease 0\n", Calls());
    CEventHandler::DeleteConnector(nullptr);   // nothing for no sink
}

TEST_F(CleaningSink, TheSinkAnswersItsEventsNames)
{
    Connect();
    using Answer = std::pair<HRESULT, DISPID>;
    EXPECT_EQ(Answer(S_OK, 1), testsupport::IdOfName(m_sink, L"OnFinish"));
    EXPECT_EQ(Answer(S_OK, 2), testsupport::IdOfName(m_sink, L"OnLog"));
    // OnLogPlay appears in the sink's exception message but is no event name, so the lookup must
    // fail.
    EXPECT_EQ(Answer(DISP_E_UNKNOWNNAME, DISPID_UNKNOWN), testsupport::IdOfName(m_sink, L"OnLogPlay"));
}

TEST_F(CleaningSink, AServerWithoutConnectionPointGivesASinkThatHearsNothing)
{
    testsupport::UnknownOnly notAServer;  // an object with IUnknown alone
    m_sink = CEventHandler::ConnectToServer(&notAServer, &m_list);
    ASSERT_NE(nullptr, m_sink);
    EXPECT_TRUE(FAILED(m_sink->AdviseResult()));
    EXPECT_FALSE(m_sink->Advised());
    EXPECT_EQ(0u, m_sink->Cookie());
    EXPECT_EQ(0u, notAServer.refs) << "the caller's reference is taken over";
    // The sink must go here and not in TearDown, because the server object is a local that dies
    // with the test body.
    CEventHandler::DeleteConnector(m_sink);
    m_sink = nullptr;
}

TEST_F(CleaningSink, NoLogSourceIsALoggedExceptionAndResultOne)
{
    Connect(false);
    QueueLine(m_server, L"***Windows***");
    Play(m_server, false);
    EXPECT_EQ(0, m_list.GetItemCount());
    // The exception stays inside the sink: the server still gets a normal return, and only the
    // result of 1 tells it something went wrong.
    EXPECT_NE(std::string::npos, Calls().find("raise 2 00000000 1")) << Calls();
    EXPECT_NE(std::string::npos, MainLog().find("Exception caught in CEventHandler::OnLogPlay fuction")) << MainLog();
}

TEST_F(CleaningSink, WithoutAMainWindowLogEventsAddNothing)
{
    Connect();
    suite::TheArdentisApp().m_pMainWnd = nullptr;
    QueueLine(m_server, L"***Windows***");
    Play(m_server, false);
    EXPECT_EQ(0, m_list.GetItemCount());
    // Unlike a missing log source, a missing main window is answered with 0.
    EXPECT_NE(std::string::npos, Calls().find("raise 2 00000000 0")) << Calls();
}

TEST_F(CleaningSink, TheFinishEventShowsDoneUntilTheUserClosesIt)
{
    // The box is found by its title, which is the product name from the language file; an empty
    // title would give the search nothing to go by.
    const std::wstring title = [] {
        wchar_t text[256] = {};
        ::GetPrivateProfileStringW(L"Strings", L"IDS_PRODUCT_NAME", L"", text, 256,
                                   (Folder() + L"setting\\English_Strings.ini").c_str());
        return std::wstring(text);
    }();
    ASSERT_FALSE(title.empty()) << "the English language file is beside the test";
    const struct {
        const char* what;
        std::function<void(HWND)> close;
    } cases[] = {
        {"a click on OK",
         [](HWND box) {
             RECT ok{};
             ::GetWindowRect(::GetDlgItem(box, IDOK), &ok);
             windowtests::ClickAtScreen({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
         }},
        {"Enter", [](HWND) { PressKey(VK_RETURN); }},
    };
    Connect();
    // The calls file is deleted for each way of closing, so the exact comparison at the end sees a
    // single raise.
    for (const auto& c : cases) {
        ::DeleteFileW((Folder() + L"CleaningServerStandIn.calls.txt").c_str());
        std::wstring message;
        bool closedByUser = false;
        // Play does not return until the box is closed, so the user has to act from a second
        // thread started beforehand. If no box comes within 10 seconds, the thread gives up and
        // the checks below fail on the empty message.
        std::thread user([&] {
            HWND box = windowtests::WaitForDialog(title.c_str(), 10000);
            if (!box)
                return;
            ::Sleep(300);   // painted and placed
            wchar_t text[256] = {};
            ::GetDlgItemTextW(box, 1014, text, 256);
            message = text;
            c.close(box);
            // Waits up to 5 seconds, 100 times 50 milliseconds, for the box to vanish.
            for (int wait = 0; wait < 100 && ::IsWindow(box); ++wait)
                ::Sleep(50);
            closedByUser = !::IsWindow(box);
        });
        Play(m_server, true);
        // The thread writes message and closedByUser without a lock, so they may be read only
        // after the join.
        user.join();
        EXPECT_EQ(L"                                Done!", message) << c.what;
        EXPECT_TRUE(closedByUser) << c.what;
        EXPECT_EQ("raise 1 00000000 0\n", Calls()) << c.what;
    }
}

} // namespace
