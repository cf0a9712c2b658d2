// The optimizer pages as the suite's host opens them: the test program loads
// ArdentisDLL.dll, opens the module frame of the RAM and internet optimizer
// and serves its messages, while a driver thread acts as the person at the
// screen (real clicks and keys). The machine's memory is that of
// VTR_TEST_MEMORY_MB (2048 MB, half of it free), so nothing is claimed; the
// stand-in Memvane.dll logs the amounts it is asked to free. The stand-in
// scanner serves the internet page with the real Netbrisk.dll (--network),
// which changes the prefix's own TCP/IP settings and gives them back.
#include "suite/controls/Outlook2Ctrl.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/optimizers/OptimizerIds.h"
#include "testsupport/TestSupport.h"
#include "suite/modules/optimizers/tests/OptimizerTestSupport.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/SuiteFrameDriving.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <optional>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace optimizertests;

constexpr int kOptimizerModule = 2;
constexpr int kMemoryMb = 2048;
constexpr UINT kNetTitle = 1051;   // the internet page's title
const wchar_t kRamKey[] = L"SOFTWARE\\Ardentis\\Kel RAM Optimizer";
const wchar_t kTcpipParameters[] = L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
// Everything the network library may change, as regedit names it.
const wchar_t* const kNetworkKeys[] = {
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip",
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Dnscache",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
};

std::string ReadText(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT point{x, y};
    ::ClientToScreen(window, &point);
    return point;
}

std::optional<DWORD> StoredNumber(HKEY root, const wchar_t* key, const wchar_t* name)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0, size = sizeof(value), type = 0;
    const bool read = ::RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                          ERROR_SUCCESS && type == REG_DWORD;
    ::RegCloseKey(opened);
    return read ? std::optional<DWORD>(value) : std::nullopt;
}

// The record's code as the stand-in scanner logs it (hex of the record's bytes).
int CodeOfLine(const std::string& line) { return std::stoi(line.substr(2, 2) + line.substr(0, 2), nullptr, 16); }

HWND FrameWindow() { return ::FindWindowW(nullptr, L"Ardentis"); }

