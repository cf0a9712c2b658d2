/*
 * Turns samples of free memory into two lines that scroll from right to left. Fit sets the
 * rectangle and the step and has to come before the first Add, because Add stores finished y
 * coordinates instead of bytes. Draw then only joins the stored points and leaves the history as
 * it is.
 */
#include "suite/modules/optimizers/RamGraph.h"
#include <algorithm>

namespace suite {

namespace {
constexpr COLORREF kFrameGrey = RGB(140, 140, 140);
constexpr COLORREF kGridGreen = RGB(0, 153, 51);
constexpr COLORREF kPhysicalLine = RGB(0, 255, 0);
constexpr COLORREF kPageFileLine = RGB(204, 0, 0);
} // namespace

void CRamGraph::Fit(const RECT& client, const RECT& groupBox)
{
    m_rect = {groupBox.right + 15, client.top + 65, client.right - 28, client.top + 225};
    // The subtraction gives the graph's own width, so the 55 steps between 56 points fit in it: a
    // width of 400 gives a step of 7 and uses 385 pixels. The minimum of 1 keeps points apart in a
    // narrow window.
    m_step = std::max(1, static_cast<int>((client.right - m_rect.left - 28) / kCapacity));
}

int CRamGraph::YOf(ULONGLONG freeBytes) const
{
    // The cap keeps the cast to int in range for huge amounts. 1200 MiB free gives 100 pixels and
    // so top + 110; with the height of 160 set by Fit, the floor of bottom - 3 is reached at 147
    // pixels, or 1764 MiB.
    const ULONGLONG pixels = std::min<ULONGLONG>(freeBytes / kBytesPerPixel, 1u << 20);
    return std::min(static_cast<int>(m_rect.top + 10 + pixels), static_cast<int>(m_rect.bottom - 3));
}

void CRamGraph::Add(ULONGLONG freePhysicalBytes, ULONGLONG freePageFileBytes)
{
    const int kept = std::min(m_count, kCapacity);
    // Shifting runs from the old end down so that no value is overwritten before it is copied.
    // With a full history, kept is 55: index 54 moves to 55, the old 55 is lost, and the count
    // stays at 56.
    for (int j = kept; j > 0; --j) {
        m_physical[j] = m_physical[j - 1];
        m_pageFile[j] = m_pageFile[j - 1];
    }
    m_physical[0] = YOf(freePhysicalBytes);
    m_pageFile[0] = YOf(freePageFileBytes);
    m_count = kept + 1;
}

void CRamGraph::Draw(HDC dc) const
{
    HPEN frame = ::CreatePen(PS_SOLID, 1, kFrameGrey);
    HGDIOBJ oldPen = ::SelectObject(dc, frame);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, m_rect.left - 1, m_rect.top - 1, m_rect.right + 1, m_rect.bottom + 1);
    ::FillRect(dc, &m_rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    HPEN grid = ::CreatePen(PS_SOLID, 1, kGridGreen);
    ::SelectObject(dc, grid);
    for (int y = m_rect.top; y <= m_rect.bottom; y += 10) {
        ::MoveToEx(dc, m_rect.left, y, nullptr);
        ::LineTo(dc, m_rect.right, y);
    }
    for (int x = m_rect.left; x <= m_rect.right; x += 10) {
        ::MoveToEx(dc, x, m_rect.top, nullptr);
        ::LineTo(dc, x, m_rect.bottom);
    }
    HPEN physical = ::CreatePen(PS_SOLID, 1, kPhysicalLine);
    HPEN pageFile = ::CreatePen(PS_SOLID, 1, kPageFileLine);
    for (const bool isPhysical : {true, false}) {
        ::SelectObject(dc, isPhysical ? physical : pageFile);
        // Goes from the oldest sample to the newest, so the line starts at the left and ends at
        // the right edge.
        for (int j = m_count - 1; j >= 0; --j) {
            const POINT point = isPhysical ? PhysicalPoint(j) : PageFilePoint(j);
            if (j == m_count - 1)
                ::MoveToEx(dc, point.x, point.y, nullptr);
            ::LineTo(dc, point.x, point.y);
        }
        // LineTo to the current position draws nothing, so a lone sample needs its own pixel.
        if (m_count == 1) {   // a single sample: one point
            const POINT point = isPhysical ? PhysicalPoint(0) : PageFilePoint(0);
            ::SetPixel(dc, point.x, point.y, isPhysical ? kPhysicalLine : kPageFileLine);
        }
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    // The pens can be deleted only now that the old pen is back in the device context.
    for (HPEN pen : {frame, grid, physical, pageFile})
        ::DeleteObject(pen);
}

} // namespace suite
