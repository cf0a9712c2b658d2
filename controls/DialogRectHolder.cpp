/*
 * Paints a dialog's page colour with a band along the bottom, and works out where text fits into
 * that band.
 */
#include "controls/DialogRectHolder.h"
#include <algorithm>

namespace {
// Room between the band's line and its text.
constexpr int kBandTextGap = 4;
}

CDialogRectHolder::CDialogRectHolder(CDialog* dialog) : m_pDialog(dialog)
{
    ::GetWindowRect(::GetDesktopWindow(), &m_screenRect);
}

void CDialogRectHolder::PaintDialogBand(CDC* dc)
{
    if (!dc || !m_pDialog || !m_pDialog->m_hWnd)
        return;
    CRect client;
    m_pDialog->GetClientRect(&client);
    dc->FillSolidRect(&client, kPageBlue);
    dc->FillSolidRect(client.left, client.bottom - kBandHeight, client.Width(), kBandHeight, kBandBlue);
    dc->FillSolidRect(client.left, client.bottom - kBandHeight, client.Width(), 1, kBandLine);
}

CRect CDialogRectHolder::BandTextRect(const CRect& client, int left, int width, int height, int bottomMargin)
{
    // The larger value is the lower position, so the text never starts above the band's top edge
    // plus 4.
    const int top = std::max(client.bottom - bottomMargin - height, client.bottom - kBandHeight + kBandTextGap);
    const int bottom = std::min(top + height, static_cast<int>(client.bottom) - 1);
    // A bottom that ends up above top gives an empty rectangle, not an inverted one.
    return CRect(left, top, left + width, std::max(top, bottom));
}
