#include "testsupport/windows/SuiteFrameSession.h"
#include <atomic>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <thread>

namespace suiteframe {

std::string ReadText(const std::wstring& path)
{
    // Binary mode keeps the line ends as they are in the file; a file that cannot be opened gives
    // an empty text.
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::wstring ControlText(HWND dialog, int id) { return WindowText(::GetDlgItem(dialog, id)); }

void ClickControl(HWND dialog, int id)
{
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    windowtests::ClickAtScreen(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

bool PickListItem(HWND dialog, int list, int index)
{
    HWND combo = ::GetDlgItem(dialog, list);
    ClickControl(dialog, list);
    if (!WaitFor([&] { return ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000))
        return false;
    // The dropped list is a window of its own. Its handle comes from the combo box, and the item's
    // rectangle is in that list's client coordinates, hence the conversion to the screen before
    // the click.
    COMBOBOXINFO info{sizeof(info)};
    ::SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, (LPARAM)&info);
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, index, (LPARAM)&item);
    POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(info.hwndList, &middle);
    windowtests::ClickAtScreen(middle);
    return WaitFor([&] { return ::SendMessageW(combo, CB_GETCURSEL, 0, 0) == index; }, 5000);
}

void Type(const std::wstring& text)
{
    // No Shift is pressed, so "a" and "A" send the same key. Text should hold only letters, digits
    // and full stops, whose key codes are found this way.
    for (wchar_t c : text) {
        // Digits and capitals are their own keys; the full stop its key.
        const WORD key = c == L'.' ? VK_OEM_PERIOD : static_cast<WORD>(towupper(c));
        INPUT press[2]{};
        press[0].type = press[1].type = INPUT_KEYBOARD;
        press[0].ki.wVk = press[1].ki.wVk = key;
        press[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, press, sizeof(INPUT));
        ::Sleep(30);
    }
}

void WriteSettings(const std::vector<std::pair<std::wstring, std::wstring>>& values)
{
    const std::wstring folder = Folder() + L"setting";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // The null key in the next call removes the whole section, so settings written by an earlier
    // test do not linger beside the new values.
    const std::wstring file = folder + L"\\CurrentSettings.ini";
    ::WritePrivateProfileStringW(L"Settings", nullptr, nullptr, file.c_str());
    for (const auto& [key, value] : values)
        ::WritePrivateProfileStringW(L"Settings", key.c_str(), value.c_str(), file.c_str());
}

namespace {

// The suite's message box: a dialog of this process with the message static and OK.
HWND FindMessageBox()
{
    struct Search {
        HWND found = nullptr;
    } search;
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            wchar_t name[16] = {};
            ::GetClassNameW(window, name, 16);
            // A dialog that also has an IDCANCEL control is passed over, so a question with a
            // cancel button is not taken for the plain message box.
            if (process == ::GetCurrentProcessId() && !wcscmp(name, L"#32770") && ::IsWindowVisible(window) &&
                ::GetDlgItem(window, 1014) && ::GetDlgItem(window, IDOK) && !::GetDlgItem(window, IDCANCEL)) {
                reinterpret_cast<Search*>(parameter)->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

void FrameSession::SetUpTestSuite()
{
    ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
    HMODULE firewall = ::LoadLibraryW((Folder() + L"SievelineFirewall.dll").c_str());
    if (!firewall)
        return;
    auto registerServer = reinterpret_cast<HRESULT(__stdcall*)()>(
        reinterpret_cast<void*>(::GetProcAddress(firewall, "DllRegisterServer")));
    registerServer();
    ::FreeLibrary(firewall);
}

void FrameSession::SetUp()
{
    ::DeleteFileW((Folder() + L"Log\\Log.txt").c_str());
    m_library = ::LoadLibraryW((Folder() + L"ArdentisDLL.dll").c_str());
    ASSERT_NE(nullptr, m_library);
    m_open = reinterpret_cast<int(__cdecl*)(CWnd*, int)>(
        reinterpret_cast<void*>(::GetProcAddress(m_library, MAKEINTRESOURCEA(1))));
    ASSERT_NE(nullptr, m_open);
    ASSERT_TRUE(windowtests::CreateHost(m_parent, CRect(0, 0, 300, 200), L"Suite host"));
    // The script is emptied before the program starts, so it does not find one left by an earlier
    // test.
    std::ofstream((Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << "";
    m_scanner = std::make_unique<testsupport::RunningProgram>((L"\"" + Folder() + L"ScannerStandIn.exe\"").c_str());
    ASSERT_TRUE(m_scanner->Started());
    ASSERT_TRUE(suiteframe::WaitForScannerPipe()) << "the stand-in's request pipe";
}

void FrameSession::TearDown()
{
    ReportFailures();
    // TearDown also runs after an ASSERT in SetUp has failed, so the window and the library may be
    // absent here.
    if (m_parent.m_hWnd)
        m_parent.DestroyWindow();
    if (m_library)
        ::FreeLibrary(m_library);
    m_scanner.reset();
}

void FrameSession::OpenAndDrive(int type, const std::function<void(HWND frame)>& driver)
{
    EXPECT_EQ(1, m_open(&m_parent, type));
    HWND frame = ::FindWindowW(nullptr, L"Ardentis");
    ASSERT_NE(nullptr, frame);
    // Atomic because the driver thread sets it while this thread polls it in the pump.
    std::atomic<bool> ended{false};
    std::thread person([&] {
        driver(frame);
        ended = true;
    });
    // This thread owns the frame, so it must keep serving messages: the driver's clicks and
    // SendMessage calls are handled only while it pumps.
    windowtests::PumpUntil([&] { return ended.load(); }, 90000);
    person.join();
    // The driver may return before the frame is destroyed; pumping on lets that finish.
    windowtests::PumpUntil([&] { return !::IsWindow(frame); }, 10000);
}

void FrameSession::CloseFrame(HWND frame)
{
    RECT window{};
    ::GetWindowRect(frame, &window);
    // The glyph is hit by a fixed offset from the top right corner: with right 800 and top 100 the
    // click lands at 786, 113.
    windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
    HWND box = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000);
    Check(box != nullptr, "the close question");
    if (!box)
        return;
    ClickControl(box, IDOK);
    Check(WaitFor([&] { return !::IsWindow(frame); }), "the frame ends");
}

std::wstring FrameSession::AnswerMessageBox(DWORD timeoutMs)
{
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindMessageBox()) != nullptr; }, timeoutMs))
        return L"";
    windowtests::WaitUntilReachable(::GetDlgItem(box, IDOK));
    // Read before the click, since the box may be destroyed by it.
    const std::wstring text = ControlText(box, 1014);
    ClickControl(box, IDOK);
    WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, 5000);
    return text;
}

bool FrameSession::NoMessageBoxUntil(const std::function<bool()>& ended, DWORD timeoutMs)
{
    WaitFor([&] { return ended() || FindMessageBox(); }, timeoutMs);
    // Both parts are needed: a box that came is answered and gives false, and a wait that ran out
    // without the end gives false as well.
    return AnswerMessageBox(0).empty() && ended();
}

void FrameSession::Check(bool ok, const std::string& what)
{
    if (!ok)
        m_failures.push_back(what);
}

void FrameSession::ReportFailures()
{
    for (const std::string& failure : m_failures)
        ADD_FAILURE() << failure << "\n" << ReadText(Folder() + L"Log\\Log.txt");
    // Cleared so that a test which reports early does not get the same failures again from
    // TearDown.
    m_failures.clear();
}

} // namespace suiteframe
