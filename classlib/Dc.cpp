/*
 * Ties CDC objects to device context handles and supplies the drawing helpers that take more than
 * one GDI call. A handle map shared by all CDC objects links each attached handle to its object,
 * and Attach, Detach and FromHandle go through it. The window DC classes acquire their handle in
 * the constructor and must detach it in the destructor, before the base destructor could pass it
 * to DeleteDC.
 */
#include "classlib/Dc.h"
#include "classlib/HandleMap.h"
#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

CHandleMap<CDC, HDC, &CDC::m_hDC>& Map()
{
    static CHandleMap<CDC, HDC, &CDC::m_hDC> map;
    return map;
}

} // namespace

CDC::~CDC()
{
    if (m_hDC)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC handle) { return Map().FromHandle(handle); }

void CDC::DeleteTempMap() { Map().DeleteTemp(); }

BOOL CDC::Attach(HDC handle) { return Map().Attach(this, handle); }

HDC CDC::Detach() { return Map().Detach(this); }

BOOL CDC::DeleteDC()
{
    HDC handle = Detach();
    return handle ? ::DeleteDC(handle) : FALSE;
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

CGdiObject* CDC::Select(CGdiObject* object)
{
    HGDIOBJ previous = ::SelectObject(m_hDC, object ? object->m_hObject : nullptr);
    // Null and HGDI_ERROR both mean that nothing was replaced, so neither is looked up as an
    // object.
    return previous && previous != HGDI_ERROR ? CGdiObject::FromHandle(previous) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ previous = ::SelectObject(m_hDC, ::GetStockObject(index));
    return previous && previous != HGDI_ERROR ? CGdiObject::FromHandle(previous) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    return CPalette::FromHandle(::SelectPalette(m_hDC, palette ? (HPALETTE)*palette : nullptr, forceBackground));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // ETO_OPAQUE fills the rectangle with the background colour even without text, so no brush has
    // to be created.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left edges stop one pixel short, leaving the shared corners to bottomRight. For
    // 10 by 5 at the origin, the top covers x 0 to 8 and the right edge is x 9.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // A DC from BeginPaint must be ended by EndPaint, not deleted.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