HWND VisiblePage(HWND frame)
{
    HWND view = ::GetDlgItem(frame, 0xE900);
    for (HWND child = view ? ::GetWindow(view, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            return child;
    return nullptr;
}

// The window that has the keyboard focus on window's thread.
HWND FocusOnThreadOf(HWND window)
{
    GUITHREADINFO info{sizeof(info)};
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The control a click at its centre lands on, shown and enabled.
bool ReadyForAClick(HWND control)
{
    return ::IsWindowVisible(control) && ::IsWindowEnabled(control) && ::WindowFromPoint(CenterOf(control)) == control;
}

// The window painted now: its thread has handled the paint of all of it when
// this returns.
void PaintedNow(HWND window) { ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

// The suite's message box: its text, once it is up; it is closed by its OK button.
std::wstring AnswerTheMessageBox(DWORD timeoutMs = 15000)
{
    HWND box = windowtests::WaitForDialog(LanguageText(L"IDS_PRODUCT_NAME").c_str(), timeoutMs);
    if (!box)
        return L"<no message>";
    const std::wstring text = WindowText(::GetDlgItem(box, 1014));
    windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
    WaitFor([&] { return !::IsWindow(box); });
    return text;
}

class OptimizerPages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
        ::SetEnvironmentVariableW(L"VTR_TEST_MEMORY_MB", std::to_wstring(kMemoryMb).c_str());
        HMODULE firewall = ::LoadLibraryW((Folder() + L"SievelineFirewall.dll").c_str());
        ASSERT_NE(nullptr, firewall);
        auto registerServer = reinterpret_cast<HRESULT(__stdcall*)()>(
            reinterpret_cast<void*>(::GetProcAddress(firewall, "DllRegisterServer")));
        ASSERT_EQ(S_OK, registerServer());
        ::FreeLibrary(firewall);
    }

    void SetUp() override
    {
        ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
        ::DeleteFileW((Folder() + L"Memvane.calls.txt").c_str());
        ::DeleteFileW((Folder() + L"Memvane.returns.txt").c_str());
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kRamKey);
        std::ofstream((Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << "";
        m_host = std::make_unique<suiteframe::CArdentisHost>();
        ASSERT_TRUE(m_host->Ready());
    }

    void TearDown() override
    {
        m_host.reset();
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kRamKey);
        ::SetEnvironmentVariableW(L"VTR_MEMVANE_HOLD_MS", nullptr);
    }

    void StartScanner(const wchar_t* arguments)
    {
        m_scanner = std::make_unique<testsupport::RunningProgram>(
            (L"\"" + Folder() + L"ScannerStandIn.exe\" " + arguments).c_str());
        ASSERT_TRUE(m_scanner->Started());
        ASSERT_TRUE(suiteframe::WaitForScannerPipe()) << "the stand-in's request pipe";
    }

    // Opens the module frame and runs driver on a thread of its own while
    // this thread serves the messages, until the driver ends.
    void OpenAndDrive(const std::function<void(HWND frame)>& driver)
    {
        EXPECT_EQ(1, m_host->Open(kOptimizerModule));
        std::atomic<bool> ended{false};
        std::thread person([&] {
            HWND frame = FrameWindow();
            if (frame)
                driver(frame);
            else
                ADD_FAILURE() << "no frame";
            ended = true;
        });
        windowtests::PumpUntil([&] { return ended.load(); }, 180000);
        person.join();
    }

    // Clicks the navigation bar's item (0 RAM, 1 internet) and waits for its page.
    static HWND OpenByTheBar(HWND frame, int index, UINT titleId, const wchar_t* titleKey)
    {
        using suite::COutlook2Ctrl;
        HWND bar = ::GetDlgItem(frame, COutlook2Ctrl::kControlId);
        RECT client{};
        ::GetClientRect(bar, &client);
        windowtests::ClickAtScreen(
            ScreenPoint(bar, (client.right - COutlook2Ctrl::kRightStrip) / 2,
                        COutlook2Ctrl::kTitleHeight + COutlook2Ctrl::kSeparatorStep +
                            index * COutlook2Ctrl::kSubItemHeight + COutlook2Ctrl::kSubItemHeight / 2));
        HWND page = nullptr;
        WaitFor([&] {
            page = VisiblePage(frame);
            return page && WindowText(::GetDlgItem(page, titleId)) == LanguageText(titleKey);
        });
        return page && WindowText(::GetDlgItem(page, titleId)) == LanguageText(titleKey) ? page : nullptr;
    }

    // The close glyph, Yes in the close question; true once the frame ended.
    static bool CloseByTheButton(HWND frame)
    {
        RECT window{};
        ::GetWindowRect(frame, &window);
        windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
        HWND box = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000);
        if (!box)
            return false;
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        return WaitFor([&] { return !::IsWindow(frame); }, 20000);
    }

    std::vector<std::string> ScannerRecords()
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadText(Folder() + L"ScannerStandIn.records.txt"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                lines.push_back(line);
        }
        return lines;
    }

    std::vector<int> ScannerCodes()
    {
        std::vector<int> codes;
        for (const std::string& line : ScannerRecords())
            codes.push_back(CodeOfLine(line));
        return codes;
    }

    std::unique_ptr<suiteframe::CArdentisHost> m_host;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
};

// The result message of a run on a machine of kMemoryMb, half of it free.
const std::wstring kFreeAfterRun = L"\n\nFree Physical Memory: 1024  \n\nFree Page File: 1024";

COLORREF PixelOf(HWND window, int x, int y)
{
    HDC dc = ::GetDC(window);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return colour;
}

// Waits for a tick of the RAM page's graph (the page is laid out and its
// timer runs): the newest free amount (1024 MB: 85 pixels of 12 MiB) drawn at
// the right edge, red over green; what it found there and above.
bool GraphTicked(HWND page, COLORREF& newest, COLORREF& above)
{
    RECT client{};
    ::GetClientRect(page, &client);
    const int right = client.right - 28, y = 65 + 10 + 85;
    return WaitFor([&] {
        newest = PixelOf(page, right - 1, y);
        above = PixelOf(page, right - 1, y - 5);
        return newest == RGB(204, 0, 0);
    });
}

