// CPoint, CSize and CRect: POINT, SIZE and RECT with arithmetic. They are the
// Windows structures themselves (no members added), so a CRect* passes where
// an LPRECT is asked for. A rectangle's right and bottom edges are outside it.
#pragma once
#include "classlib/Types.h"
#include <utility>

// CPoint's operators return both classes by value, so the names are declared first and the bodies
// that build them follow the complete classes.
class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT pt) : POINT(pt) {}
    CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // The low word is x, the high word y, each signed (as a message's lParam).
    explicit CPoint(DWORD packed) : POINT{(short)LOWORD(packed), (short)HIWORD(packed)} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int x0, int y0) { x = x0; y = y0; }

    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    CPoint& operator+=(SIZE size) { Offset(size); return *this; }
    CPoint& operator-=(SIZE size) { Offset(-size.cx, -size.cy); return *this; }
    CPoint& operator+=(POINT pt) { Offset(pt); return *this; }
    CPoint& operator-=(POINT pt) { Offset(-pt.x, -pt.y); return *this; }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    // The distance between two points.
    CSize operator-(POINT pt) const;
    CRect operator+(const RECT* rect) const;
    CRect operator-(const RECT* rect) const;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(SIZE size) : SIZE(size) {}
    CSize(POINT pt) : SIZE{pt.x, pt.y} {}
    // Each word is sign-extended through short: 0xFFFE0003 gives cx 3 and cy -2. Being explicit,
    // it keeps a plain number from turning into a size unnoticed.
    explicit CSize(DWORD packed) : SIZE{(short)LOWORD(packed), (short)HIWORD(packed)} {}

    void SetSize(int cx0, int cy0) { cx = cx0; cy = cy0; }
    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    CSize& operator+=(SIZE size) { cx += size.cx; cy += size.cy; return *this; }
    CSize& operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; return *this; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const { return CPoint(cx + pt.x, cy + pt.y); }
    // The point is taken from the size, not the reverse: size (10,10) minus point (3,4) gives the
    // point (7,6).
    CPoint operator-(POINT pt) const { return CPoint(cx - pt.x, cy - pt.y); }
};

// Point minus point is a size, while point minus size stays a point: (5,7) - (2,3) gives the size
// (3,4).
inline CSize CPoint::operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // The pointer is read at once, so it must not be null.
    CRect(const RECT* rect) : RECT(*rect) {}
    // The far corner is computed: point (10,20) with size (30,40) gives (10,20,40,60).
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    // The corners are stored as given; if they are swapped, Width or Height is negative until
    // NormalizeRect runs.
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // A reference into the rectangle itself, relying on left and top lying together as a POINT's x
    // and y do. Writing through it moves this corner only, so the size changes; use OffsetRect or
    // MoveToXY to keep the size.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Points at this object, so a Windows function given the rectangle as an output fills it
    // directly.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty: no area (width or height not positive); null: all four zero.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than empty: (5,5,5,5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The left and top edges count as inside: (0,0,10,10) holds (0,9) but not (10,0). Windows
    // finds no point in an inverted rectangle, so normalize first if the corners may be swapped.
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(LPCRECT rect) const { return ::EqualRect(this, rect); }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT rect) { ::CopyRect(this, rect); }
    void NormalizeRect();

    // Both sides move, so the width grows by twice dx: (10,10,20,20) by 2 and 3 becomes
    // (8,7,22,23). Negative values shrink.
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void InflateRect(LPCRECT rect);
    void InflateRect(int l, int t, int r, int b);
    // Nothing stops the edges from crossing: (0,0,4,4) deflated by 3 and 3 becomes (3,3,1,1).
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
    void DeflateRect(LPCRECT rect);
    void DeflateRect(int l, int t, int r, int b);
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // The right edge is set first because Width() still needs the old left: 10..30 moved to 50
    // becomes 50..70.
    void MoveToX(int x) { right = x + Width(); left = x; }
    void MoveToY(int y) { bottom = y + Height(); top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }

    // The Windows set operations: FALSE (and an empty result) when the result is empty.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    // The smallest rectangle around both; an empty source is ignored, wherever it lies.
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    // The result must be a rectangle, so b is cut off only where it spans a fully in one
    // direction. From (0,0,10,10), taking (5,0,10,10) leaves (0,0,5,10), but taking (5,5,10,10)
    // leaves it whole.
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    // Compares the four edges, so two empty rectangles at different places are not equal.
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    CRect& operator=(const RECT& rect) { CopyRect(&rect); return *this; }
    CRect& operator+=(POINT pt) { OffsetRect(pt); return *this; }
    CRect& operator+=(SIZE size) { OffsetRect(size); return *this; }
    // A rectangle pointer here means four margins, not an area to join: (10,10,20,20) += (1,2,3,4)
    // gives (9,8,23,24). For the union use |=.
    CRect& operator+=(LPCRECT rect) { InflateRect(rect); return *this; }
    CRect& operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); return *this; }
    CRect& operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); return *this; }
    CRect& operator-=(LPCRECT rect) { DeflateRect(rect); return *this; }
    CRect& operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); return *this; }
    CRect& operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); return *this; }
    CRect operator+(POINT pt) const { CRect r(*this); r += pt; return r; }
    CRect operator+(SIZE size) const { CRect r(*this); r += size; return r; }
    CRect operator+(LPCRECT rect) const { CRect r(*this); r += rect; return r; }
    CRect operator-(POINT pt) const { CRect r(*this); r -= pt; return r; }
    CRect operator-(SIZE size) const { CRect r(*this); r -= size; return r; }
    CRect operator-(LPCRECT rect) const { CRect r(*this); r -= rect; return r; }
    // The BOOL of the Windows call is dropped; rectangles that do not overlap give all zeros,
    // which IsRectEmpty tells.
    CRect operator&(const RECT& rect) const { CRect r; ::IntersectRect(&r, this, &rect); return r; }
    CRect operator|(const RECT& rect) const { CRect r; ::UnionRect(&r, this, &rect); return r; }
};

inline CRect CPoint::operator+(const RECT* rect) const { return CRect(rect) + *this; }
// The result is rect moved back by the point, and rect itself is unchanged: point (2,3) minus
// (10,10,20,20) gives (8,7,18,17).
inline CRect CPoint::operator-(const RECT* rect) const { return CRect(rect) - *this; }

inline void CRect::NormalizeRect()
{
    // Each axis is put in order on its own: (10,5,2,8) becomes (2,5,10,8).
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

// Each edge moves outwards by the matching member of rect.
inline void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l; top -= t; right += r; bottom += b;
}

// The four margins are copied into the arguments before an edge moves, so rect may even be this
// rectangle.
inline void CRect::InflateRect(LPCRECT rect) { InflateRect(rect->left, rect->top, rect->right, rect->bottom); }
inline void CRect::DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
inline void CRect::DeflateRect(LPCRECT rect) { DeflateRect(rect->left, rect->top, rect->right, rect->bottom); }
