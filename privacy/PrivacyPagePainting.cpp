/*
 * Fills the client area first in both page painters, because the band or frame is drawn over it.
 */
#include "privacy/PrivacyPagePainting.h"

void PaintPageWithBand(CDialog& page, CDC& dc, COLORREF fill, CDialogRectHolder& band)
{
    CRect client;
    page.GetClientRect(&client);
    dc.FillSolidRect(&client, fill);
    band.PaintDialogBand(&dc);
}

void PaintPageInFrame(CDialog& page, CDC& dc, CLoomwatchDlgBitmaps& painter)
{
    CRect client;
    page.GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    painter.DoGradientFillForVeltrixPrivacyCleaner(&dc, 1);
}

HBRUSH TransparentControlBrush(CDC& dc)
{
    dc.SetBkMode(TRANSPARENT);
    // A stock brush belongs to the system, so the caller has nothing to delete.
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}
