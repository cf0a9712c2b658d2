/*
 * Fills a two-level tree with check boxes from the privacy category groups and converts between
 * its ticks and a bit mask. Reading, setting and searching share one walk over the items, whose
 * item data holds the bit. The tick rules run at the start of a repaint: the present ticks are
 * compared with those saved by the previous pass, and the differences decide which other items
 * follow. The space key handler edits that saved state beforehand. The notification handlers
 * return FALSE, so the parent still receives what they handle.
 */
#include "suite/modules/privacy/PrivacyCategoryTree.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/modules/privacy/PrivacyOptionMask.h"
#include <windowsx.h>

namespace suite::privacy {

BEGIN_MESSAGE_MAP(CPrivacyCategoryTree, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, &CPrivacyCategoryTree::OnClick)
    ON_NOTIFY_REFLECT_EX(TVN_KEYDOWN, &CPrivacyCategoryTree::OnKeyDown)
    ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, &CPrivacyCategoryTree::OnCustomDraw)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, &CPrivacyCategoryTree::OnItemExpanded)
END_MESSAGE_MAP()

template <class Visit>
void CPrivacyCategoryTree::ForEachItem(Visit visit) const
{
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        visit(top);
        for (HTREEITEM child = GetChildItem(top); child; child = GetNextSiblingItem(child))
            visit(child);
    }
}

void CPrivacyCategoryTree::FillPrivacyTree(const TextOfKey& textOf)
{
    const TextOfKey text = textOf ? textOf : TextOfKey([](const wchar_t* key) { return TheArdentisApp().GetString(key); });
    DeleteAllItems();
    // The saved ticks are keyed by item handle, and the handles of deleted items mean nothing for
    // the new ones.
    m_lastTicks.clear();
    for (const PrivacyCategoryGroup& group : PrivacyCategoryGroups()) {
        HTREEITEM top = InsertItem(text(group.top.key).c_str());
        SetItemData(top, group.top.bit);
        for (const PrivacyCategory& child : group.children) {
            HTREEITEM item = InsertItem(text(child.key).c_str(), top);
            SetItemData(item, child.bit);
        }
        // Comes after the children are inserted, because an item without children cannot be
        // expanded.
        Expand(top, TVE_EXPAND);
    }
    // The check boxes of the new items come with the style set again.
    const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~LONG_PTR(TVS_CHECKBOXES));
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style | TVS_CHECKBOXES);
    ForEachItem([&](HTREEITEM item) { SetCheck(item, FALSE); });
}

DWORD CPrivacyCategoryTree::GetPrivacySetting() const
{
    DWORD mask = 0;
    ForEachItem([&](HTREEITEM item) {
        if (GetCheck(item))
            mask |= static_cast<DWORD>(GetItemData(item));
    });
    return mask;
}

void CPrivacyCategoryTree::SetPrivacySetting(DWORD mask)
{
    ForEachItem([&](HTREEITEM item) { SetCheck(item, (mask & GetItemData(item)) != 0); });
}

void CPrivacyCategoryTree::SetCheckAll(bool ticked)
{
    ForEachItem([&](HTREEITEM item) { SetCheck(item, ticked); });
}

HTREEITEM CPrivacyCategoryTree::ItemOfBit(DWORD bit) const
{
    HTREEITEM found = nullptr;
    ForEachItem([&](HTREEITEM item) {
        // The walk cannot stop early, so the test on found keeps the first match in tree order.
        if (!found && GetItemData(item) == bit)
            found = item;
    });
    return found;
}

void CPrivacyCategoryTree::SetChildren(HTREEITEM top, bool ticked)
{
    for (HTREEITEM child = GetChildItem(top); child; child = GetNextSiblingItem(child))
        if (bool(GetCheck(child)) != ticked)
            SetCheck(child, ticked);
}

void CPrivacyCategoryTree::KeepTicksConsistent()
{
    const auto wasUnticked = [&](HTREEITEM item) {
        const auto last = m_lastTicks.find(item);
        return last != m_lastTicks.end() && last->second && !GetCheck(item);
    };
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        if (wasUnticked(top)) {
            SetChildren(top, false);
            continue;
        }
        // Has to precede the ticking below. With a ticked top item and three ticked children,
        // unticking one child clears the top item here, so the other two stay ticked; in the
        // reverse order the child would be ticked again.
        for (HTREEITEM child = GetChildItem(top); child; child = GetNextSiblingItem(child))
            if (wasUnticked(child) && GetCheck(top))
                SetCheck(top, FALSE);
        if (GetCheck(top))
            SetChildren(top, true);
    }
    // Saved after the corrections, so the rules' own changes do not count as the user's at the
    // next pass.
    ForEachItem([&](HTREEITEM item) { m_lastTicks[item] = GetCheck(item) != FALSE; });
}

BOOL CPrivacyCategoryTree::OnClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The position is in screen coordinates and is read as signed values, since it can be negative
    // on a second monitor.
    const DWORD position = ::GetMessagePos();
    CPoint at(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    ScreenToClient(&at);
    UINT where = 0;
    // TVHT_ONITEM covers the check box too, so a click that ticks an item also selects it.
    if (HTREEITEM item = HitTest(at, &where); item && (where & TVHT_ONITEM))
        SelectItem(item);
    return FALSE;
}

BOOL CPrivacyCategoryTree::OnKeyDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(header);
    HTREEITEM item = GetSelectedItem();
    if (key->wVKey != VK_SPACE || !item)
        return FALSE;
    // A child's top item is unticked whatever the child's own state.
    // The top item's untick is the rule's, not the user's: its other children stay.
    if (HTREEITEM top = GetParentItem(item)) {
        SetCheck(top, FALSE);
        m_lastTicks[top] = false;
    }
    return FALSE;
}

BOOL CPrivacyCategoryTree::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    *result = CDRF_DODEFAULT;
    // The prepaint stage comes before the items are drawn, so the ticks are corrected first.
    if (reinterpret_cast<const NMCUSTOMDRAW*>(header)->dwDrawStage == CDDS_PREPAINT)
        KeepTicksConsistent();
    return FALSE;
}

BOOL CPrivacyCategoryTree::OnItemExpanded(NMHDR*, LRESULT* result)
{
    *result = 0;
    return FALSE;
}

} // namespace suite::privacy
