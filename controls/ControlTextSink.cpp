/*
 * Sets a run's text at once or posts it to the window's thread.
 */
#include "controls/ControlTextSink.h"

void CControlTextSink::ShowRunText(RunLine line, const CString& text)
{
    const int id = line == RunLine::Status ? m_statusId : m_countId;
    if (!id)
        return;
    // Captures copies, since a posted call can run after this method has returned.
    auto show = [parent = m_parent, window = m_window, id, text] {
        if (HWND control = ::GetDlgItem(window ? window->GetSafeHwnd() : parent, id))
            ::SetWindowTextW(control, text);
    };
    if (::GetCurrentThreadId() == m_calls.ThreadId())
        show();
    else
        m_calls.Post(show);
}
