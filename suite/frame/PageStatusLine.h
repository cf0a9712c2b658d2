// CPageStatusLine: a run's status line shown in a control of its page. A text
// from the page's own thread is set at once, in the handler that made it; one
// from another thread is set on the page's thread through its
// CWindowThreadCalls. The run's other lines are not shown.
#pragma once
#include "classlib/Afx.h"
#include "classlib/WindowThreadCalls.h"
#include "foundation/state/RunProgressSink.h"

class CPageStatusLine : public IRunProgressSink {
public:
    CPageStatusLine(CWindowThreadCalls& calls, CWnd& page, int controlId)
        : m_calls(calls), m_page(page), m_controlId(controlId)
    {
    }
    void ShowRunText(RunLine line, const CString& text) override;

private:
    CWindowThreadCalls& m_calls;
    CWnd& m_page;
    int m_controlId;
};
