// The tree-list's check boxes and its mouse presses.
#include "controls/NewTreeListCtrl.h"
#include "foundation/logs/Guard.h"

BOOL CNewTreeListCtrl::GetCheck(HTREEITEM item) const
{
    return GuardedVia(m_guardSink, {m_logClass, L"SetCheck"}, FALSE, [&] {
        return item && GetState(item) != kUnchecked;
    });
}

// Without a row it calls itself once for each root row. Rows deeper than the direct children of
// the given row keep their state.
BOOL CNewTreeListCtrl::SetCheckAll(BOOL check, HTREEITEM item)
{
    return GuardedVia(m_guardSink, {m_logClass, L"SetCheckAll"}, FALSE, [&] {
        if (!item) {
            for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
                SetCheckAll(check, root);
            return TRUE;
        }
        int state = check ? kChecked : kUnchecked;
        SetState(item, state);
        if (ItemHasChildren(item))
            for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
                SetState(child, state);
        return TRUE;
    });
}

// A row with children passes its new state down to them; a row without children passes its state
// up to its parent.
void CNewTreeListCtrl::ToggleCheck(HTREEITEM item)
{
    BOOL check = GetState(item) == kUnchecked;
    if (ItemHasChildren(item)) {
        SetCheckAll(check, item);
        return;
    }
    SetState(item, check ? kChecked : kUnchecked);
    HTREEITEM parent = GetParentItem(item);
    if (!parent)
        return;
    // One unchecked child is enough to uncheck the parent; its other children stay as they are.
    if (!check) {
        if (GetCheck(parent))
            SetState(parent, kUnchecked);
        return;
    }
    // The parent is checked only when no child is left unchecked. The clicked row is among these
    // children, so its own state has to be set before the loop: with states 2, 1, 2 a click on the
    // second row makes all three 2, and the parent follows.
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child))
        if (GetState(child) == kUnchecked)
            return;
    SetState(parent, kChecked);
}

// The rows are drawn scrolled by the horizontal offset: a press is tested
// where it lies in the unscrolled tree, so that it acts on what is seen.
void CNewTreeListCtrl::OnLButtonDown(UINT flags, CPoint pt)
{
    GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"OnLButtonDown"}, [&] {
        // The offset is 0 or negative: at -120, a press at x 30 lies at 150 in the tree.
        CPoint inTree(pt.x - m_nOffset, pt.y);
        UINT hit = 0;
        HTREEITEM item = HitTest(inTree, &hit);
        if (item && (hit & (TVHT_ONITEMINDENT | TVHT_ONITEM | TVHT_ONITEMRIGHT)))
            SelectItem(item);
        if (item && (hit & TVHT_ONITEMSTATEICON))
            ToggleCheck(item);
        if (m_nColumns == 0 || inTree.x < GetColumnWidth(0)) {
            UINT buttonHit = 0;
            HitTest(inTree, &buttonHit);
            // The parent hears of a press on the expand button before the tree view acts on it;
            // the zeros carry no position.
            if (buttonHit & TVHT_ONITEMBUTTON)
                GetParent()->SendMessage(WM_LBUTTONDOWN, 0, 0);
        }
        SetFocus();
        DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(inTree.x, inTree.y));
    });
}

void CNewTreeListCtrl::OnLButtonDblClk(UINT flags, CPoint pt)
{
    GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"OnLButtonDblClk"}, [&] {
        CPoint inTree(pt.x - m_nOffset, pt.y);
        // Only a double click in the first column reaches the tree view's own handling; the parent
        // is told afterwards for any column.
        if (m_nColumns == 0 || inTree.x < GetColumnWidth(0))
            DefWindowProc(WM_LBUTTONDBLCLK, flags, MAKELPARAM(inTree.x, inTree.y));
        SetFocus();
        GetParent()->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    });
}