TEST_F(OptimizerPages, TheRamPageShowsTheMachineAndFreesTheChosenAmountThroughMemvane)
{
    const struct {
        const char* name;
        bool memvane;            // Memvane.dll beside the library
        bool toTheMaximum;       // the amount moved to its end by the keyboard
        std::wstring amountShown;
        std::string calls;
    } cases[] = {
        {"the amount at its maximum", true, true, std::to_wstring(kMemoryMb - 10),
         "OptimizeMemory " + std::to_string(kMemoryMb - 10) + "\r\n"},
        {"Memvane missing: the run still ends", false, false, L"10", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW((Folder() + L"Memvane.calls.txt").c_str());
        ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kRamKey);
        if (!c.memvane)
            ASSERT_TRUE(::MoveFileW((Folder() + L"Memvane.dll").c_str(), (Folder() + L"Memvane.off").c_str()));
        StartScanner(L"");
        std::vector<std::wstring> figures;
        std::wstring title, button, amount, message;
        COLORREF newest = 0, above = 0;
        bool enabledAfter = false, closed = false;
        int progressAfter = -1;
        std::optional<DWORD> stored;
        OpenAndDrive([&](HWND frame) {
            HWND page = nullptr;
            WaitFor([&] { return (page = VisiblePage(frame)) != nullptr; });
            if (!page)
                return;
            auto text = [&](int id) { return WindowText(::GetDlgItem(page, id)); };
            WaitFor([&] { return text(IDC_RAM_FREE_PAGE_FILE) == std::to_wstring(kMemoryMb / 2); });
            for (const int id : {IDC_RAM_TOTAL_PHYSICAL, IDC_RAM_FREE_PHYSICAL, IDC_RAM_TOTAL_PAGE_FILE,
                                 IDC_RAM_FREE_PAGE_FILE})
                figures.push_back(text(id));
            title = text(IDC_RAM_TITLE);
            button = text(IDC_RAM_OPTIMIZE);
            GraphTicked(page, newest, above);
            if (c.toTheMaximum) {
                HWND slider = ::GetDlgItem(page, IDC_RAM_AMOUNT_SLIDER);
                RECT thumb{};
                ::SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
                windowtests::ClickAtScreen(
                    ScreenPoint(slider, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2));
                WaitFor([&] { return FocusOnThreadOf(slider) == slider; });
                PressKey(VK_END);
                WaitFor([&] { return text(IDC_RAM_AMOUNT) == c.amountShown; }, 3000);
            }
            amount = text(IDC_RAM_AMOUNT);
            stored = StoredNumber(HKEY_LOCAL_MACHINE, kRamKey, L"MemoryOnHotKey");
            HWND optimize = ::GetDlgItem(page, IDC_RAM_OPTIMIZE);
            windowtests::ClickAtScreen(CenterOf(optimize));
            HWND box = windowtests::WaitForDialog(LanguageText(L"IDS_PRODUCT_NAME").c_str(), 15000);
            enabledAfter = box && ::IsWindowEnabled(optimize);
            progressAfter = static_cast<int>(::SendDlgItemMessageW(page, IDC_RAM_PROGRESS, PBM_GETPOS, 0, 0));
            message = AnswerTheMessageBox();
            closed = CloseByTheButton(frame);
        });
        if (!c.memvane)
            ::MoveFileW((Folder() + L"Memvane.off").c_str(), (Folder() + L"Memvane.dll").c_str());
        const std::wstring total = std::to_wstring(kMemoryMb), half = std::to_wstring(kMemoryMb / 2);
        EXPECT_EQ((std::vector<std::wstring>{total, half, total, half}), figures);
        EXPECT_EQ(LanguageText(L"IDS_RAM_OPTIMIZER_TITLE"), title);
        EXPECT_EQ(LanguageText(L"IDS_OPTIMIZE_BTN"), button);
        EXPECT_EQ(RGB(204, 0, 0), newest) << std::hex << newest;
        EXPECT_NE(RGB(204, 0, 0), above) << std::hex << above;
        EXPECT_EQ(c.amountShown, amount);
        EXPECT_EQ(c.toTheMaximum ? std::optional<DWORD>(kMemoryMb - 10) : std::nullopt, stored);
        EXPECT_TRUE(enabledAfter);
        EXPECT_EQ(200, progressAfter);
        EXPECT_EQ(kFreeAfterRun, message);
        EXPECT_EQ(c.calls, ReadText(Folder() + L"Memvane.calls.txt"));
        EXPECT_TRUE(closed);
        EXPECT_EQ(0u, m_scanner->WaitForExit(5000));
        EXPECT_EQ(std::vector<int>{suite::kExitRequest}, ScannerCodes()) << "the page sends nothing to the scanner";
    }
}

