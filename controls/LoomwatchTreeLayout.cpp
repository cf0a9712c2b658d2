// The tree-list frame's layout and its sideways scrolling of the columns.
#include "controls/LoomwatchTreeCtrl.h"
#include "foundation/logs/Guard.h"
#include <algorithm>

namespace {

// Whole multiples of unit that hold total, at least one unit wide.
int HeaderWidth(int unit, int total)
{
    // An exact multiple gets one more unit: for a unit of 400, a total of 300 gives 400, 800 gives
    // 1200 and 1000 gives 1200. A unit of 0, from a window without width, returns the total and
    // avoids a division by zero.
    return unit > 0 ? std::max(unit, unit * (total / unit + 1)) : total;
}

} // namespace

// GetWindowRect answers in screen coordinates, so the result is converted before it can place a
// child of the dialog.
CRect CLoomwatchTreeCtrl::InDialog(CWnd& wnd) const
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    GetDialog()->ScreenToClient(&rect);
    return rect;
}

// A vertical range whose maximum is 0 counts as no scroll bar, and so does a failed query.
BOOL CLoomwatchTreeCtrl::VerticalScrollVisible()
{
    return GuardedVia(m_guardSink, {m_logClass, L"VerticalScrollVisibl"}, FALSE, [&] {
        SCROLLINFO info{sizeof(info), SIF_RANGE};
        return m_treeList.GetScrollInfo(SB_VERT, &info, SIF_RANGE) && info.nMax != 0;
    });
}

