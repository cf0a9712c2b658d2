/*
 * Builds a tree-list over a frame that records what it is sent, and drives and measures it by
 * window messages. The host's windows are made from the outside in: the dialog, then the frame as
 * its child, then the tree-list over the frame. The mouse helpers pump the calling thread's queue,
 * so they belong on the thread that made the windows.
 */
#include "testsupport/windows/TreeListTestSupport.h"

namespace treelisttests {

BEGIN_MESSAGE_MAP(RecordingFrame, CStatic)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void RecordingFrame::OnLButtonDown(UINT, CPoint)
{
    // The raw wParam and lParam are kept, not the unpacked handler arguments, so a test can
    // compare them bit for bit with what was sent.
    const MSG* msg = GetCurrentMessage();
    received.push_back({WM_LBUTTONDOWN, msg->wParam, msg->lParam});
}

void RecordingFrame::OnLButtonDblClk(UINT, CPoint)
{
    const MSG* msg = GetCurrentMessage();
    received.push_back({WM_LBUTTONDBLCLK, msg->wParam, msg->lParam});
}

TreeListHost::TreeListHost(LPCWSTR caption, bool initialize)
{
    windowtests::CreateHost(dialog, CRect(0, 0, 480, 300), caption);
    frame.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 260), &dialog, 100);
    if (initialize)
        treeList.InitializeTreeCtrl();
}

HTREEITEM AddEntry(CLoomwatchTreeCtrl& treeList, HTREEITEM parent, LPCWSTR text)
{
    return treeList.InsertChild(parent, text, L"", L"", L"", L"", L"", 0);
}

HTREEITEM AddRootWithColumn5(CNewTreeListCtrl& tree, LPCWSTR name, LPCWSTR column5)
{
    HTREEITEM row = tree.InsertItem(name, 0, 0);
    for (LPCWSTR text : {L"", L"", L"", L"", column5})
        tree.SetItemText(row, 0, text);
    return row;
}

void Click(CWnd& wnd, CPoint pt)
{
    wnd.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    windowtests::PumpPending();
}

void DoubleClick(CWnd& wnd, CPoint pt)
{
    wnd.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    wnd.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    windowtests::PumpPending();
}

int FindHit(CTreeCtrl& tree, HTREEITEM item, UINT flag)
{
    CRect row;
    tree.GetItemRect(item, &row, FALSE);
    // Starts at client x 0 and tests the row's middle height pixel by pixel. One shared bit is
    // enough: a mask of several flags stops at whichever part comes first.
    for (int x = 0; x < row.right; ++x) {
        UINT flags = 0;
        if (tree.HitTest(CPoint(x, row.CenterPoint().y), &flags) == item && (flags & flag))
            return x;
    }
    return -1;
}

COLORREF PixelAt(CWnd& wnd, CPoint pt)
{
    // Paints what is still invalid first; otherwise the pixel could show the state before the last
    // change.
    wnd.UpdateWindow();
    CClientDC dc(&wnd);
    return dc.GetPixel(pt);
}

int HeaderWidth(CHeaderCtrl& header, int column)
{
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    return header.GetItem(column, &item) ? item.cxy : -1;
}

void SetHeaderWidth(CHeaderCtrl& header, int column, int width)
{
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    header.SetItem(column, &item);
}

} // namespace treelisttests
