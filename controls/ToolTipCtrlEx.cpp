/*
 * Does its layout while painting: PaintTip picks a corner from the cursor's place in the window
 * under it, measures the text, moves the tip and then draws it in the new client area. The one
 * corner number decides both the side of the window the tip stands on and the way the arrow is
 * mirrored.
 */
#include "controls/ToolTipCtrlEx.h"
#include "foundation/Guard.h"
#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CToolTipCtrlEx, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CToolTipCtrlEx, CToolTipCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The arrow of corner 4 (up and left), as offsets from its anchor.
const POINT kArrowUpLeft[18] = {{0, 0}, {0, 6}, {1, 6}, {1, 0}, {6, 0}, {6, 1}, {2, 1}, {2, 4}, {5, 7},
                                {6, 7}, {3, 4}, {3, 3}, {6, 6}, {7, 6}, {3, 2}, {4, 2}, {7, 5}, {7, 6}};

// The tip text without carriage returns, and its lines.
std::vector<CString> TipLines(CString& text)
{
    // Changes the caller's text as well, so PaintTip draws the same text it measured. An empty
    // text still gives one empty line.
    text.Remove(L'\r');
    std::vector<CString> lines;
    int start = 0;
    for (int end; (end = text.Find(L'\n', start)) != -1; start = end + 1)
        lines.push_back(text.Mid(start, end - start));
    lines.push_back(text.Mid(start));
    return lines;
}

} // namespace

int CToolTipCtrlEx::ArrowCorner(CPoint cursor, const CRect& window)
{
    // The exact middle counts as upper and right: in a window from 100 to 200 both ways, a cursor
    // at 150, 150 gives corner 4.
    const bool lower = cursor.y > window.top + (window.bottom - window.top) / 2;
    const bool left = cursor.x < window.left + (window.right - window.left) / 2;
    if (lower)
        return left ? 1 : 2;
    return left ? 3 : 4;
}

void CToolTipCtrlEx::ArrowPoints(int corner, const CRect& band, POINT points[18])
{
    const bool mirrorX = corner == 3 || corner == 1;
    const bool mirrorY = corner == 2 || corner == 1;
    // The anchor is the arrow's point, and mirroring negates the offsets from it. For corner 1 in
    // a band 15 wide and 20 high it is 12, 17, and the offset 0, 6 lands on 12, 11.
    const int a = mirrorX ? band.right - 3 : band.left + (mirrorY ? 3 : 2);
    const int b = mirrorY ? band.bottom - 3 : band.top + 2;
    for (int i = 0; i < 18; ++i) {
        points[i].x = a + (mirrorX ? -kArrowUpLeft[i].x : kArrowUpLeft[i].x);
        points[i].y = b + (mirrorY ? -kArrowUpLeft[i].y : kArrowUpLeft[i].y);
    }
}

void CToolTipCtrlEx::OnPaint()
{
    CPaintDC dc(this);
    Guarded({L"CToolTipCtrlEx::OnPaint"}, [&] { PaintTip(dc); });
}

void CToolTipCtrlEx::PaintTip(CDC& dc)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect under;
    if (HWND window = ::WindowFromPoint(cursor))
        ::GetWindowRect(window, &under);
    const int corner = ArrowCorner(cursor, under);
    const bool lower = corner == 1 || corner == 2;

    const int saved = dc.SaveDC();
    dc.SelectObject(GetFont());
    CString text;
    GetWindowText(text);
    const std::vector<CString> lines = TipLines(text);
    int textWidth = 0;
    for (const CString& line : lines)
        textWidth = std::max(textWidth, (int)dc.GetTextExtent(line).cx);
    textWidth += 2;
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);

    // Two lines of a font 16 high give 36.
    const int height = (int)lines.size() * metrics.tmHeight + 4;
    CRect place(cursor.x, lower ? under.top - height : under.bottom, cursor.x + textWidth + 20, 0);
    place.bottom = place.top + height;
    const int rightLimit = ::GetSystemMetrics(SM_CXSCREEN) - kScreenEdgeMargin;
    // On a screen 1920 wide the limit is 1895: a right edge at 1950 moves the tip 55 to the left,
    // its width unchanged.
    if (place.right > rightLimit)
        place.OffsetRect(rightLimit - place.right, 0);
    // Must come before GetClientRect, as everything below is laid out in the new size.
    MoveWindow(&place, TRUE);
    ShowWindow(SW_SHOWNOACTIVATE);

    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBk);
    const CRect band(client.left, client.top, client.left + kBandWidth, client.bottom);
    dc.FillSolidRect(&band, m_crBand);

    CRect textRect(client.left + 16, client.top + 1, client.right, client.bottom);
    // Centres the text in the space right of the band: in a client 122 wide with textWidth 102,
    // that space is 106 and the shift 2.
    textRect.OffsetRect((textRect.Width() - textWidth) / 2, 0);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    // DT_VCENTER works only together with DT_SINGLELINE, so several lines start at the top
    // instead.
    dc.DrawText(text, &textRect, lines.size() == 1 ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK);

    CBrush frame(m_crFrame);
    // Drawn after both fills, which would cover it.
    dc.FrameRect(&client, &frame);

    CPen arrow(PS_SOLID, 1, m_crArrow);
    dc.SelectObject(&arrow);
    POINT points[18];
    ArrowPoints(corner, band, points);
    dc.Polyline(points, 18);
    // Takes the arrow pen out of the DC before its destructor deletes it.
    dc.RestoreDC(saved);
}

BOOL CToolTipCtrlEx::OnEraseBkgnd(CDC*)
{
    return Guarded({L"CToolTipCtrlEx::OnEraseBkgnd"}, FALSE, [&] { return (BOOL)Default(); });
}
