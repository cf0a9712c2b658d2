// CDialogRectHolder: the lighter blue look of the pages with a button band at
// their bottom: a pale blue page, a paler band 67 pixels high along the
// bottom and a dark blue line on top of the band.
#pragma once
#include "classlib/Dialog.h"

class CDialogRectHolder {
public:
    static constexpr COLORREF kPageBlue = RGB(159, 183, 250);
    static constexpr COLORREF kBandBlue = RGB(184, 206, 255);
    static constexpr COLORREF kBandLine = RGB(62, 93, 189);
    static constexpr int kBandHeight = 67;

    explicit CDialogRectHolder(CDialog* dialog);

    // A dialog lower than the band is all band.
    void PaintDialogBand(CDC* dc);

    // Where a text of the band stands: left, width and height as given, its
    // bottom bottomMargin above the client area's bottom, but never above the
    // band's line (a text made taller by a larger screen DPI is cut at its
    // bottom, inside the band, rather than painted over the line).
    static CRect BandTextRect(const CRect& client, int left, int width, int height, int bottomMargin);

private:
    CDialog* m_pDialog;
    RECT m_screenRect{};
};
