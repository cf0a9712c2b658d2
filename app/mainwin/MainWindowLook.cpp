/*
 * Gives buttons their skins, moves controls in one batch and measures the client area for the
 * layout. CControlMoves collects moves through Move and applies them when the object is destroyed,
 * so its scope decides when the layout changes.
 */
#include "app/mainwin/MainWindowLook.h"
#include "app/mainwin/MainWindowIds.h"
#include "foundation/sysinfo/CPUInfo.h"

void OneFaceSkin(CxSkinButton& button, UINT face, UINT mask)
{
    button.SetSkin(face, face, face, face, face, mask, 0, 0, 0);
}

void DetailLinkSkin(CxSkinButton& button, UINT face, UINT mask, CFont* font)
{
    OneFaceSkin(button, face, mask);
    button.SetFont(font);
    button.SetTextColorA(RGB(159, 183, 250), RGB(159, 183, 250), RGB(204, 0, 0));
    button.m_bOffsetWhenPressed = FALSE;
}

CSize ControlSize(CWnd& window, int id)
{
    CRect rect;
    window.GetDlgItem(id)->GetWindowRect(&rect);
    return rect.Size();
}

CControlMoves::~CControlMoves()
{
    if (m_batch)
        EndDeferWindowPos(m_batch);
}

void CControlMoves::Move(int id, int x, int y, CSize size)
{
    HWND control = ::GetDlgItem(m_parent.m_hWnd, id);
    if (!control || !m_batch)
        return;
    // A negative width alone marks "keep the size"; the height is not tested.
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (size.cx < 0 ? SWP_NOSIZE : 0);
    // The handle may change with each call and is null after a failure; later moves and the
    // destructor then do nothing.
    m_batch = DeferWindowPos(m_batch, control, nullptr, x, y, size.cx, size.cy, flags);
}

MainLayoutMeasures MeasureMainLayout(CWnd& window)
{
    CRect client;
    window.GetClientRect(&client);
    MainLayoutMeasures layout;
    layout.W = client.Width();
    layout.H = client.Height();
    layout.Wn = ControlSize(window, IDC_BTN_DUPLICATE).cx;
    // A client height of 672 gives (672 - 272) / 4 = 100; below 272 the result is no longer
    // positive.
    layout.q = (layout.H - 272) / 4;
    layout.dpi120 = CCPUInfo().GetDpiValue() == 120;
    return layout;
}
