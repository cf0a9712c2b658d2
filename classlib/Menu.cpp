/*
 * Ties each HMENU to its CMenu through one handle map. Loaded menus enter through Attach, and
 * DestroyMenu detaches before it destroys, so the map keeps no entry for a dead menu.
 */
#include "classlib/Menu.h"
#include "classlib/HandleMap.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

CHandleMap<CMenu, HMENU, &CMenu::m_hMenu>& Map()
{
    static CHandleMap<CMenu, HMENU, &CMenu::m_hMenu> map;
    return map;
}

} // namespace

CMenu* CMenu::FromHandle(HMENU menu) { return Map().FromHandle(menu); }

void CMenu::DeleteTempMap() { Map().DeleteTemp(); }

BOOL CMenu::Attach(HMENU menu) { return Map().Attach(this, menu); }

HMENU CMenu::Detach() { return Map().Detach(this); }

BOOL CMenu::DestroyMenu()
{
    HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCEW(id)); }

BOOL CMenu::LoadMenu(LPCWSTR name) { return Attach(::LoadMenuW(AfxGetResourceHandle(), name)); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // Without a buffer the call only reports the length: "Open" gives 4, and the second call may
    // then write 5 characters, terminator included.
    int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    ::GetMenuStringW(m_hMenu, item, text.GetBufferSetLength(length), length + 1, flags);
    text.ReleaseBuffer();
    return text.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    // The owner's handle is read here, so owner must not be null.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->m_hWnd, rect);
}
