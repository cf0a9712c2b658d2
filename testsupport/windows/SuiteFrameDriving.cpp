/*
 * Finds the frame's parts by control id and works them through real clicks at the screen.
 * OpenByTheBar computes a row from the bar's layout constants, clicks it once the bar is ready and
 * recognises the page that appears by its title. The suiteframe functions build their paths from
 * the folder of the running executable, so the current directory does not matter, and
 * CArdentisHost keeps the library, its export and the host window together for as long as frames
 * are opened.
 */
#include "testsupport/windows/SuiteFrameDriving.h"
#include "suite/controls/Outlook2Ctrl.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/windows/WindowTestSupport.h"

namespace suitetests {

namespace {

std::wstring TextOf(HWND window)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

} // namespace

bool RegisterServerIn(const std::wstring& folder, const wchar_t* dll)
{
    HMODULE module = ::LoadLibraryW((folder + dll).c_str());
    if (!module)
        return false;
    auto registerServer =
        reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(::GetProcAddress(module, "DllRegisterServer")));
    // Only S_OK counts; a missing export or another success code such as S_FALSE gives false.
    const bool registered = registerServer && registerServer() == S_OK;
    ::FreeLibrary(module);
    return registered;
}

bool RegisterStandInFirewall(const std::wstring& folder) { return RegisterServerIn(folder, L"SievelineFirewall.dll"); }

HWND VisiblePage(HWND frame)
{
    HWND view = ::GetDlgItem(frame, 0xE900);
    for (HWND child = view ? ::GetWindow(view, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            return child;
    return nullptr;
}

namespace {

// The middle of the bar's sub-item at index, at the screen.
POINT RowOf(HWND bar, int index)
{
    using suite::COutlook2Ctrl;
    RECT client{};
    ::GetClientRect(bar, &client);
    // Rows are counted from below the title and the separator, and the added half height aims at a
    // row's middle: index 2 lies two and a half sub-item heights down. The right strip is left out
    // before halving the width.
    POINT row{(client.right - COutlook2Ctrl::kRightStrip) / 2,
              COutlook2Ctrl::kTitleHeight + COutlook2Ctrl::kSeparatorStep + index * COutlook2Ctrl::kSubItemHeight +
                  COutlook2Ctrl::kSubItemHeight / 2};
    ::ClientToScreen(bar, &row);
    return row;
}

// The bar learns where its rows are as it paints them, and its first paint
// opens the first page: a click it takes from its queue before then (a busy
// machine delays a paint behind input) falls on no row.
bool BarIsReady(HWND frame, HWND bar, POINT row)
{
    // A pending update rectangle means the bar still has to paint. The hit test that follows makes
    // sure no other window covers the row, which would take the click instead.
    if (!bar || !::IsWindowVisible(bar) || !VisiblePage(frame) || ::GetUpdateRect(bar, nullptr, FALSE))
        return false;
    return ::WindowFromPoint(row) == bar;
}

} // namespace

HWND OpenByTheBar(HWND frame, int index, const std::wstring& title, UINT titleId, DWORD timeoutMs)
{
    HWND bar = ::GetDlgItem(frame, suite::COutlook2Ctrl::kControlId);
    POINT row{};
    // The row is computed again at each poll, so the click goes to where the bar stood when it was
    // found ready, even if the frame moved while waiting.
    if (!suiteframe::WaitFor([&] { return BarIsReady(frame, bar, row = RowOf(bar, index)); }, timeoutMs))
        return nullptr;
    windowtests::ClickAtScreen(row);
    HWND shown = nullptr;
    suiteframe::WaitFor([&] {
        shown = VisiblePage(frame);
        return shown && TextOf(::GetDlgItem(shown, titleId)) == title;
    }, timeoutMs);
    // The wait's result is not used, so the title is compared once more: after a timeout, shown
    // may still hold the page that was open before the click.
    return shown && TextOf(::GetDlgItem(shown, titleId)) == title ? shown : nullptr;
}

} // namespace suitetests

namespace suiteframe {

std::wstring TestFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Keeps the last backslash: "C:\t\a.exe" gives "C:\t\", so file names can be appended
    // directly.
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::wstring LanguageText(const wchar_t* key)
{
    wchar_t text[1024] = {};
    ::GetPrivateProfileStringW(L"Strings", key, L"", text, 1024,
                               (TestFolder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

std::wstring WindowText(HWND window)
{
    // A window of the UI thread answers while the driver thread asks; a
    // hung one does not keep the test.
    wchar_t text[4096] = {};
    ::SendMessageTimeoutW(window, WM_GETTEXT, 4096, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

POINT CenterOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool RegisterServer(const wchar_t* dll) { return suitetests::RegisterServerIn(TestFolder(), dll); }

std::wstring Folder() { return TestFolder(); }

CArdentisHost::CArdentisHost()
{
    m_library = ::LoadLibraryW((Folder() + L"ArdentisDLL.dll").c_str());
    if (m_library)
        m_open = reinterpret_cast<int(__cdecl*)(CWnd*, int)>(
            reinterpret_cast<void*>(::GetProcAddress(m_library, MAKEINTRESOURCEA(1))));
    windowtests::CreateHost(m_parent, CRect(0, 0, 300, 200), L"Suite host");
}

CArdentisHost::~CArdentisHost()
{
    // The window goes before the library is released.
    if (m_parent.m_hWnd)
        m_parent.DestroyWindow();
    if (m_library)
        ::FreeLibrary(m_library);
}

bool WaitForScannerPipe(DWORD timeoutMs)
{
    // WaitNamedPipeW returns at once when no such pipe exists yet, so the outer wait has to repeat
    // it until the server has created one.
    return WaitFor([] { return ::WaitNamedPipeW(suite::kScannerRequestPipe, 50) != FALSE; }, timeoutMs);
}

} // namespace suiteframe
