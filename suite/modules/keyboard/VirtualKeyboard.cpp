/*
 * Shows a page made of a title on a white ground. CreatePage builds the dialog, OnInitDialog makes
 * the brush that OnCtlColor later hands out for painting, and RefreshStrings gives the title its
 * text and font. The page owns the brush, but the font belongs to the shared UI context and is not
 * freed here.
 */
#include "suite/modules/keyboard/VirtualKeyboard.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"

namespace suite {

SUITE_MODULE_PAGE(ID_PAGE_VIRTUAL_KEYBOARD, CVirtualKeyboard);

BEGIN_MESSAGE_MAP(CVirtualKeyboard, CModulePage)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CVirtualKeyboard::~CVirtualKeyboard()
{
    // The window goes first, because while it exists a repaint can still ask OnCtlColor for the
    // brush.
    if (m_hWnd)
        DestroyWindow();
    if (m_whiteBrush)
        ::DeleteObject(m_whiteBrush);
}

BOOL CVirtualKeyboard::CreatePage(CWnd* view) { return Create(IDD_VIRTUAL_KEYBOARD, view); }

BOOL CVirtualKeyboard::OnInitDialog()
{
    CModulePage::OnInitDialog();
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
    return TRUE;
}

void CVirtualKeyboard::RefreshStrings()
{
    ::SetDlgItemTextW(m_hWnd, IDC_PAGE_TITLE_STATIC, TheArdentisApp().GetString(L"IDS_VIRTUAL_KEYBOARD").c_str());
    if (HFONT font = UiContext().boldDialogFont)
        ::SendDlgItemMessageW(m_hWnd, IDC_PAGE_TITLE_STATIC, WM_SETFONT, (WPARAM)font, TRUE);
}

HBRUSH CVirtualKeyboard::OnCtlColor(CDC* dc, CWnd* wnd, UINT)
{
    if (wnd && ::GetDlgCtrlID(wnd->m_hWnd) == static_cast<int>(IDC_PAGE_TITLE_STATIC)) {
        ::SetBkMode(dc->m_hDC, TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return m_whiteBrush;
}

} // namespace suite
