#include "controls/ControlTextSink.h"

void CControlTextSink::ShowRunText(RunLine line, const CString& text)
{
    const int id = line == RunLine::Status ? m_statusId : m_countId;
    if (!id)
        return;
    m_calls.Post([parent = m_parent, id, text] {
        if (HWND control = ::GetDlgItem(parent, id))
            ::SetWindowTextW(control, text);
    });
}
