/*
 * Handles painting, width dragging and first-column sorting for the header of a tree-list.
 * SetTreeList hands over the tree-list and its frame; without a tree-list the header still paints
 * and tracks but sorts nothing. A width drag runs from OnBeginTrack, which notes the column,
 * through OnTrack to OnLButtonUp, which enforces the minimum and forgets the column. DrawItem ends
 * by comparing the columns' total width with the one the tree-list has cached, so it is a repaint
 * that carries a width change over to the rows.
 */
#include "controls/NewHeaderCtrl.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "controls/NewTreeListCtrl.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include <iterator>

IMPLEMENT_DYNAMIC(CNewHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CNewHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_NOTIFY_REFLECT(HDN_BEGINTRACKW, &CNewHeaderCtrl::OnBeginTrack)
    ON_NOTIFY_REFLECT(HDN_BEGINTRACKA, &CNewHeaderCtrl::OnBeginTrack)
    ON_NOTIFY_REFLECT(HDN_TRACKW, &CNewHeaderCtrl::OnTrack)
    ON_NOTIFY_REFLECT(HDN_TRACKA, &CNewHeaderCtrl::OnTrack)
    ON_NOTIFY_REFLECT(HDN_ENDDRAG, &CNewHeaderCtrl::OnEndDrag)
END_MESSAGE_MAP()

void CNewHeaderCtrl::SetTreeList(CNewTreeListCtrl* treeList, CLoomwatchTreeCtrl* frame)
{
    m_treeList = treeList;
    m_frame = frame;
}

void CNewHeaderCtrl::SetOwnerDrawColumn(int column)
{
    Guarded({L"CNewHeaderCtrl::SetOwnerDrawColumn"}, [&] {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!GetItem(column, &item))
            return;
        // The format is read first and written back with one more bit, so the column keeps its
        // alignment and text flags; HDF_OWNERDRAW alone would clear them.
        item.fmt |= HDF_OWNERDRAW;
        SetItem(column, &item);
        Invalidate(TRUE);
    });
}

void CNewHeaderCtrl::SetRedrawParent(BOOL redraw)
{
    m_redrawParent = redraw;
}

CWnd* CNewHeaderCtrl::GetDialog() const
{
    CWnd* frame = GetParent();
    return frame ? frame->GetParent() : nullptr;
}

// Recognises the dialog by its window title, so changing a title switches off sorting and width
// syncing there. The details title must match exactly, the recover-backup title in any case.
BOOL CNewHeaderCtrl::IsSortingDialog() const
{
    CWnd* dialog = GetDialog();
    if (!dialog)
        return FALSE;
    CString caption;
    dialog->GetWindowText(caption);
    return caption == CSTR_TITLE_REGISTRY_CLEANER_DETAILS || caption.CompareNoCase(CSTR_TITLE_RECOVER_BACKUP) == 0;
}

void CNewHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT draw)
{
    Guarded({L"CNewHeaderCtrl::DrawItem"}, [&] {
        CDC* dc = CDC::FromHandle(draw->hDC);
        int saved = dc->SaveDC();
        CRect rect(draw->rcItem);
        dc->DrawEdge(&rect, EDGE_RAISED, BF_RECT);
        dc->IntersectClipRect(&rect);
        int margin = 2 * dc->GetTextExtent(L" ").cx;

        wchar_t text[256] = {};   // up to 255 characters and the terminating zero
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = (int)std::size(text);
        GetItem((int)draw->itemID, &item);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS;
        format |= (item.fmt & HDF_CENTER) ? DT_CENTER : (item.fmt & HDF_RIGHT) ? DT_RIGHT : DT_LEFT;
        if (draw->itemState == ODS_SELECTED) {
            // DT_VCENTER centres between top and bottom, so lowering the top by 2 moves the text
            // down by 1: in a band from 0 to 20 the centre goes from 10 to 11.
            rect.OffsetRect(1, 0);
            rect.top += 2;
        }
        rect.left += margin;
        rect.right -= margin;
        // A column narrower than its two margins shows no text.
        if (rect.left < rect.right)
            dc->DrawText(text, -1, &rect, format);
        dc->RestoreDC(saved);
        SyncColumnsWidth();
    });
}

