#include "controls/DialogRectHolder.h"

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
