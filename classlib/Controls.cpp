/*
 * Turns the owner-draw messages that a parent receives into virtual calls on the control, and
 * holds the wrapper members too long for the header. A message enters through a control's
 * OnChildNotify, goes to ReflectChildNotify first and, if not handled there, to the shared
 * template DrawOrMeasure. The bitmap button builds on this path: AutoLoad attaches to a dialog
 * button, loads its bitmaps and makes it owner-drawn, after which drawing requests reach its
 * DrawItem.
 */
#include "classlib/Controls.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

// The parent's WM_DRAWITEM/WM_MEASUREITEM for an owner-drawn control: the
// control's map first, then its virtual DrawItem/MeasureItem.
template <class Control>
BOOL DrawOrMeasure(Control* control, UINT message, LPARAM lParam, LRESULT* result)
{
    // Other messages return FALSE with *result untouched, so the caller can go on handling them.
    if (message == WM_DRAWITEM) {
        control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if constexpr (requires { control->MeasureItem(nullptr); }) {
        // Compiled just for classes that have a MeasureItem, here the list box and the combo box.
        // For buttons and statics the last branch makes WM_MEASUREITEM count as not handled.
        if (message != WM_MEASUREITEM)
            return FALSE;
        control->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return FALSE;
    }
    *result = TRUE;
    return TRUE;
}

} // namespace

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The || matters: DrawItem runs just when the reflected message was not handled, so a handler
    // in the control's map replaces the virtual call.
    return ReflectChildNotify(message, wParam, lParam, result) || DrawOrMeasure(this, message, lParam, result);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result) || DrawOrMeasure(this, message, lParam, result);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result) || DrawOrMeasure(this, message, lParam, result);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result) || DrawOrMeasure(this, message, lParam, result);
}

void CListBox::GetText(int index, CString& text) const
{
    // The length is asked first because LB_GETTEXT writes into the buffer without knowing its
    // size. A bad index gives LB_ERR (-1), which must not be used as a length.
    int length = GetTextLen(index);
    if (length == LB_ERR) {
        text.Empty();
        return;
    }
    GetText(index, text.GetBufferSetLength(length));
    text.ReleaseBuffer();
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const
{
    DWORD answer = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    // The high word is nonzero when pt lies outside the client area; the low word is then the
    // nearest item. Indexes are therefore limited to 16 bits.
    outside = HIWORD(answer);
    return LOWORD(answer);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    int length = GetLBTextLen(index);
    if (length == CB_ERR) {
        text.Empty();
        return;
    }
    GetLBText(index, text.GetBufferSetLength(length));
    text.ReleaseBuffer();
}

int CScrollBar::GetScrollLimit() const
{
    SCROLLINFO info{};
    GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
    // The highest position the thumb can reach, since a page occupies the end of the range. With
    // nMax 99 and nPage 10 it is 99 - 9 = 90; with no page it is nMax.
    return info.nMax - (info.nPage ? (int)info.nPage - 1 : 0);
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled)
{
    // An id of 0 becomes a null name, which the other overload takes as no bitmap for that state.
    // up has no such check, as it is required.
    return LoadBitmaps(MAKEINTRESOURCEW(up), down ? MAKEINTRESOURCEW(down) : nullptr,
                       focus ? MAKEINTRESOURCEW(focus) : nullptr, disabled ? MAKEINTRESOURCEW(disabled) : nullptr);
}

BOOL CBitmapButton::LoadBitmaps(LPCWSTR up, LPCWSTR down, LPCWSTR focus, LPCWSTR disabled)
{
    // The old bitmaps go first, so after a failed load of up the button has none at all.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(up))
        return FALSE;
    // A missing optional bitmap makes the result FALSE, but the others are still loaded and
    // usable.
    BOOL all = TRUE;
    if (down && !m_bitmapSel.LoadBitmap(down))
        all = FALSE;
    if (focus && !m_bitmapFocus.LoadBitmap(focus))
        all = FALSE;
    if (disabled && !m_bitmapDisabled.LoadBitmap(disabled))
        all = FALSE;
    return all;
}

void CBitmapButton::SizeToContent()
{
    BITMAP info{};
    if (m_bitmap.m_hObject && m_bitmap.GetBitmap(&info))
        SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    CString caption;
    GetWindowText(caption);
    // LoadBitmaps also returns FALSE when just an optional bitmap is missing. The second test
    // makes the up bitmap alone decide: for the caption "OK", "OKU" must exist, while "OKD", "OKF"
    // and "OKX" may be absent.
    if (!LoadBitmaps(caption + L"U", caption + L"D", caption + L"F", caption + L"X") && !m_bitmap.m_hObject)
        return FALSE;
    // The button type is a number in the low bits, not a set of flags, so the whole type field is
    // cleared before BS_OWNERDRAW is put in.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    SizeToContent();
    return TRUE;
}

// The bitmap of the state (down, focused, disabled; up when the state's own
// is missing), copied into the button's item rectangle.
void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CBitmap* bitmap = &m_bitmap;
    // The order decides when several states hold: a pressed button that also has the focus shows
    // the down bitmap, if there is one.
    if ((draw->itemState & ODS_SELECTED) && m_bitmapSel.m_hObject)
        bitmap = &m_bitmapSel;
    else if ((draw->itemState & ODS_FOCUS) && m_bitmapFocus.m_hObject)
        bitmap = &m_bitmapFocus;
    else if ((draw->itemState & ODS_DISABLED) && m_bitmapDisabled.m_hObject)
        bitmap = &m_bitmapDisabled;
    if (!bitmap->m_hObject)
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(bitmap);
    CRect rect(draw->rcItem);
    // Copies pixel for pixel without scaling, which is why SizeToContent fits the button to the
    // bitmap.
    dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into one device context at a time, so it is released here for the
    // next drawing or for deletion.
    memory.SelectObject(old);
}
