/*
 * Ties GDI handles to their wrapper objects through one shared handle map. Create calls hand their
 * new handle to Attach, which first deletes the one already held, and DeleteObject detaches a
 * handle before GDI frees it. FromHandle asks the same map, which uses NewTemporary to build
 * wrappers.
 */
#include "classlib/Gdi.h"
#include "classlib/Dc.h"
#include "classlib/HandleMap.h"
#include "classlib/WinApp.h"
#include <cstdlib>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// A temporary object is of the class of the handle's kind, so that
// CPen::FromHandle and the like give a real object of their class.
CGdiObject* NewTemporary(HGDIOBJ handle)
{
    CGdiObject* object;
    switch (::GetObjectType(handle)) {
    case OBJ_PEN: case OBJ_EXTPEN: object = new CPen; break;
    case OBJ_BRUSH: object = new CBrush; break;
    case OBJ_FONT: object = new CFont; break;
    case OBJ_BITMAP: object = new CBitmap; break;
    case OBJ_REGION: object = new CRgn; break;
    case OBJ_PAL: object = new CPalette; break;
    // A handle of another kind, or one GDI does not know, gets the plain base class.
    default: object = new CGdiObject; break;
    }
    return object;
}

CHandleMap<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject>& Map()
{
    // Being a local static, the map is built on first use and does not depend on the start-up
    // order of other globals.
    static CHandleMap<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject> map(NewTemporary);
    return map;
}

} // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return Map().FromHandle(handle); }

void CGdiObject::DeleteTempMap() { Map().DeleteTemp(); }

// A new handle replaces (and deletes) the one the object had.
BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // A null handle, as a failed create call returns, does not cause the old one to be deleted
    // here.
    if (handle && m_hObject)
        DeleteObject();
    return Map().Attach(this, handle);
}

HGDIOBJ CGdiObject::Detach() { return Map().Detach(this); }

BOOL CGdiObject::DeleteObject()
{
    // Detaching first takes the handle out of the object before GDI deletes it and can reuse its
    // value.
    HGDIOBJ handle = Detach();
    return handle ? ::DeleteObject(handle) : FALSE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) { return Attach(::CreatePatternBrush(*bitmap)); }

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc)
{
    LOGFONTW logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = pointSize;
    lstrcpynW(logFont.lfFaceName, faceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, dc);
}

// lfHeight holds tenths of a point: it becomes the negative character height
// in dc's logical units.
BOOL CFont::CreatePointFontIndirect(const LOGFONTW* logFont, CDC* dc)
{
    HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
    LOGFONTW scaled = *logFont;
    // 720 is 72 points per inch times ten: 120 tenths at 96 dots per inch give 96 * 120 / 720 = 16
    // pixels.
    POINT height{0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), logFont->lfHeight, 720)};
    POINT origin{0, 0};
    ::DPtoLP(hdc, &height, 1);
    ::DPtoLP(hdc, &origin, 1);
    // Subtracting the converted origin removes any shift of dc's origin and leaves a pure
    // distance; abs covers mapping modes whose y axis points up.
    scaled.lfHeight = -std::abs(height.y - origin.y);
    // A dc passed in stays with the caller; the screen's was taken here and must be given back.
    if (!dc)
        ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&scaled);
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEW(id)); }

BOOL CBitmap::LoadBitmap(LPCWSTR name) { return Attach(::LoadBitmapW(AfxGetResourceHandle(), name)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

CSize CBitmap::GetBitmapDimension() const
{
    CSize size;
    ::GetBitmapDimensionEx(*this, &size);
    return size;
}

CSize CBitmap::SetBitmapDimension(int width, int height)
{
    CSize old;
    ::SetBitmapDimensionEx(*this, width, height, &old);
    return old;
}

BOOL CPalette::CreateHalftonePalette(CDC* dc) { return Attach(::CreateHalftonePalette(dc->m_hDC)); }

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    // For a palette GDI writes a WORD holding the number of entries; a failed call returns 0
    // bytes, and the count is then 0.
    return GetObject(sizeof(count), &count) ? count : 0;
}
