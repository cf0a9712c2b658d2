/*
 * Draws the static's text straight over what the dialog has painted: erasing does nothing, and
 * OnPaint turns the window style into DrawText flags.
 */
#include "suite/controls/TransparentStatic.h"
#include "classlib/Dc.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {

IMPLEMENT_DYNAMIC(CTransparentStatic, CStatic)

BEGIN_MESSAGE_MAP(CTransparentStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

UINT CTransparentStatic::DrawTextFlags(DWORD style)
{
    // SS_RIGHT alone gives DT_RIGHT and DT_WORDBREAK; SS_CENTER with SS_CENTERIMAGE gives
    // DT_CENTER, DT_VCENTER and DT_SINGLELINE, without word breaking.
    UINT flags = 0;
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_RIGHT)
        flags |= DT_RIGHT;
    else if (type == SS_CENTER)
        flags |= DT_CENTER;
    // DrawText centres vertically only when DT_SINGLELINE is set too.
    if (style & SS_CENTERIMAGE)
        flags |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_NOPREFIX)
        flags |= DT_NOPREFIX;
    // The ellipsis styles are values of a two-bit field, not separate flags, so they are compared
    // under the mask.
    if (style & SS_ELLIPSISMASK) {
        flags |= DT_WORD_ELLIPSIS;
        if ((style & SS_ELLIPSISMASK) == SS_ENDELLIPSIS)
            flags |= DT_END_ELLIPSIS;
        else if ((style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS)
            flags |= DT_PATH_ELLIPSIS;
    }
    // Single-line types (simple, left-no-wrap, the image types) and the
    // ellipsis styles never break lines.
    if (!(style & 0xC20C))
        flags |= DT_WORDBREAK;
    return flags;
}

void CTransparentStatic::OnPaint()
{
    CPaintDC dc(this);
    SuiteGuarded({L"CTransparentStatic::OnPaint"}, [&] {
        CRect client;
        GetClientRect(&client);
        CString text;
        GetWindowText(text);
        CFont* font = GetFont();
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(text, client, DrawTextFlags(GetStyle()));
        // Takes the control's font out of the DC before the DC is released.
        if (old)
            dc.SelectObject(old);
    });
}

}  // namespace suite