TEST_F(OptimizerPages, ClosingDuringARunWaitsForItsEndAndShowsNoResult)
{
    // Longer than a close that did not wait for the run would take, and within
    // the frame's wait for its pages (10 s).
    constexpr DWORD kHoldMs = 8000;
    ::SetEnvironmentVariableW(L"VTR_MEMVANE_HOLD_MS", std::to_wstring(kHoldMs).c_str());
    StartScanner(L"");
    bool closed = false, resultShown = true, disabledWhileRunning = false, returnedBeforeTheEnd = false;
    OpenAndDrive([&](HWND frame) {
        HWND page = nullptr;
        WaitFor([&] { return (page = VisiblePage(frame)) != nullptr; });
        if (!page)
            return;
        // The page is laid out once its figures show.
        WaitFor([&] { return WindowText(::GetDlgItem(page, IDC_RAM_FREE_PAGE_FILE)) == std::to_wstring(kMemoryMb / 2); });
        COLORREF newest = 0, above = 0;
        GraphTicked(page, newest, above);
        HWND optimize = ::GetDlgItem(page, IDC_RAM_OPTIMIZE);
        WaitFor([&] { return ReadyForAClick(optimize); });
        windowtests::ClickAtScreen(CenterOf(optimize));
        WaitFor([&] { return !ReadText(Folder() + L"Memvane.calls.txt").empty(); });
        disabledWhileRunning = !::IsWindowEnabled(optimize);
        closed = CloseByTheButton(frame);
        returnedBeforeTheEnd = !ReadText(Folder() + L"Memvane.returns.txt").empty();
        resultShown = windowtests::WaitForDialog(LanguageText(L"IDS_PRODUCT_NAME").c_str(), 1500) != nullptr;
    });
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(returnedBeforeTheEnd) << "the frame ended while OptimizeMemory ran";
    EXPECT_FALSE(resultShown);
    EXPECT_EQ("OptimizeMemory 10\r\n", ReadText(Folder() + L"Memvane.calls.txt"));
    EXPECT_EQ(0u, m_scanner->WaitForExit(5000));
    EXPECT_EQ(std::vector<int>{suite::kExitRequest}, ScannerCodes());
}

// The prefix's network keys as regedit exports them, one text per key.
std::vector<std::vector<BYTE>> NetworkSnapshot(const wchar_t* name)
{
    std::vector<std::vector<BYTE>> keys;
    for (size_t i = 0; i < std::size(kNetworkKeys); ++i) {
        const std::wstring file = Folder() + name + std::to_wstring(i) + L".reg";
        ::DeleteFileW(file.c_str());
        testsupport::RunProgram((L"regedit /e \"" + file + L"\" \"" + kNetworkKeys[i] + L"\"").c_str());
        keys.push_back(testsupport::ReadFileBytes(file.c_str()));
    }
    return keys;
}