// left is 0 or the negative scroll offset, which slides the header along with the columns. The
// height is read back and passed on unchanged.
void CLoomwatchTreeCtrl::PlaceHeader(int left, int width)
{
    CRect header;
    m_treeList.m_wndHeader.GetWindowRect(&header);
    m_treeList.m_wndHeader.SetWindowPos(nullptr, left, 0, width, header.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CLoomwatchTreeCtrl::ResetScrollBar()
{
    GuardedVia(m_guardSink, {m_logClass, L"ResetScrollBar"}, [&] {
        if (!m_initialized)
            return;
        CNewTreeListCtrl& tree = m_treeList;
        CScrollBar& bar = tree.m_horScrollBar;
        // The widths must be recalculated first, because the total read next decides between the
        // two layouts.
        tree.RecalcColumnsWidth();
        int total = tree.GetColumnsWidth();
        CRect treeRect, frame, header, barClient;
        tree.GetWindowRect(&treeRect);
        m_frame->GetWindowRect(&frame);
        tree.m_wndHeader.GetWindowRect(&header);
        bar.GetClientRect(&barClient);
        int scrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        int oldOffset = tree.m_nOffset;

        if (total <= treeRect.Width()) {
            bar.EnableWindow(FALSE);
            bar.ShowWindow(SW_HIDE);
            // OnSize reads a range maximum of 0 as a sign that no horizontal scroll bar is in use.
            bar.SetScrollRange(0, 0, TRUE);
            tree.m_nOffset = 0;
            PlaceHeader(0, HeaderWidth(frame.Width(), total));
            tree.MoveWindow(0, header.Height(), frame.Width() - 6, frame.Height() - header.Height() - 3);
        } else {
            // The scroll bar belongs to the dialog and does not vanish with a hidden tree, so it
            // is shown just when the tree is visible.
            if (tree.IsWindowVisible()) {
                bar.EnableWindow(TRUE);
                bar.ShowWindow(SW_SHOW);
            }
            if (treeRect.Width() != frame.Width()
                || treeRect.Height() != frame.Height() - barClient.Height() - header.Height()) {
                tree.MoveWindow(0, header.Height(), frame.Width() - 6,
                                frame.Height() - header.Height() - scrollHeight - 3);
                // The move changed the tree, and the scroll bar's width and page below need the
                // new size.
                tree.GetWindowRect(&treeRect);
            }
            CRect inDialog = InDialog(*m_frame);
            int width = treeRect.Width() - (VerticalScrollVisible() ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
            bar.MoveWindow(inDialog.left + 2, inDialog.bottom - scrollHeight, width, scrollHeight);
            SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
            info.nMin = 0;
            // The page shortens the travel: with columns 1000 wide and a tree of 394, the last
            // position is 1000 - 394 + 1 = 607.
            info.nMax = total;
            info.nPage = (UINT)treeRect.Width();
            bar.SetScrollInfo(&info, FALSE);
            CRect inFrame = header;
            m_frame->ScreenToClient(&inFrame);
            // The header's left edge holds the current scroll offset: a header at -120 in the
            // frame means position 120. If the range now ends at 80, the bar stops there and the
            // header is moved to -80.
            bar.SetScrollPos(-inFrame.left, TRUE);
            // Narrower columns may end the range before the header's place: both follow the bar.
            tree.m_nOffset = -bar.GetScrollPos();
            if (tree.m_nOffset != inFrame.left)
                PlaceHeader(tree.m_nOffset, header.Width());
            bar.EnableWindow(TRUE);
        }
        if (tree.m_nOffset != oldOffset)
            tree.Invalidate(TRUE);
    });
}

void CLoomwatchTreeCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    GuardedVia(m_guardSink, {m_logClass, L"OnHScroll"}, [&] {
        CNewTreeListCtrl& tree = m_treeList;
        CScrollBar& own = tree.m_horScrollBar;
        // Messages from other scroll bars of the dialog, or without a scroll bar control, are
        // ignored by comparing window handles.
        if (!m_initialized || !bar || bar->m_hWnd != own.m_hWnd)
            return;
        int current = own.GetScrollPos();
        int limit = own.GetScrollLimit();
        CRect client;
        tree.GetClientRect(&client);
        int page = client.Width();
        int next = current;
        switch (code) {
        // A line step is 6 pixels and stops at 0: 10 goes to 4, and 6 goes to 0.
        case SB_LINELEFT: next = current >= 7 ? current - 6 : 0; break;
        case SB_LINERIGHT: next = std::min(current + 6, limit - 1); break;
        case SB_PAGELEFT: next = current - page < 1 ? 0 : current - page; break;
        case SB_PAGERIGHT: next = current + page < limit - 1 ? current + page : limit - 1; break;
        case SB_LEFT: next = 0; break;
        case SB_RIGHT: next = limit - 1; break;
        case SB_THUMBPOSITION:
        // Thumb positions are rounded up to the next step of 6, beyond exact multiples too: 20
        // gives 24, 18 also gives 24, and 0 stays 0.
        case SB_THUMBTRACK: next = pos == 0 ? 0 : std::min<int>((int)(pos / 6) * 6 + 6, limit - 1); break;
        case SB_ENDSCROLL:
        default: next = current; break;
        }
        own.SetScrollPos(next, TRUE);
        // The bar keeps its position within its range (an empty range gives "limit - 1" = -1):
        // the columns follow where the bar stands.
        next = own.GetScrollPos();
        tree.m_nOffset = -next;
        // The shift is the old position minus the new one: going from 12 to 18 moves the picture 6
        // pixels to the left.
        tree.ScrollWindow(current - next, 0, &client, &client);
        CRect frame;
        m_frame->GetWindowRect(&frame);
        // The shifted header still has to cover the visible columns: a page of 390 and columns of
        // 1000 give a width of 1170.
        PlaceHeader(tree.m_nOffset, std::max(frame.Width(), HeaderWidth(page, tree.GetColumnsWidth())));
    });
}

void CLoomwatchTreeCtrl::OnSize()
{
    GuardedVia(m_guardSink, {m_logClass, L"OnSize"}, [&] {
        if (!m_initialized)
            return;
        CRect frame, header;
        m_frame->GetWindowRect(&frame);
        m_treeList.m_wndHeader.GetWindowRect(&header);
        int minPos = 0, maxPos = 0;
        m_treeList.m_horScrollBar.GetScrollRange(&minPos, &maxPos);
        int scrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        BOOL zoomed = GetDialog()->IsZoomed();
        // A zoomed dialog or an unused scroll bar takes 5 more pixels off: with a frame of 300 and
        // a scroll bar of 17 the height is 278 instead of 283. ResetScrollBar then settles the
        // final layout.
        int height = zoomed || maxPos == 0 ? frame.Height() - scrollHeight - 5 : frame.Height() - scrollHeight;
        m_treeList.MoveWindow(0, header.Height(), frame.Width() - 4, height);
        ResetScrollBar();
        m_treeList.m_horScrollBar.Invalidate(FALSE);
    });
}
