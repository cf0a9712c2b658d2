// CRamGraph: the RAM page's rolling graph of free physical memory and free
// page file, as y coordinates in a graph rectangle. A sample of free bytes
// lies 10 pixels below the top plus one pixel per 12 MiB, never lower than 3
// pixels above the bottom, so more free memory draws lower. Index 0 is the
// newest sample at the right edge; the graph holds at most kCapacity + 1
// points, the oldest dropped as a new one comes.
#pragma once
#include <windows.h>

namespace suite {

class CRamGraph {
public:
    static constexpr int kCapacity = 55;
    static constexpr ULONGLONG kBytesPerPixel = 12582912;   // 12 MiB

    // The rectangle for a client rectangle and the memory group box beside it;
    // the x step between samples follows from its width.
    void Fit(const RECT& client, const RECT& groupBox);
    const RECT& Rect() const { return m_rect; }
    int Step() const { return m_step; }

    // The y of a free amount in bytes.
    int YOf(ULONGLONG freeBytes) const;
    // A new newest sample; older ones move one place left.
    void Add(ULONGLONG freePhysicalBytes, ULONGLONG freePageFileBytes);
    // The number of points drawn (0 before the first sample).
    int Points() const { return m_count; }
    // The point of sample j (0 newest) of one history.
    POINT PhysicalPoint(int j) const { return {m_rect.right - j * m_step, m_physical[j]}; }
    POINT PageFilePoint(int j) const { return {m_rect.right - j * m_step, m_pageFile[j]}; }

    // Black background, grey frame and green grid, then both lines.
    void Draw(HDC dc) const;

private:
    RECT m_rect{};
    int m_step = 1;
    int m_physical[kCapacity + 3] = {};
    int m_pageFile[kCapacity + 3] = {};
    int m_count = 0;
};

} // namespace suite