// The state images the list shows, top to bottom: 0 not read, 1 applied, 2
// not applied, from a column through the left of each item's picture.
std::vector<int> StateImages(HWND list)
{
    const COLORREF kStateColours[] = {RGB(150, 150, 150), RGB(0, 153, 51), RGB(204, 0, 0)};
    RECT client{};
    ::GetClientRect(list, &client);
    std::vector<int> states;
    int previous = -1;
    HDC dc = ::GetDC(list);
    for (int y = 0; y < client.bottom; ++y) {
        const COLORREF colour = ::GetPixel(dc, 28, y);
        int state = -1;
        for (int i = 0; i < 3; ++i)
            if (colour == kStateColours[i])
                state = i;
        if (state >= 0 && state != previous)
            states.push_back(state);
        previous = state;
    }
    ::ReleaseDC(list, dc);
    return states;
}

// The first item's check box shows its tick (resources/theme.py's colour).
bool FirstBoxTicked(HWND list)
{
    const COLORREF kTick = RGB(0x1A, 0x7F, 0x2E);
    HDC dc = ::GetDC(list);
    int ticked = 0;
    for (int y = 8; y <= 24; ++y)
        for (int x = 2; x <= 18; ++x)
            ticked += ::GetPixel(dc, x, y) == kTick;
    ::ReleaseDC(list, dc);
    return ticked > 10;
}

// The lines of an export (UTF-16) that the other lacks, for the failure's message.
std::string LinesNotIn(const std::vector<BYTE>& exported, const std::vector<BYTE>& other)
{
    auto lines = [](const std::vector<BYTE>& bytes) {
        std::vector<std::string> result;
        std::string line;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const wchar_t c = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
            if (c == L'\n') {
                result.push_back(line);
                line.clear();
            } else if (c != L'\r' && c != 0xFEFF) {
                line += c < 128 ? static_cast<char>(c) : '?';
            }
        }
        return result;
    };
    const auto theirs = lines(other);
    std::string missing;
    for (const std::string& line : lines(exported))
        if (std::find(theirs.begin(), theirs.end(), line) == theirs.end())
            missing += line + "\n";
    return missing;
}

// The option bytes 4-6 of a request as the stand-in logged it.
std::string OptionBytesOf(const std::string& line) { return line.substr(8, 6); }

