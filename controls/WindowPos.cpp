/*
 * Places a title control from fixed numbers and a top chosen by the version index.
 */
#include "controls/WindowPos.h"

IMPLEMENT_DYNAMIC(CWindowPos, CObject)

int g_nWindowsVersionIndex = 0;

void CWindowPos::AdjustForOS(CWnd* window)
{
    CRect client;
    window->GetClientRect(&client);
    window->MoveWindow(GetLeft(), GetTop(), client.Width(), GetHeight(), TRUE);
}

int CWindowPos::GetLeft()
{
    return 10;
}

int CWindowPos::GetTop()
{
    switch (g_nWindowsVersionIndex) {
    case 6:
    case 7:
        return 3;
    case 9:
    case 11:
        return 4;
    default:
        return 7;
    }
}

int CWindowPos::GetHeight()
{
    // Keeps the bottom edge at 35: top 7 gives height 28, top 3 gives 32.
    return 35 - GetTop();
}