void CNewHeaderCtrl::SyncColumnsWidth()
{
    if (!m_treeList || !IsSortingDialog())
        return;
    int total = 0;
    for (int column = 0; column < GetItemCount(); ++column) {
        CRect rect;
        GetItemRect(column, &rect);
        total += rect.Width();
    }
    // Equal totals must end here: this runs from painting, and an Invalidate on each pass would
    // keep the tree-list repainting.
    if (total == m_treeList->GetColumnsWidth())
        return;
    m_treeList->RecalcColumnsWidth();
    if (m_frame)
        m_frame->ResetScrollBar();
    m_treeList->Invalidate(TRUE);
}

void CNewHeaderCtrl::OnPaint()
{
    Guarded({L"CNewHeaderCtrl::OnPaint"}, [&] {
        CPaintDC dc(this);
        // CPaintDC has already begun the paint, so the control is given its DC in wParam to draw
        // into.
        DefWindowProc(WM_PAINT, (WPARAM)dc.m_hDC, 0);
    });
}

void CNewHeaderCtrl::OnLButtonDown(UINT flags, CPoint pt)
{
    Guarded({L"CNewHeaderCtrl::OnLButtonDown"}, [&] {
        HDITEMW first{};
        first.mask = HDI_WIDTH;
        int firstWidth = GetItem(0, &first) ? first.cxy : 0;
        if (pt.x < firstWidth) {
            // Only the two dialogs whose rows sort take a press on the first column.
            if (!IsSortingDialog())
                return;
            if (m_treeList && GetItemCount() > 1) {
                // The direction starts as TRUE and is inverted before use, so the first press
                // sorts descending and the second ascending.
                m_treeList->SortItems(0, !m_sortDirection);
                m_sortDirection = !m_sortDirection;
            }
        }
        Default();
    });
}

void CNewHeaderCtrl::OnLButtonUp(UINT flags, CPoint pt)
{
    Guarded({L"CNewHeaderCtrl::OnLButtonUp"}, [&] {
        if (m_redrawParent)
            if (CWnd* dialog = GetDialog())
                dialog->Invalidate(TRUE);
        // Must run before the width check: it ends the drag and sets the final width, which is
        // then read back. A column released at 20 pixels is widened to 50.
        Default();
        // The header control takes the width from the pointer whatever the
        // tracking notifications answered: the tracked column is held here.
        if (m_trackedColumn >= 0) {
            HDITEMW item{};
            item.mask = HDI_WIDTH;
            if (GetItem(m_trackedColumn, &item) && item.cxy < kMinTrackWidth) {
                item.cxy = kMinTrackWidth;
                SetItem(m_trackedColumn, &item);
            }
            m_trackedColumn = -1;
        }
    });
}

void CNewHeaderCtrl::OnBeginTrack(NMHDR* header, LRESULT* result)
{
    *result = FALSE;
    m_trackedColumn = reinterpret_cast<NMHEADERW*>(header)->iItem;
}

void CNewHeaderCtrl::OnTrack(NMHDR* header, LRESULT* result)
{
    *result = FALSE;
    Guarded({L"CNewHeaderCtrl::OnTrack"}, [&] {
        // The A and W forms of the notification differ only in the item's text.
        auto* notify = reinterpret_cast<NMHEADERW*>(header);
        if (notify->pitem && (notify->pitem->mask & HDI_WIDTH) && notify->pitem->cxy < kMinTrackWidth)
            notify->pitem->cxy = kMinTrackWidth;
    });
}

// FALSE lets the control itself put the dragged column in its new place.
void CNewHeaderCtrl::OnEndDrag(NMHDR* header, LRESULT* result)
{
    *result = FALSE;
}
