/*
 * Lays out and paints a child dialog anew on each WM_PAINT. OnPaint first has SizeAndLayOut resize
 * the window and move the frame pieces, the title and the derived page's controls through one
 * deferred batch. It then fills the background, draws the edge lines and lets PaintContent draw
 * last, on top. Derived pages plug in through the virtual hooks, and both steps share the client
 * rectangle measured after the resize.
 */
#include "suite/frame/PageDialog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"

namespace suite {

BEGIN_MESSAGE_MAP(CPageDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CPageDialog::OnEraseBkgnd(CDC*) { return FALSE; }

SIZE CPageDialog::PageSizeFor(SIZE workArea) { return {workArea.cx - 220, workArea.cy - 50}; }

RECT CPageDialog::FramePieceRect(UINT id, const RECT& client, int titleBottom)
{
    const LONG L = client.left, T = client.top, R = client.right, B = client.bottom;
    switch (id) {
    case IDC_PAGE_FRAME_TOP_LEFT: return {L + 10, T + 10, L + 16, T + 38};
    case IDC_PAGE_FRAME_TOP_RIGHT: return {R - 16, T + 10, R - 10, T + 38};
    case IDC_PAGE_FRAME_TOP_STRIP: return {L + 16, T + 10, R - 16, T + 38};
    case IDC_PAGE_FRAME_BOTTOM_LEFT: return {L + 10, B - 14, L + 16, B - 8};
    case IDC_PAGE_FRAME_BOTTOM_RIGHT: return {R - 16, B - 14, R - 10, B - 8};
    // Any id outside the five pieces lands here, so a page with its own TitleControlId still gets
    // the title's place.
    default: return {L + 25, T + 15, L + 225, titleBottom};  // the title
    }
}

COLORREF CPageDialog::BackgroundColour() const { return RGB(255, 255, 255); }

void CPageDialog::Place(HDWP& batch, UINT id, int x, int y, int width, int height)
{
    HWND child = ::GetDlgItem(m_hWnd, id);
    if (!child || !batch)
        return;
    // DeferWindowPos may return a different handle, so the caller's batch is replaced; once it is
    // null, later calls do nothing. A strip in a client 30 wide would be -2 wide and is clamped to
    // 0.
    batch = ::DeferWindowPos(batch, child, nullptr, x, y, width < 0 ? 0 : width, height < 0 ? 0 : height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPageDialog::SizeAndLayOut(RECT& client)
{
    // The size comes from the work area measured when the frame was made, not
    // from the frame's present size.
    const RECT& work = TheArdentisApp().m_frameRect;
    const SIZE size = PageSizeFor({work.right - work.left, work.bottom - work.top});
    // A work area of 1024 by 768 gives 804 by 718; one too small for a page leaves the window's
    // size alone.
    if (size.cx > 0 && size.cy > 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetClientRect(m_hWnd, &client);

    int titleBottom = client.top + 15;
    if (HWND title = ::GetDlgItem(m_hWnd, TitleControlId())) {
        RECT rect{};
        ::GetWindowRect(title, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        // Only the top is reset, to 15, so repeated paints leave the title's height stable.
        titleBottom = rect.bottom;
    }
    HDWP batch = ::BeginDeferWindowPos(16);
    for (const UINT id : {IDC_PAGE_FRAME_TOP_LEFT, IDC_PAGE_FRAME_TOP_RIGHT, IDC_PAGE_FRAME_TOP_STRIP,
                          IDC_PAGE_FRAME_BOTTOM_LEFT, IDC_PAGE_FRAME_BOTTOM_RIGHT}) {
        const RECT piece = FramePieceRect(id, client);
        Place(batch, id, piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top);
    }
    const RECT title = FramePieceRect(TitleControlId(), client, titleBottom);
    Place(batch, TitleControlId(), title.left, title.top, title.right - title.left, title.bottom - title.top);
    PlaceControls(batch, client);
    if (batch)
        ::EndDeferWindowPos(batch);
}

void CPageDialog::OnPaint()
{
    RECT client{};
    // Done before BeginPaint, so that areas invalidated by the resize and moves join this paint.
    SizeAndLayOut(client);
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    HBRUSH background = ::CreateSolidBrush(BackgroundColour());
    ::FillRect(dc, &client, background);
    ::DeleteObject(background);
    HBRUSH line = ::CreateSolidBrush(kPageFrameLine);
    const LONG L = client.left, T = client.top, R = client.right, B = client.bottom;
    const RECT lines[] = {
        {L + 10, T + 38, L + 11, B - 14},  // left edge
        {R - 11, T + 38, R - 10, B - 14},  // right edge
        {L + 16, B - 9, R - 16, B - 8},    // bottom edge
    };
    for (const RECT& edge : lines)
        ::FillRect(dc, &edge, line);
    ::DeleteObject(line);
    PaintContent(dc, client);
    ::EndPaint(m_hWnd, &paint);
}

} // namespace suite
