/*
 * Draws a bitmap button that shows a separate face while the mouse is over it. The first mouse
 * move sets the hover flag and starts a timer; each tick compares the mouse position with the
 * client area and, once it is outside, clears the flag, stops the timer and redraws. DrawItem
 * picks the face by that flag and by whether a hover bitmap is loaded. The handlers run inside
 * GuardedVia, which gets the button's own sink.
 */
#include "controls/BitmapButtonXP.h"
#include "foundation/logs/Guard.h"
#include <windowsx.h>

IMPLEMENT_DYNAMIC(CBitmapButtonXP, CBitmapButton)

BEGIN_MESSAGE_MAP(CBitmapButtonXP, CBitmapButton)
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// Replaces bitmap with the module's bitmap id; false (bitmap kept) when it does not load.
bool Replace(CBitmap& bitmap, HINSTANCE module, UINT id)
{
    // Loaded before the old bitmap is touched, so a failure leaves the button with the picture it
    // had.
    HBITMAP loaded = ::LoadBitmapW(module, MAKEINTRESOURCEW(id));
    if (!loaded)
        return false;
    bitmap.DeleteObject();
    // Attach makes the CBitmap the owner of the new handle, so the old one has to be deleted first
    // or it would leak.
    bitmap.Attach(loaded);
    return true;
}

} // namespace

CBitmapButtonXP::~CBitmapButtonXP()
{
    m_bmpHover.DeleteObject();
}

BOOL CBitmapButtonXP::LoadBitmaps(HINSTANCE module, UINT normal, UINT selected, UINT focus, UINT disabled)
{
    if (!Replace(m_bitmap, module, normal))
        return FALSE;
    // From here on a bitmap that fails is only noted: the others are still loaded, and the normal
    // one stays replaced even when the result is FALSE.
    BOOL all = TRUE;
    if (selected != 0 && !Replace(m_bitmapSel, module, selected))
        all = FALSE;
    if (disabled != 0 && !Replace(m_bitmapDisabled, module, disabled))
        all = FALSE;
    if (focus != 0 && !Replace(m_bitmapFocus, module, focus))
        all = FALSE;
    return all;
}

void CBitmapButtonXP::PreSubclassWindow()
{
    GuardedVia(m_guardSink, {L"CBitmapButtonXP::PreSubclassWindow"}, [&] {
        CBitmapButton::PreSubclassWindow();
        // The owner-draw style makes Windows send the drawing request that ends in DrawItem, even
        // for a button created without it.
        ModifyStyle(0, BS_OWNERDRAW);
    });
}

BOOL CBitmapButtonXP::DestroyWindow()
{
    return GuardedVia(m_guardSink, {L"CBitmapButtonXP::DestroyWindow"}, FALSE, [&] {
        // The timer belongs to the window, so it is stopped while the handle still exists.
        KillTimer(kHoverTimer);
        return CBitmapButton::DestroyWindow();
    });
}

void CBitmapButtonXP::DrawItem(LPDRAWITEMSTRUCT draw)
{
    GuardedVia(m_guardSink, {L"CBitmapButtonXP::DrawItem"}, [&] {
        if (m_bHover && m_bmpHover.m_hObject) {
            CDC* dc = CDC::FromHandle(draw->hDC);
            dc->SetBkMode(TRANSPARENT);
            DrawBitmap(dc, m_bmpHover, CRect(draw->rcItem));
        } else {
            CBitmapButton::DrawItem(draw);
        }
        // The keyboard focus: a dotted frame just inside the picture, once the
        // window shows keyboard cues.
        if (m_bShowFocus && (draw->itemState & ODS_FOCUS) && !(draw->itemState & ODS_NOFOCUSRECT)) {
            CRect focus(draw->rcItem);
            focus.DeflateRect(1, 1);
            ::DrawFocusRect(draw->hDC, &focus);
        }
    });
}

void CBitmapButtonXP::DrawBitmap(CDC* dc, CBitmap& bitmap, const CRect& rect)
{
    GuardedVia(m_guardSink, {L"CBitmapButtonXP::DrawBitmap"}, [&] {
        if (!bitmap.m_hObject)
            return;
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&bitmap);
        dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
        // The previous bitmap goes back in before the memory DC ends, since a bitmap still
        // selected into a DC cannot be deleted.
        memory.SelectObject(old);
    });
}

void CBitmapButtonXP::OnMouseMove(UINT, CPoint)
{
    GuardedVia(m_guardSink, {L"CBitmapButtonXP::OnMouseMove"}, [&] {
        // Mouse moves come in a stream; only the first one of a stay starts the timer and redraws.
        if (!m_bHover) {
            m_bHover = TRUE;
            SetTimer(kHoverTimer, kHoverPeriodMs);
            Invalidate(TRUE);
        }
        Default();
    });
}

void CBitmapButtonXP::OnTimer(UINT_PTR)
{
    GuardedVia(m_guardSink, {L"CBitmapButtonXP::OnTimer"}, [&] {
        // The position is packed in screen coordinates. The macros keep the sign, which matters on
        // a monitor left of or above the main one, where coordinates are negative.
        const DWORD position = ::GetMessagePos();
        CPoint pt(GET_X_LPARAM(position), GET_Y_LPARAM(position));
        ScreenToClient(&pt);
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(pt)) {
            m_bHover = FALSE;
            KillTimer(kHoverTimer);
            Invalidate(TRUE);
        }
        Default();
    });
}

void CBitmapButtonXP::OnLButtonDown(UINT, CPoint)
{
    GuardedVia(m_guardSink, {L"CBitmapButtonXP::OnLButtonDown"}, [&] {
        // Shows the ordinary faces during the press. The timer keeps running, and the next mouse
        // move sets the flag again.
        m_bHover = FALSE;
        Default();
    });
}

void CBitmapButtonXP::OnLButtonUp(UINT, CPoint)
{
    GuardedVia(m_guardSink, {L"CBitmapButtonXP::OnLButtonUp"}, [&] {
        m_bHover = FALSE;
        Default();
    });
}
