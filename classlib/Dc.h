// Device contexts: CDC owns an HDC made by CreateDC/CreateCompatibleDC
// (deleted with the object) or wraps one it was attached to; CPaintDC,
// CClientDC and CWindowDC hold the DC of a window for their lifetime. A
// SelectObject returns the object that was selected before (its permanent
// object, else a temporary one), so selecting it back restores the DC.
#pragma once
#include "classlib/Gdi.h"
#include "classlib/String.h"

class CWnd;

// The inline members hand m_hDC to GDI without checking it, and report failure through GDI's own
// return values rather than by exception. Overloads taking a POINT, RECT or CString unpack it and
// forward to the basic form.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    ~CDC() override;

    // Public because the handle map in Dc.cpp takes a pointer to this member. Change it through
    // Attach and Detach, so that the map stays in step.
    HDC m_hDC = nullptr;
    // Set by the code that prints through this DC; drawing helpers that
    // buffer on screen draw straight into a printing DC.
    BOOL m_bPrinting = FALSE;
    // Lets the object be passed where GDI expects an HDC; ownership stays with the object.
    operator HDC() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }
    HDC GetSafeHdc() const { return m_hDC; }

    // The result may be a temporary object, so do not keep the pointer beyond the next
    // DeleteTempMap.
    static CDC* FromHandle(HDC handle);
    static void DeleteTempMap();
    BOOL Attach(HDC handle);
    // The caller takes over the returned handle and has to delete or release it.
    HDC Detach();
    // Detaches before deleting, and returns FALSE when there was no handle.
    BOOL DeleteDC();

    BOOL CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* initData)
    {
        return Attach(::CreateDCW(driver, device, output, initData));
    }
    // A null dc gives a memory DC compatible with the screen. It starts with a one by one
    // monochrome bitmap, so select a real bitmap before drawing.
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
    CWnd* GetWindow() const;

    int SaveDC() { return ::SaveDC(m_hDC); }
    // Accepts the number SaveDC returned, or a negative one counted back from the latest: -1
    // undoes the last SaveDC. States saved after the restored one are dropped too.
    BOOL RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Selection.
    CGdiObject* SelectStockObject(int index);
    // GDI hands back the replaced object of the same kind, which the cast relies on. Select that
    // one back before deleting pen, since a pen must not be deleted while selected.
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(Select(pen)); }
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(Select(brush)); }
    CFont* SelectObject(CFont* font) { return static_cast<CFont*>(Select(font)); }
    // Works only on a memory DC, and a bitmap can be selected into just one DC at a time.
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(Select(bitmap)); }
    // Not for regions: selecting one returns a region kind, which Select would take for a handle.
    CGdiObject* SelectObject(CGdiObject* object) { return Select(object); }
    // A region is copied into the DC: the result is the region kind, not an object.
    int SelectObject(CRgn* region) { return (int)(INT_PTR)::SelectObject(m_hDC, region->m_hObject); }
    // A null region removes the clip region. Region coordinates are device units, not logical
    // ones.
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? (HRGN)*region : nullptr); }
    // A null region is valid only with RGN_COPY.
    int SelectClipRgn(CRgn* region, int mode) { return ::ExtSelectClipRgn(m_hDC, region ? (HRGN)*region : nullptr, mode); }
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // Call after SelectPalette; it maps the selected palette's entries to the system palette.
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    CGdiObject* GetCurrentObject(UINT type) const { return CGdiObject::FromHandle(::GetCurrentObject(m_hDC, type)); }
    // The OBJ_ constant must match the class in the cast here and in the three getters below.
    CPen* GetCurrentPen() const { return static_cast<CPen*>(GetCurrentObject(OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return static_cast<CBrush*>(GetCurrentObject(OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return static_cast<CFont*>(GetCurrentObject(OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return static_cast<CBitmap*>(GetCurrentObject(OBJ_BITMAP)); }

    // Colours and modes.
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    // Affects the gaps in text, hatched brushes and broken pens; FillSolidRect fills in either
    // mode.
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    // With TA_UPDATECP, text output starts at the current position and ignores the x and y passed
    // to it.
    UINT SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    COLORREF GetNearestColor(COLORREF color) const { return ::GetNearestColor(m_hDC, color); }

    // Coordinates.
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    // Returns the previous origin, which can be passed to the POINT overload to restore it.
    CPoint SetViewportOrg(int x, int y) { CPoint old; ::SetViewportOrgEx(m_hDC, x, y, &old); return old; }
    CPoint SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    CPoint GetViewportOrg() const { CPoint pt; ::GetViewportOrgEx(m_hDC, &pt); return pt; }
    // Relative to the current origin: from (10, 10), an offset of (5, -3) gives (15, 7) and
    // returns (10, 10).
    CPoint OffsetViewportOrg(int dx, int dy) { CPoint old; ::OffsetViewportOrgEx(m_hDC, dx, dy, &old); return old; }
    // The window origin is in logical units, the viewport origin in device units. In MM_TEXT, a
    // window origin of (0, 100) puts logical y 100 at the viewport origin, as for scrolled
    // content.
    CPoint SetWindowOrg(int x, int y) { CPoint old; ::SetWindowOrgEx(m_hDC, x, y, &old); return old; }
    CPoint SetWindowOrg(POINT pt) { return SetWindowOrg(pt.x, pt.y); }
    CPoint GetWindowOrg() const { CPoint pt; ::GetWindowOrgEx(m_hDC, &pt); return pt; }
    // Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC. A window extent of 1000 over a
    // viewport extent of 500 maps logical length 200 to 100 device units. In MM_ISOTROPIC, set the
    // window extent first.
    CSize SetViewportExt(int cx, int cy) { CSize old; ::SetViewportExtEx(m_hDC, cx, cy, &old); return old; }
    CSize SetWindowExt(int cx, int cy) { CSize old; ::SetWindowExtEx(m_hDC, cx, cy, &old); return old; }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    // A RECT has the layout of two POINTs, its top left and bottom right corners, hence the cast
    // and the count of 2. The result is not normalized: where the y axis points up, top and bottom
    // can come out reversed.
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

    // Clipping.
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    // Can only shrink the clip region; to widen it again, bracket the change with SaveDC and
    // RestoreDC.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

    // Lines and shapes.
    CPoint MoveTo(int x, int y) { CPoint old; ::MoveToEx(m_hDC, x, y, &old); return old; }
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    // Draws up to but not including the end point, then makes it the current position: from (0, 0)
    // to (5, 0) sets x 0 to 4.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    CPoint GetCurrentPosition() const { CPoint pt; ::GetCurrentPositionEx(m_hDC, &pt); return pt; }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    // Closes the figure and fills it with the selected brush by the SetPolyFillMode rule; Polyline
    // does neither.
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    // Outlines with the selected pen and fills with the selected brush. The right and bottom edges
    // are excluded, so 0, 0, 10, 10 covers pixels 0 to 9.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT rect, POINT pt) { return RoundRect(rect->left, rect->top, rect->right, rect->bottom, pt.x, pt.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // The last two points only give directions from the centre of the ellipse and need not lie on
    // the curve.
    BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) { return ::Arc(m_hDC, l, t, r, b, x3, y3, x4, y4); }
    BOOL Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, l, t, r, b, x3, y3, x4, y4); }

    // Fills and frames.
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
    // The brush is dereferenced, so it must not be null; the same holds for FillRect and the
    // region fills.
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
    // Inverting the same rectangle twice restores it.
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    // Fills rect with one colour (the background colour is kept).
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // The top and left edges in topLeft, the bottom and right ones in bottomRight.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    // Drawn by XOR, so a second call with the same rectangle erases it.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height) { return ::FrameRgn(m_hDC, *region, *brush, width, height); }
    BOOL PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, *region); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT pt, HICON icon) { return DrawIcon(pt.x, pt.y, icon); }
    BOOL DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT flags = DI_NORMAL)
    {
        // The 0 and null select the first frame of an animated cursor and no background brush.
        return ::DrawIconEx(m_hDC, x, y, icon, cx, cy, 0, nullptr, flags);
    }

    // Pixels and blocks.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT pt) const { return GetPixel(pt.x, pt.y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT pt, COLORREF color) { return SetPixel(pt.x, pt.y, color); }
    // Unlike SetPixel, it does not return the colour actually drawn, only success.
    BOOL SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }
    // Paints with the selected brush, so rop must be one that uses no source.
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }
    // A null source is meant for raster operations that read none, such as BLACKNESS.
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, cx, cy, source ? source->m_hDC : nullptr, xSrc, ySrc, rop);
    }
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, int cxSrc, int cySrc, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, cx, cy, source ? source->m_hDC : nullptr, xSrc, ySrc, cxSrc, cySrc, rop);
    }
    BOOL TransparentBlt(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, int cxSrc, int cySrc, UINT transparent)
    {
        // Unlike BitBlt, source is required. Source pixels of the colour transparent are left out.
        return ::TransparentBlt(m_hDC, x, y, cx, cy, source->m_hDC, xSrc, ySrc, cxSrc, cySrc, transparent);
    }
    BOOL AlphaBlend(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, int cxSrc, int cySrc, BLENDFUNCTION blend)
    {
        // Also needs a source. With AC_SRC_ALPHA, its colour values must already be multiplied by
        // their alpha.
        return ::AlphaBlend(m_hDC, x, y, cx, cy, source->m_hDC, xSrc, ySrc, cxSrc, cySrc, blend);
    }
    BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, DWORD mode)
    {
        // The mode decides what mesh points to: GRADIENT_RECT entries for the two rectangle modes,
        // GRADIENT_TRIANGLE entries for triangles. Both index into vertices.
        return ::GradientFill(m_hDC, vertices, vertexCount, mesh, meshCount, mode);
    }

    // Text.
    BOOL TextOut(int x, int y, LPCWSTR text, int length) { return ::TextOutW(m_hDC, x, y, text, length); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT length, const INT* widths = nullptr)
    {
        return ::ExtTextOutW(m_hDC, x, y, options, rect, text, length, widths);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const INT* widths = nullptr)
    {
        return ExtTextOut(x, y, options, rect, text, text.GetLength(), widths);
    }
    // With DT_CALCRECT nothing is drawn and rect is resized to fit the text, so it cannot be
    // const. A length of -1 means the text ends at its null.
    int DrawText(LPCWSTR text, int length, LPRECT rect, UINT format) { return ::DrawTextW(m_hDC, text, length, rect, format); }
    int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
    // Measures with the selected font as a single line, so select the font first; line breaks are
    // not honoured.
    CSize GetTextExtent(LPCWSTR text, int length) const { CSize s; ::GetTextExtentPoint32W(m_hDC, text, length, &s); return s; }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRICW metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
    // The count is the buffer size in characters, terminator included.
    int GetTextFace(int count, LPWSTR face) const { return ::GetTextFaceW(m_hDC, count, face); }
    int SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }

private:
    // Common path of the typed SelectObject overloads; it returns null when nothing was replaced
    // or the selection failed.
    CGdiObject* Select(CGdiObject* object);
};

// BeginPaint/EndPaint of a window for the object's life (in OnPaint).
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    // The window must not be null. BeginPaint also validates the update region, so a second
    // CPaintDC for the same message would find nothing to paint.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and needed again by EndPaint, so leave it unchanged; rcPaint gives the
    // area to redraw.
    PAINTSTRUCT m_ps{};

protected:
    // Kept so that the destructor can end painting without going back to the CWnd.
    HWND m_hWnd;
};

// GetDC/ReleaseDC of a window's client area (the screen's for null).
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    // ReleaseDC needs the same window the DC was got from; null stands for the screen.
    HWND m_hWnd;
};

// GetWindowDC/ReleaseDC: the whole window, frame included.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    // A null window passes null to GetWindowDC, which gives the screen's DC. The origin is the
    // window's top left corner, not that of its client area.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
