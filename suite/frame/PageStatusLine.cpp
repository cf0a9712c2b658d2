/*
 * Shows a run's status text in one control of a page, keeping a copy of the text for a posted
 * call.
 */
#include "suite/frame/PageStatusLine.h"
#include <string>

void CPageStatusLine::ShowRunText(RunLine line, const CString& text)
{
    if (line != RunLine::Status)
        return;
    auto show = [&page = m_page, id = m_controlId, shown = std::wstring(text.GetString())] {
        page.SetDlgItemText(id, shown.c_str());
    };
    if (::GetCurrentThreadId() == m_calls.ThreadId())
        show();
    else
        m_calls.Post(show);
}
