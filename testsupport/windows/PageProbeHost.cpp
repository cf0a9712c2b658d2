/*
 * Shows one page in a host window of its own and serves the thread's messages until that window is
 * destroyed.
 */
#include "testsupport/windows/PageProbeHost.h"

namespace pageprobe {
namespace {

class CProbeHost : public CWnd {
protected:
    // This quit message is what ends the loop in ShowPage; without it GetMessageW would go on
    // waiting after the close.
    void PostNcDestroy() override { ::PostQuitMessage(0); }
};

} // namespace

void ShowPage(LPCWSTR title, CDialog& page, const std::function<BOOL(CWnd& host)>& create)
{
    CProbeHost host;
    if (!host.CreateEx(0, nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                       CRect(40, 40, 40 + 660, 40 + 440), nullptr, 0))
        return;
    if (!create(host))
        return;
    CRect client;
    host.GetClientRect(&client);
    page.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The page sees each message first; once its window is gone, messages are only dispatched.
        if (!page.m_hWnd || !page.PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

} // namespace pageprobe