TEST_F(OptimizerPages, TheInternetPageOptimisesAndRollsBackThroughTheScannerAndTheRegistryComesBackExactly)
{
    const auto before = NetworkSnapshot(L"network-before-");
    ASSERT_FALSE(before[0].empty());
    ::DeleteFileW((Folder() + L"InternetOptimizer.ini").c_str());
    StartScanner(L"--network");
    std::wstring title, noneToOptimise, noneToRollBack, optimised, again, rolledBack;
    int selectAllAfterOne = -1, selectAllAfterAll = -1, selectAllAfterReply = -1;
    std::vector<int> imagesBefore, imagesOptimised, imagesRolledBack, imagesShownAgain;
    std::optional<DWORD> windowSize, ttl;
    bool closed = false;
    OpenAndDrive([&](HWND frame) {
        HWND page = OpenByTheBar(frame, 1, kNetTitle, L"IDS_INTERNET_OPTIMIZER_TITLE");
        if (!page)
            return;
        title = WindowText(::GetDlgItem(page, kNetTitle));
        HWND list = ::GetDlgItem(page, 32932), selectAll = ::GetDlgItem(page, IDC_NET_SELECT_ALL);
        auto click = [&](int id) { windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, id))); };
        auto selectAllState = [&] { return static_cast<int>(::SendMessageW(selectAll, BM_GETCHECK, 0, 0)); };
        click(IDC_NET_OPTIMIZE);
        noneToOptimise = AnswerTheMessageBox();
        click(IDC_NET_ROLL_BACK);
        noneToRollBack = AnswerTheMessageBox();
        // The first item's check box (once it shows its tick, the click has
        // been handled), then all of them.
        windowtests::ClickAtScreen(ScreenPoint(list, 10, 16));
        WaitFor([&] { PaintedNow(list); return FirstBoxTicked(list); });
        selectAllAfterOne = selectAllState();
        windowtests::ClickAtScreen(CenterOf(selectAll));
        WaitFor([&] { return selectAllState() == BST_CHECKED; }, 3000);
        selectAllAfterAll = selectAllState();
        imagesBefore = StateImages(list);
        click(IDC_NET_OPTIMIZE);
        optimised = AnswerTheMessageBox();
        // The images were set before the message: painted now, they show.
        PaintedNow(list);
        imagesOptimised = StateImages(list);
        selectAllAfterReply = selectAllState();
        windowSize = StoredNumber(HKEY_LOCAL_MACHINE, kTcpipParameters, L"TcpWindowSize");
        ttl = StoredNumber(HKEY_LOCAL_MACHINE, kTcpipParameters, L"DefaultTTL");
        // The items stay checked: the same request again has nothing to do.
        click(IDC_NET_OPTIMIZE);
        again = AnswerTheMessageBox();
        click(IDC_NET_ROLL_BACK);
        rolledBack = AnswerTheMessageBox();
        PaintedNow(list);
        imagesRolledBack = StateImages(list);
        // Shown again, the list is built anew.
        OpenByTheBar(frame, 0, IDC_RAM_TITLE, L"IDS_RAM_OPTIMIZER_TITLE");
        if (OpenByTheBar(frame, 1, kNetTitle, L"IDS_INTERNET_OPTIMIZER_TITLE"))
            WaitFor([&] {
                PaintedNow(list);
                imagesShownAgain = StateImages(list);
                return imagesShownAgain.size() >= 8 &&
                       imagesShownAgain == std::vector<int>(imagesShownAgain.size(), 0);
            });
        closed = CloseByTheButton(frame);
    });
    const auto after = NetworkSnapshot(L"network-after-");
    EXPECT_EQ(LanguageText(L"IDS_INTERNET_OPTIMIZER_TITLE"), title);
    EXPECT_EQ(LanguageText(L"IDS_SELECT_2_OPTIMIZE_MSG_EN"), noneToOptimise);
    EXPECT_EQ(LanguageText(L"IDS_SELECT_2_ROLLBACK_MSG_EN"), noneToRollBack);
    EXPECT_EQ(BST_UNCHECKED, selectAllAfterOne);
    EXPECT_EQ(BST_CHECKED, selectAllAfterAll);
    EXPECT_EQ(LanguageText(L"IDS_OPTIMIZE_SUCCESS_MSG_EN"), optimised);
    EXPECT_EQ(BST_UNCHECKED, selectAllAfterReply);
    EXPECT_EQ(LanguageText(L"IDS_ALREADY_OPTIMIZE_MSG_EN"), again);
    EXPECT_EQ(LanguageText(L"IDS_ROLLBACK_SUCCESS_MSG_EN"), rolledBack);
    EXPECT_EQ(std::optional<DWORD>(0x3ebc0), windowSize);
    EXPECT_EQ(std::optional<DWORD>(64), ttl);
    // Every item the list shows, with the image of its state.
    ASSERT_GE(imagesBefore.size(), 8u);
    EXPECT_EQ(std::vector<int>(imagesBefore.size(), 0), imagesBefore);
    EXPECT_EQ(std::vector<int>(imagesBefore.size(), 1), imagesOptimised);
    EXPECT_EQ(std::vector<int>(imagesBefore.size(), 2), imagesRolledBack);
    EXPECT_EQ(std::vector<int>(imagesBefore.size(), 0), imagesShownAgain);
    EXPECT_TRUE(closed);
    EXPECT_EQ(0u, m_scanner->WaitForExit(5000));
    const auto records = ScannerRecords();
    ASSERT_EQ(4u, records.size());
    const int codes[] = {suite::kOptimizeNetwork, suite::kOptimizeNetwork, suite::kRollBackNetwork, suite::kExitRequest};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(codes[i], CodeOfLine(records[i])) << i;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ("FF0300", OptionBytesOf(records[i])) << "all nine settings, byte 5 bit 1 set";
    // The roll back gave the registry back exactly.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i] == after[i]) << "key " << i << " differs after the roll back; before only:\n"
                                           << LinesNotIn(before[i], after[i]) << "after only:\n"
                                           << LinesNotIn(after[i], before[i]);
    ::DeleteFileW((Folder() + L"InternetOptimizer.ini").c_str());
}

