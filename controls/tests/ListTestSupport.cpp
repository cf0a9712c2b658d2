/*
 * Forces a full repaint before taking a window's pixels, counts exact colour matches in them, and
 * copies list notifications into notices for later checks.
 */
#include "ListTestSupport.h"
#include "controls/HTMLListCtrl.h"

namespace listtests {

int CountPixels(const WindowPixels& pixels, const CRect& area, COLORREF colour, bool match)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if ((pixels.At(x, y) == colour) == match)
                ++count;
    return count;
}

WindowPixels PaintedPixels(CWnd& wnd)
{
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    windowtests::PumpPending();
    return WindowPixels(wnd);
}

BOOL NotifyHost::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    CWnd* child = CWnd::FromHandlePermanent(header->hwndFrom);
    // Only a CHTMLListCtrl in MFC's permanent map has its lParam read as HTMLLIST_NOTIFY; other
    // senders point to different structures, so they go to the base class unrecorded.
    if (child && child->IsKindOf(RUNTIME_CLASS(CHTMLListCtrl))) {
        auto* notify = reinterpret_cast<HTMLLIST_NOTIFY*>(lParam);
        notices.push_back({header->code, header->idFrom, header->hwndFrom, notify->nItemNo, notify->sItemText, notify->bChecked});
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

} // namespace listtests
