// The GDI objects: CGdiObject owns one HGDIOBJ (deleted with the object or by
// DeleteObject); CPen, CBrush, CFont, CBitmap, CRgn and CPalette add the calls
// that make and read their kind. An attached handle maps back to its object
// through FromHandle; a handle of no object gives a temporary one of the
// matching class (see classlib/HandleMap.h).
#pragma once
#include "classlib/Geometry.h"
#include "classlib/Object.h"

// The derived classes' create methods pass the new handle to Attach, so calling one on an object
// in use replaces its handle. The handle map works on m_hObject, so change it through Attach and
// Detach, not by assignment.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    // With no handle held, DeleteObject does nothing. Call Detach first when the handle must
    // outlive the object.
    ~CGdiObject() override { DeleteObject(); }

    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The object of handle: its permanent one, else a temporary one of the
    // class of its kind (a pen gives a CPen, and so on).
    static CGdiObject* FromHandle(HGDIOBJ handle);
    // Do not keep a temporary object from FromHandle across this call.
    static void DeleteTempMap();

    BOOL Attach(HGDIOBJ handle);
    // Gives the handle up without deleting it; from then on the caller has to delete it.
    HGDIOBJ Detach();
    // Deletes the handle; FALSE when there is none or GDI refuses.
    BOOL DeleteObject();
    // Returns the number of bytes GDI stored, 0 on failure; the typed readers such as GetLogPen
    // and GetBitmap build on it.
    int GetObject(int size, LPVOID buffer) const { return ::GetObjectW(m_hObject, size, buffer); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
    // Stock objects belong to the system, and GDI allows DeleteObject on them, so the destructor
    // needs no special case.
    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
    // Matters for palettes: the next realization maps the colours afresh. It has no effect on a
    // brush.
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A constructor cannot return CreatePen's result, so test the handle where failure matters.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    // The cast is unchecked, so the handle must be a pen's. NewTemporary makes a CPen for both
    // plain and extended pens.
    static CPen* FromHandle(HPEN handle) { return static_cast<CPen*>(CGdiObject::FromHandle(handle)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    // styleCount and styles describe custom dashes and apply to PS_USERSTYLE; other styles need
    // the defaults, 0 and null.
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr)
    {
        return Attach(::ExtCreatePen(style, width, brush, styleCount, styles));
    }
    BOOL CreatePenIndirect(LPLOGPEN logPen) { return Attach(::CreatePenIndirect(logPen)); }
    // LOGPEN fits pens made by CreatePen or CreatePenIndirect. A pen from ExtCreatePen is
    // described by EXTLOGPEN, to be read through GetObject.
    int GetLogPen(LOGPEN* logPen) const { return GetObject(sizeof(LOGPEN), logPen); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Being explicit, this keeps a bare colour number from turning into a brush unnoticed.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    static CBrush* FromHandle(HBRUSH handle) { return static_cast<CBrush*>(CGdiObject::FromHandle(handle)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush) { return Attach(::CreateBrushIndirect(logBrush)); }
    // CBitmap is just declared at this point, so the body is in the source file. It dereferences
    // bitmap, which must not be null.
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    // The system colour's brush is GDI's own; deleting it does nothing.
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    int GetLogBrush(LOGBRUSH* logBrush) const { return GetObject(sizeof(LOGBRUSH), logBrush); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT handle) { return static_cast<CFont*>(CGdiObject::FromHandle(handle)); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    // lfHeight is in logical units here, not in tenths of a point as for CreatePointFontIndirect.
    BOOL CreateFontIndirect(const LOGFONTW* logFont) { return Attach(::CreateFontIndirectW(logFont)); }
    // A positive height asks for a cell height, a negative one for a character height, and 0 for
    // the default size.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName)
    {
        return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline,
                                    strikeOut, charSet, outPrecision, clipPrecision, quality,
                                    pitchAndFamily, faceName));
    }
    // pointSize is in tenths of a point, turned into a height for dc (the
    // screen when null).
    BOOL CreatePointFont(int pointSize, LPCWSTR faceName, class CDC* dc = nullptr);
    // The scaling is done on a copy, so logFont stays unchanged. An lfHeight of 105 means 10.5
    // points.
    BOOL CreatePointFontIndirect(const LOGFONTW* logFont, class CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* logFont) const { return GetObject(sizeof(LOGFONTW), logFont); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP handle) { return static_cast<CBitmap*>(CGdiObject::FromHandle(handle)); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // From the resource handle's module (AfxGetResourceHandle).
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCWSTR name);
    // A null module selects the system's predefined bitmaps, whose ids are the OBM_ constants.
    BOOL LoadOEMBitmap(UINT id) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(id))); }
    // Rows in bits are padded to 16 bits: 17 pixels at one bit each need 3 bytes and take 4. Null
    // bits leave the contents undefined.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP bitmap) { return Attach(::CreateBitmapIndirect(bitmap)); }
    // The format follows the bitmap selected into dc. A new memory dc holds a monochrome one, so
    // pass the window or screen dc to get colour.
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const { return ::GetBitmapBits(*this, count, bits); }
    DWORD SetBitmapBits(DWORD count, const void* bits) { return ::SetBitmapBits(*this, count, bits); }
    CSize GetBitmapDimension() const;
    // Records a size in tenths of a millimetre for the program's own use and returns the previous
    // one; the pixels do not change.
    CSize SetBitmapDimension(int width, int height);
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN handle) { return static_cast<CRgn*>(CGdiObject::FromHandle(handle)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    // The right and bottom edges lie outside the region: 0, 0, 10, 10 contains the point 9, 9 but
    // not 10, 10.
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT rect) { return Attach(::CreateEllipticRgnIndirect(rect)); }
    // w and h are the full width and height of the ellipse that rounds the corners, not its radii.
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode)
    {
        return Attach(::CreatePolygonRgn(points, count, fillMode));
    }
    // A null xform means no transformation; count is the size of data in bytes.
    BOOL CreateFromData(const XFORM* xform, int count, const RGNDATA* data)
    {
        return Attach(::ExtCreateRegion(xform, count, data));
    }

    // Region results: ERROR, NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) { return ::CombineRgn(*this, *a, b ? (HRGN)*b : nullptr, mode); }
    int CopyRgn(const CRgn* source) { return ::CombineRgn(*this, *source, nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT pt) { return OffsetRgn(pt.x, pt.y); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT pt) const { return PtInRegion(pt.x, pt.y); }
    BOOL RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
    // Reshapes the region already held; unlike the create methods, it makes no new handle.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
    void SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    // With null data GDI returns the buffer size needed, so call once for the size and again for
    // the contents.
    int GetRegionData(LPRGNDATA data, int count) const { return ::GetRegionData(*this, count, data); }
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE handle) { return static_cast<CPalette*>(CGdiObject::FromHandle(handle)); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(const LOGPALETTE* logPalette) { return Attach(::CreatePalette(logPalette)); }
    BOOL CreateHalftonePalette(class CDC* dc);
    int GetEntryCount() const;
    // With null entries GDI returns the number of entries in the palette and copies nothing.
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const
    {
        return ::GetPaletteEntries(*this, start, count, entries);
    }
    // The new colours reach the display when the palette is next realized.
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries)
    {
        return ::SetPaletteEntries(*this, start, count, entries);
    }
    UINT GetNearestPaletteIndex(COLORREF color) const { return ::GetNearestPaletteIndex(*this, color); }
    // Entries added by growing the palette start out black.
    BOOL ResizePalette(UINT count) { return ::ResizePalette(*this, count); }
    // GDI changes just the entries whose flags include PC_RESERVED, and shows them at once without
    // a new realization.
    void AnimatePalette(UINT start, UINT count, const PALETTEENTRY* entries)
    {
        ::AnimatePalette(*this, start, count, entries);
    }
};
