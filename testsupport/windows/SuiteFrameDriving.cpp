#include "testsupport/windows/SuiteFrameDriving.h"
#include "testsupport/windows/WindowTestSupport.h"

namespace suiteframe {

std::wstring Folder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::wstring LanguageText(const wchar_t* key)
{
    wchar_t text[512] = {};
    ::GetPrivateProfileStringW(L"Strings", key, L"", text, 512, (Folder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[4096] = {};
    ::GetWindowTextW(window, text, 4096);
    return text;
}

POINT CenterOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return done();
        ::Sleep(20);
    }
    return true;
}

HWND VisiblePage(HWND frame)
{
    // The view is the frame's pane (AFX_IDW_PANE_FIRST); the pages are its children.
    HWND view = ::GetDlgItem(frame, 0xE900);
    for (HWND child = view ? ::GetWindow(view, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            return child;
    return nullptr;
}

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
    if (m_parent.m_hWnd)
        m_parent.DestroyWindow();
    if (m_library)
        ::FreeLibrary(m_library);
}

} // namespace suiteframe
