/*
 * Gives the window a size at which the client area, not the frame, has the page's pixels, then
 * calls SetUpPage. Erasing paints the skin and panel and reports the background as done.
 */
#include "GalleryPageDialog.h"
#include "GalleryPages.h"

namespace suite::gallery {

BEGIN_MESSAGE_MAP(CGalleryPageDialog, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGalleryPageDialog::CGalleryPageDialog(UINT templateId, const wchar_t* pageName, CSize clientSize)
    : CDialog(templateId), m_pageName(pageName), m_clientSize(clientSize)
{
}

BOOL CGalleryPageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(PageTitle(m_pageName).c_str());
    // The adjusted rectangle starts at negative coordinates, so the outer size is Width() and
    // Height(), not right and bottom.
    CRect window(0, 0, m_clientSize.cx, m_clientSize.cy);
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 40, 40, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    SetUpPage();
    return TRUE;
}

void CGalleryPageDialog::PaintBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    m_painter.DoGradientFill(dc);
    m_painter.DrawInnerPanel(dc, client, 0, 0, 0, 0);
}

BOOL CGalleryPageDialog::OnEraseBkgnd(CDC* dc)
{
    PaintBackground(dc);
    return TRUE;
}

}  // namespace suite::gallery
