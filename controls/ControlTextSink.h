// CControlTextSink: a run's texts shown in controls of a window. Each line
// of the run (RunLine) goes to the control of the parent window with the id
// given for it. A text from the window's own thread is set at once, in the
// handler that made it; one from another thread is set on the window's
// thread through its CWindowThreadCalls, so the run's worker never touches a
// control. A control that is not there when the text arrives (not made yet,
// gone) gets nothing.
#pragma once
#include "classlib/Afx.h"
#include "classlib/WindowThreadCalls.h"
#include "foundation/state/RunProgressSink.h"

class CControlTextSink : public IRunProgressSink {
public:
    // statusId, countId: the controls of parent for the two lines; 0 for a
    // line the window does not show.
    CControlTextSink(CWindowThreadCalls& calls, HWND parent, int statusId, int countId = 0)
        : m_calls(calls), m_parent(parent), m_statusId(statusId), m_countId(countId)
    {
    }
    // The same for a window that is made after the sink (a page's member):
    // its handle is read when a text arrives.
    CControlTextSink(CWindowThreadCalls& calls, CWnd& parent, int statusId, int countId = 0)
        : m_calls(calls), m_window(&parent), m_statusId(statusId), m_countId(countId)
    {
    }

    void ShowRunText(RunLine line, const CString& text) override;

private:
    CWindowThreadCalls& m_calls;
    HWND m_parent = nullptr;
    CWnd* m_window = nullptr;
    int m_statusId;
    int m_countId;
};
