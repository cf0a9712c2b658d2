/*
 * Runs the cleaner's window on the test's own thread: message boxes are hooked first, then the
 * window is created modeless, clicked and pumped, and destroyed before the hook goes.
 */
#include "cleaner/tests/pages/PageTestSupport.h"
#include "foundation/state/ProgramState.h"
#include "cleaner/CleanerPage.h"
#include "testsupport/TestSupport.h"
#include <cstdio>

namespace cleanerpages {

void Pump()
{
    // Five rounds with pauses, about 50 ms, give worker threads time to post results.
    for (int i = 0; i < 5; ++i) {
        DoEvents();
        Sleep(10);
    }
}

void Click(CWnd* parent, UINT id)
{
    HWND control = ::GetDlgItem(parent->m_hWnd, id);
    // Sent, not posted: the handler has returned before Click does, even for a disabled button.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
}

bool Visible(CWnd* wnd)
{
    return wnd && wnd->m_hWnd && ::IsWindowVisible(wnd->m_hWnd);
}

void CleanerWindowTest::SetUp()
{
    m_log = std::make_unique<testsupport::ProgramLogWatch>();
    // The hook captures this, so it must not outlive the fixture.
    CCleanerPage::s_messageHook = [this](const CString& text, bool) -> INT_PTR {
        m_messages.push_back(ToUtf8(text));
        return IDOK;
    };
}

void CleanerWindowTest::TearDown()
{
    if (m_window && m_window->m_hWnd)
        m_window->DestroyWindow();
    m_window.reset();
    CCleanerPage::s_messageHook = nullptr;
    if (HasFailure())
        std::printf("program log:\n%s\n", m_log->Added().c_str());
}

void CleanerWindowTest::Open(bool suiteEdition)
{
    m_window = std::make_unique<CRegistryCleanerDlg>(nullptr, nullptr);
    // Set before Create, which initialises the dialog before returning.
    m_window->m_bSuiteEdition = suiteEdition;
    ASSERT_TRUE(m_window->Create(CRegistryCleanerDlg::IDD));
    Pump();
}

std::string CleanerWindowTest::TakeLastMessage()
{
    std::string last = m_messages.empty() ? std::string() : m_messages.back();
    m_messages.clear();
    return last;
}

} // namespace cleanerpages
