/*
 * Maps memory values to pixels and shifts the points of two curves.
 */
#include "tools/RamGraph.h"
#include <algorithm>

void CRamGraph::SetRect(const CRect& graph)
{
    m_rect = graph;
    m_step = std::max(1, (graph.Width() + 10) / 60);
}

int CRamGraph::PointY(ULONGLONG megabytes) const
{
    LONGLONG y = static_cast<LONGLONG>(megabytes / 12) + m_rect.top + 10;
    return static_cast<int>(std::min<LONGLONG>(y, m_rect.bottom - 3));
}

int CRamGraph::AddPoints(int physY, int pageY)
{
    int fit = std::max(0, m_rect.Width() / m_step);
    // A width of 590 gives step 10 and fit 59; the capacity limit keeps index n inside the arrays.
    int n = std::min({m_points, fit, kPointCapacity - 1});
    if (m_points > n)
        m_points = n;
    // Runs from the oldest end, so no value is overwritten before it is copied.
    for (int i = n; i >= 1; --i) {
        m_phys[i] = m_phys[i - 1];
        m_page[i] = m_page[i - 1];
    }
    m_phys[0] = physY;
    m_page[0] = pageY;
    ++m_points;
    return n;
}
