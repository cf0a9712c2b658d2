#include "testsupport/windows/SuiteFrameDriving.h"
#include "suite/controls/Outlook2Ctrl.h"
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

bool RegisterStandInFirewall(const std::wstring& folder)
{
    HMODULE firewall = ::LoadLibraryW((folder + L"SievelineFirewall.dll").c_str());
    if (!firewall)
        return false;
    auto registerServer = reinterpret_cast<HRESULT(__stdcall*)()>(
        reinterpret_cast<void*>(::GetProcAddress(firewall, "DllRegisterServer")));
    const bool registered = registerServer && registerServer() == S_OK;
    ::FreeLibrary(firewall);
    return registered;
}

HWND VisiblePage(HWND frame)
{
    HWND view = ::GetDlgItem(frame, 0xE900);
    for (HWND child = view ? ::GetWindow(view, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            return child;
    return nullptr;
}

HWND OpenByTheBar(HWND frame, int index, const std::wstring& title, UINT titleId, DWORD timeoutMs)
{
    using suite::COutlook2Ctrl;
    HWND bar = ::GetDlgItem(frame, COutlook2Ctrl::kControlId);
    RECT client{};
    ::GetClientRect(bar, &client);
    POINT row{(client.right - COutlook2Ctrl::kRightStrip) / 2,
              COutlook2Ctrl::kTitleHeight + COutlook2Ctrl::kSeparatorStep + index * COutlook2Ctrl::kSubItemHeight +
                  COutlook2Ctrl::kSubItemHeight / 2};
    ::ClientToScreen(bar, &row);
    windowtests::ClickAtScreen(row);
    const DWORD start = ::GetTickCount();
    for (;;) {
        HWND shown = VisiblePage(frame);
        if (shown && TextOf(::GetDlgItem(shown, titleId)) == title)
            return shown;
        if (::GetTickCount() - start > timeoutMs)
            return nullptr;
        ::Sleep(20);
    }
}

} // namespace suitetests