// The page believes the file, not the answer: a success shows what the file
// says of each checked setting ("YES" exactly, so "yes" is not applied), an
// answer of nothing to do changes no image.
TEST_F(OptimizerPages, TheStateImagesComeFromTheFileExactlyAndOnlyAfterASuccess)
{
    std::ofstream((Folder() + L"InternetOptimizer.ini").c_str(), std::ios::binary)
        << "[Optimization]\r\nSetTcpWindowSize=YES\r\nSetDefaultTTL=yes\r\nSetBlackHoleDetect=NO\r\n";
    std::ofstream((Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary)
        << "700 net 702 1023 1\n701 net 703 1023 2\n";
    StartScanner(L"");
    std::wstring optimised, rolledBack;
    std::vector<int> imagesOptimised, imagesRolledBack;
    bool closed = false;
    OpenAndDrive([&](HWND frame) {
        HWND page = OpenByTheBar(frame, 1, kNetTitle, L"IDS_INTERNET_OPTIMIZER_TITLE");
        if (!page)
            return;
        HWND list = ::GetDlgItem(page, 32932);
        HWND selectAll = ::GetDlgItem(page, IDC_NET_SELECT_ALL);
        windowtests::ClickAtScreen(CenterOf(selectAll));
        WaitFor([&] { return ::SendMessageW(selectAll, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 3000);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_NET_OPTIMIZE)));
        optimised = AnswerTheMessageBox();
        PaintedNow(list);
        imagesOptimised = StateImages(list);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_NET_ROLL_BACK)));
        rolledBack = AnswerTheMessageBox();
        // The answer of nothing to do has been handled (its message came and
        // went): painted now, the list shows what that left.
        PaintedNow(list);
        imagesRolledBack = StateImages(list);
        closed = CloseByTheButton(frame);
    });
    EXPECT_EQ(LanguageText(L"IDS_OPTIMIZE_SUCCESS_MSG_EN"), optimised);
    EXPECT_EQ(LanguageText(L"IDS_ALREADY_ROLLBACK_MSG_EN"), rolledBack);
    ASSERT_GE(imagesOptimised.size(), 8u);
    std::vector<int> expected(imagesOptimised.size(), 2);
    expected[0] = 1;
    EXPECT_EQ(expected, imagesOptimised);
    EXPECT_EQ(expected, imagesRolledBack);
    EXPECT_TRUE(closed);
    EXPECT_EQ(0u, m_scanner->WaitForExit(5000));
    ::DeleteFileW((Folder() + L"InternetOptimizer.ini").c_str());
}

// No scanner to take the request: the page says so at once and its bar stays
// empty, rather than cycling for an answer that cannot come.
TEST_F(OptimizerPages, ARequestTheScannerNeverGotIsSaidAndTheBarStaysEmpty)
{
    std::wstring message;
    int progressAfter = -1;
    bool closed = false;
    OpenAndDrive([&](HWND frame) {
        HWND page = OpenByTheBar(frame, 1, kNetTitle, L"IDS_INTERNET_OPTIMIZER_TITLE");
        if (!page)
            return;
        HWND selectAll = ::GetDlgItem(page, IDC_NET_SELECT_ALL);
        windowtests::ClickAtScreen(CenterOf(selectAll));
        WaitFor([&] { return ::SendMessageW(selectAll, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 3000);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_NET_OPTIMIZE)));
        message = AnswerTheMessageBox();
        progressAfter = static_cast<int>(::SendDlgItemMessageW(page, IDC_NET_PROGRESS, PBM_GETPOS, 0, 0));
        closed = CloseByTheButton(frame);
    });
    EXPECT_EQ(LanguageText(L"IDS_NET_SCANNER_NOT_REACHED_EN"), message);
    EXPECT_EQ(0, progressAfter);
    EXPECT_TRUE(closed);
}

} // namespace
