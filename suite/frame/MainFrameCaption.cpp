// The frame's own non-client area: the insets, the painted strips, corners and
// caption band, and its buttons. One press on the close button asks once;
// maximise toggles on a press of its button or a double click on the band.
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/CalcSizeDlg.h"
#include "suite/frame/MainFrame.h"
#include <windowsx.h>
#include <algorithm>
#include <cstdio>

namespace suite {

namespace {

enum CaptionBitmap : UINT {
    kCaptionLeft = 539, kCaptionMiddle = 540, kCaptionRight = 589,
    kCloseGlyph = 11057, kClosePressedGlyph = 11058, kMaximiseGlyph = 211, kRestoreGlyph = 213,
    kCornerLeft = 614, kCornerRight = 616,
};
constexpr int kCaptionRightWidth = 29;

HBITMAP LoadSkin(UINT id, bool dibSection)
{
    HINSTANCE resources = TheArdentisApp().m_hResourceLibrary;
    if (!resources)
        return nullptr;
    return static_cast<HBITMAP>(::LoadImageW(resources, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                             dibSection ? LR_CREATEDIBSECTION : LR_DEFAULTCOLOR));
}

SIZE SizeOf(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

void Blit(HDC dc, HDC memory, HBITMAP bitmap, int x, int y)
{
    if (!bitmap)
        return;
    const SIZE size = SizeOf(bitmap);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
}

void Column(HDC dc, int x, int top, int bottom, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT line{x, top, x + 1, bottom};
    ::FillRect(dc, &line, brush);
    ::DeleteObject(brush);
}

void Row(HDC dc, int y, int left, int right, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT line{left, y, right, y + 1};
    ::FillRect(dc, &line, brush);
    ::DeleteObject(brush);
}

} // namespace

void CMainFrame::LoadCaptionBitmaps()
{
    FreeCaptionBitmaps();
    m_captionLeft = LoadSkin(kCaptionLeft, true);
    m_captionMiddle = LoadSkin(kCaptionMiddle, false);
    m_captionRight = LoadSkin(kCaptionRight, true);
    m_close = LoadSkin(kCloseGlyph, true);
    m_closePressed = LoadSkin(kClosePressedGlyph, true);
    m_maximise = LoadSkin(IsZoomed() ? kRestoreGlyph : kMaximiseGlyph, true);
    m_cornerLeft = LoadSkin(kCornerLeft, true);
    m_cornerRight = LoadSkin(kCornerRight, true);
    const SIZE left = SizeOf(m_captionLeft);
    m_captionWidth = left.cx;
    m_captionHeight = left.cy;
}

void CMainFrame::FreeCaptionBitmaps()
{
    for (HBITMAP* bitmap : {&m_captionLeft, &m_captionMiddle, &m_captionRight, &m_close, &m_closePressed, &m_maximise,
                            &m_cornerLeft, &m_cornerRight}) {
        if (*bitmap)
            ::DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}

LRESULT CMainFrame::OnNcCalcSize(WPARAM, LPARAM lParam)
{
    // The same rectangle comes first in both forms of the message.
    RECT* rect = reinterpret_cast<RECT*>(lParam);
    rect->top += FrameInsets::kTop;
    rect->left += FrameInsets::kLeft;
    rect->right -= FrameInsets::kRight;
    rect->bottom -= FrameInsets::kBottom;
    return 0;
}

void CMainFrame::DrawBorder(HDC dc, const CRect& window)
{
    const int width = window.Width(), height = window.Height();
    HDC memory = ::CreateCompatibleDC(dc);
    Blit(dc, memory, m_cornerLeft, 0, height - SizeOf(m_cornerLeft).cy);
    Blit(dc, memory, m_cornerRight, width - SizeOf(m_cornerRight).cx, height - SizeOf(m_cornerRight).cy);
    ::DeleteDC(memory);
    const COLORREF edge = RGB(1, 0, 0);
    Column(dc, 0, 0, height, edge);
    Column(dc, width - 1, 0, height, edge);
    for (int i = 0; i < 8; ++i) {
        // m_strips runs from the innermost (x = 8) to the outermost (x = 1).
        Column(dc, 8 - i, 0, height - 4, m_strips[i]);
        Column(dc, width - 9 + i, 0, height - 4, m_strips[i]);
        Row(dc, height - 9 + i, 7, width - 6, m_strips[i]);
    }
    Row(dc, height - 1, 0, width, edge);
}

void CMainFrame::DrawCaption()
{
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc)
        return;
    CRect window;
    GetWindowRect(&window);
    const int width = window.Width();
    HDC memory = ::CreateCompatibleDC(dc);
    Blit(dc, memory, m_captionLeft, 0, 0);
    const int rightEnd = width - kCaptionRightWidth;
    if (m_captionMiddle) {
        const SIZE middle = SizeOf(m_captionMiddle);
        HGDIOBJ old = ::SelectObject(memory, m_captionMiddle);
        ::StretchBlt(dc, m_captionWidth, 0, rightEnd - m_captionWidth, m_captionHeight, memory, 0, 0, middle.cx,
                     middle.cy, SRCCOPY);
        ::SelectObject(memory, old);
    }
    Blit(dc, memory, m_captionRight, rightEnd, 0);
    HBITMAP close = m_closeShownPressed ? m_closePressed : m_close;
    const int closeWidth = SizeOf(m_close).cx;
    const int maximiseWidth = SizeOf(m_maximise).cx;
    Blit(dc, memory, close, width - closeWidth - 6, 5);
    Blit(dc, memory, m_maximise, width - maximiseWidth - closeWidth - 6, 5);
    ::DeleteDC(memory);

    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT title{37, 3, std::min(550, rightEnd), 30};
    ::DrawTextW(dc, L"Ardentis", -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);

    // The hit rectangles are the glyphs' places, in client coordinates: the
    // band lies above the client area.
    const int closeX = width - closeWidth - 6, maximiseX = closeX - maximiseWidth;
    const int glyphBottom = 5 + SizeOf(m_close).cy;
    m_closeRect = CRect(closeX, 5, closeX + closeWidth, glyphBottom);
    m_maximiseRect = CRect(maximiseX, 5, closeX, glyphBottom);
    m_captionRect = CRect(0, 0, width, FrameInsets::kTop);
    for (CRect* rect : {&m_closeRect, &m_maximiseRect, &m_captionRect})
        rect->OffsetRect(-FrameInsets::kLeft, -FrameInsets::kTop);
    wchar_t text[96];
    std::swprintf(text, 96, L"Close Rect ==> Left:%d, Top:%d, Right:%d, Bottom:%d", (int)m_closeRect.left,
                  (int)m_closeRect.top, (int)m_closeRect.right, (int)m_closeRect.bottom);
    ::OutputDebugStringW(text);
}

LRESULT CMainFrame::OnNcPaint(WPARAM, LPARAM)
{
    if (!IsIconic()) {
        HDC dc = ::GetWindowDC(m_hWnd);
        CRect window;
        GetWindowRect(&window);
        DrawBorder(dc, CRect(0, 0, window.Width(), window.Height()));
        ::ReleaseDC(m_hWnd, dc);
    }
    DrawCaption();
    return 0;
}

LRESULT CMainFrame::OnNcActivate(WPARAM, LPARAM)
{
    // The frame paints the same active or not; default handling would draw a caption of its own.
    DrawCaption();
    return TRUE;
}

LRESULT CMainFrame::OnNcHitTest(CPoint pt)
{
    // Every point of the frame's own area is caption: the restored frame is
    // dragged by it, and the maximised frame still has its buttons there.
    return HTCAPTION;
}

CPoint CMainFrame::ScreenToFrameClient(LPARAM lParam) const
{
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ScreenToClient(&pt);
    return pt;
}

LRESULT CMainFrame::OnNcLButtonDown(WPARAM, LPARAM lParam)
{
    const CPoint pt = ScreenToFrameClient(lParam);
    if (m_closeRect.PtInRect(pt)) {
        ShowButtonState(true);
        PostMessage(WM_CLOSE);
        return 0;
    }
    if (m_maximiseRect.PtInRect(pt)) {
        ToggleMaximise();
        return 0;
    }
    // The maximised frame stays where it is.
    return IsZoomed() ? 0 : Default();
}

LRESULT CMainFrame::OnNcLButtonUp(WPARAM, LPARAM lParam)
{
    if (m_closeShownPressed) {
        m_closeShownPressed = false;
        DrawCaption();
    }
    return 0;
}

LRESULT CMainFrame::OnNcLButtonDblClk(WPARAM, LPARAM lParam)
{
    const CPoint pt = ScreenToFrameClient(lParam);
    // The second click of a double click on a button is no second press.
    if (m_captionRect.PtInRect(pt) && !m_closeRect.PtInRect(pt) && !m_maximiseRect.PtInRect(pt))
        ToggleMaximise();
    return 0;
}

void CMainFrame::ToggleMaximise()
{
    const bool maximised = IsZoomed();
    CCalcSizeDlg measure(this, !maximised);
    measure.DoModal();
    RecalcFrameLayout();
    if (m_maximise)
        ::DeleteObject(m_maximise);
    m_maximise = LoadSkin(maximised ? kMaximiseGlyph : kRestoreGlyph, true);
    ShowWindow(maximised ? SW_RESTORE : SW_MAXIMIZE);
    // The window restores to the place it had before it was maximised, which
    // the layout for the work area changed: the normal frame is laid out again.
    if (maximised)
        RecalcFrameLayout();
    DrawCaption();
}

void CMainFrame::ShowButtonState(bool close)
{
    m_closeShownPressed = close;
    DrawCaption();
}

LRESULT CMainFrame::OnInitMenu(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    DrawCaption();
    return result;
}

LRESULT CMainFrame::OnSysCommand(WPARAM, LPARAM)
{
    DrawCaption();
    return Default();
}

} // namespace suite
