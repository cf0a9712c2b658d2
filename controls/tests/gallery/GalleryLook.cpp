/*
 * Gives both gallery dialogs the same size, control layout and background. A dialog calls
 * SizeClientArea and PlaceControls once while it is being set up, and PaintBackground each time
 * its background is erased. Nothing is kept between calls: fonts, placements and title come from
 * the caller, which goes on owning them.
 */
#include "GalleryLook.h"
#include <span>
#include "controls/Gradient.h"

namespace gallery {

namespace {
const COLORREF kFrameBlue = RGB(0x1D, 0x4F, 0x9A);
const COLORREF kBandTop = RGB(0x2F, 0x6F, 0xC8);
const COLORREF kBandBottom = RGB(0x17, 0x4A, 0x96);
const int kBandHeight = 44;
} // namespace

void SizeClientArea(CWnd& dialog)
{
    CRect window(0, 0, kClientWidth, kClientHeight);
    ::AdjustWindowRectEx(&window, dialog.GetStyle(), FALSE, dialog.GetExStyle());
    // The window is the 760 by 520 client area plus the borders its styles add; SWP_NOMOVE makes
    // the two zeros for the position count for nothing.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceControls(CWnd& dialog, const Placement* places, size_t count, CFont* font)
{
    for (const Placement& place : std::span(places, count)) {
        CWnd* control = dialog.GetDlgItem(place.id);
        CRect rect = place.rect;
        // A control now 75 by 23 placed at (32, 82, 0, 0) gets (32, 82, 107, 105). Only the size
        // is taken from the screen rectangle.
        if (rect.right == 0) {
            CRect own;
            control->GetWindowRect(&own);
            rect.right = rect.left + own.Width();
            rect.bottom = rect.top + own.Height();
        }
        control->MoveWindow(&rect, FALSE);
        if (font)
            control->SetFont(font, FALSE);
    }
}

void PaintBackground(CWnd& dialog, CDC* dc, CFont* captionFont, LPCWSTR title)
{
    CRect client;
    dialog.GetClientRect(&client);
    dc->FillSolidRect(&client, kWhite);
    CGradient band;
    band.SetGradientColors(kBandTop, kBandBottom);
    band.SetDirection(CGradient::TopToBottom);
    band.DrawLinearGradient(dc, CRect(0, 0, client.right, kBandHeight), 0, -1, 0);
    CRect titleRect(20, 0, client.right, kBandHeight);
    CFont* oldFont = captionFont ? dc->SelectObject(captionFont) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kWhite);
    dc->DrawText(title, &titleRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // The caller's font must not stay selected in a device context that outlives this call.
    if (oldFont)
        dc->SelectObject(oldFont);
    CBrush frame(kFrameBlue);
    // Drawn last, so that the band and the white fill do not cover the frame.
    dc->FrameRect(&client, &frame);
}

} // namespace gallery
