// CRamGraph: the geometry and the points of the RAM optimizer window's
// scrolling graph: two curves (available physical memory and available page
// file) of at most kPointCapacity points, the newest at the right edge of the
// graph rectangle, one step further left per older point.
#pragma once
#include "classlib/Geometry.h"
#include "classlib/Types.h"

class CRamGraph {
public:
    static constexpr int kPointCapacity = 78;

    // The rectangle the curves are drawn in; the step is (width + 10) / 60,
    // at least 1 pixel.
    void SetRect(const CRect& graph);
    const CRect& Rect() const { return m_rect; }
    int Step() const { return m_step; }
    int NewestX() const { return m_rect.right; }
    int PointCount() const { return m_points; }
    void Clear() { m_points = 0; }

    // The y of a value in megabytes: megabytes / 12 below the top plus 10,
    // at most 3 pixels above the bottom.
    int PointY(ULONGLONG megabytes) const;

    // Moves every point one place older, puts the new pair at the newest place
    // and gives n: the curves then run over the points n (oldest shown) to 0.
    // n never exceeds what fits in the rectangle or in the point arrays.
    int AddPoints(int physY, int pageY);

    // Point entry of a curve (0 the newest) where it is drawn.
    CPoint PhysPoint(int entry) const { return {NewestX() - entry * m_step, m_phys[entry]}; }
    CPoint PagePoint(int entry) const { return {NewestX() - entry * m_step, m_page[entry]}; }

private:
    CRect m_rect;
    int m_step = 1;
    int m_points = 0;
    int m_phys[kPointCapacity] = {};
    int m_page[kPointCapacity] = {};
};
