/*
 * Lays out and paints the frame of a dialog and supplies its heading fonts. OnSize places the
 * frame pictures around the client area, PaintSkin fills the frame in a solid colour for its two
 * callers, and PaintBand copies a bitmap strip under the caption. Layout and painting do nothing
 * until the dialog has a window, and take their measurements from its current client area on each
 * call. LoadStringFromTable stands apart and reads string resources.
 */
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/DialogPicture.h"
#include "foundation/CPUInfo.h"
#include "foundation/Guard.h"
#include <algorithm>
#include <climits>

namespace {

// The frame pictures by their place among the constructor's ids.
enum FramePlace { kTopLeft, kCaption, kLeftEdge, kMiddle, kRightEdge, kClose, kBottomLeft, kBottomRight };

// Only the fields given; everything else 0.
void CreateHeadingFont(CFont& font, LPCWSTR face, int weight, int height, int width)
{
    // Positive heights ask for a cell height, and a width of 0 leaves the width to the font
    // mapper.
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfWeight = weight;
    ::lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
    font.CreateFontIndirect(&logFont);
}

} // namespace

// The first eight ids have to follow the order of FramePlace, which indexes them. The two spare
// ids are stored, but OnSize does not look them up.
CLoomwatchDlgBitmaps::CLoomwatchDlgBitmaps(CDialog* dialog, int topLeft, int caption, int leftEdge, int middle,
                                           int rightEdge, int close, int bottomLeft, int bottomRight, int spare1,
                                           int spare2)
    : m_pDialog(dialog),
      m_frameIds{topLeft, caption, leftEdge, middle, rightEdge, close, bottomLeft, bottomRight, spare1, spare2}
{
    Guarded({L"CLoomwatchDlgBitmaps::CLoomwatchDlgBitmaps"}, [&] {
        // At 120 DPI the title font gets height 16 (13 * 120 / 96 = 16.25, rounded) and width 10;
        // at 96 DPI or less it gets 12 and 8. The other two fonts have the same size at every DPI.
        int dpi = CCPUInfo().GetDpiValue();
        ::GetWindowRect(::GetDesktopWindow(), &m_screenRect);
        // "Ms Sans Serif" is a raster face: above 96 DPI its smallest size,
        // 13 pixels at 96 DPI scaled, is what a request of 8 gets; a
        // scalable stand-in is given that size itself.
        if (dpi > 96)
            CreateHeadingFont(m_fontTitle, L"Ms Sans Serif", FW_BOLD, MulDiv(13, dpi, 96), MulDiv(8, dpi, 96));
        else
            CreateHeadingFont(m_fontTitle, L"Ms Sans Serif", FW_BOLD, 12, 8);
        CreateHeadingFont(m_fontHeading, L"Microsoft Sans Serif", FW_BOLD, 14, 0);
        CreateHeadingFont(m_fontSmall, L"Ms Sans Serif", FW_NORMAL, 8, 6);
    });
}

void CLoomwatchDlgBitmaps::OnSize()
{
    Guarded({L"CLoomwatchDlgBitmaps::OnSize"}, [&] {
        if (!m_pDialog || !m_pDialog->m_hWnd)
            return;
        CRect client;
        m_pDialog->GetClientRect(&client);
        DialogPicture pictures[8];
        for (int place = 0; place < 8; ++place)
            pictures[place] = FindDialogPicture(m_pDialog->m_hWnd, m_frameIds[place]);
        auto size = [&](int which) { return pictures[which].size; };
        bool topLeftGiven = m_frameIds[kTopLeft] > 0;
        // Without a top left picture the edges start below a caption band of fixed height.
        int edgesTop = topLeftGiven ? size(kTopLeft).cy : kCaptionBandHeight;
        int w1 = size(kTopLeft).cx, h1 = size(kTopLeft).cy;
        int w3 = size(kLeftEdge).cx, h3 = size(kLeftEdge).cy;
        int w5 = size(kRightEdge).cx;
        pictures[kTopLeft].MoveTo(0, 0);
        // Starts one pixel inside the top left picture and ends four short of the client's right
        // side: with a client 400 wide and w1 = 20 it runs from 19 to 396.
        pictures[kCaption].Place(w1 - 1, 0, client.right - w1 - 3, h1);
        pictures[kLeftEdge].MoveTo(0, edgesTop);
        // The left edge's height h3 also serves the right edge and the middle, so the three end on
        // one line.
        pictures[kRightEdge].Place(client.right - w5 - 3, edgesTop, w5, h3);
        // With a client 400 wide and both edges 4 wide, the middle runs from 3 to 393, exactly
        // where the right edge begins. Without a top left picture it is three pixels wider and
        // reaches 396.
        pictures[kMiddle].Place(w3 - 1, edgesTop, client.right - w5 - w3 + (topLeftGiven ? -2 : 1), h3);
        pictures[kClose].MoveTo(client.right - 9, client.top);
        pictures[kBottomLeft].MoveTo(client.left, client.bottom - 15);
        pictures[kBottomRight].MoveTo(client.right - size(kBottomRight).cx - 3, client.bottom - 15);
    });
}

// The white fill has to come before the four strips, or it would cover them. In any mode but 1 the
// inside of the frame is left as it was. The strips overlap at the corners, which does not show
// because they share one colour.
void CLoomwatchDlgBitmaps::PaintSkin(CDC* dc, int mode, int topHeight)
{
    if (!dc || !m_pDialog || !m_pDialog->m_hWnd)
        return;
    CRect client;
    m_pDialog->GetClientRect(&client);
    int width = client.Width(), height = client.Height();
    if (mode == 1)
        dc->FillSolidRect(&client, RGB(255, 255, 255));
    dc->FillSolidRect(0, 0, width, topHeight, kSkinBlue);
    dc->FillSolidRect(0, 0, kFrameWidth, height, kSkinBlue);
    dc->FillSolidRect(width - kFrameWidth, 0, kFrameWidth, height, kSkinBlue);
    dc->FillSolidRect(0, height - kFrameWidth, width, kFrameWidth, kSkinBlue);
}

void CLoomwatchDlgBitmaps::DoGradientFill(CDC* dc, int mode)
{
    Guarded({L"CLoomwatchDlgBitmaps::DoGradientFill"}, [&] { PaintSkin(dc, mode, kCaptionBandHeight); });
}

// Differs from DoGradientFill only in the height of the top strip.
void CLoomwatchDlgBitmaps::DoGradientFillForVeltrixPrivacyCleaner(CDC* dc, int mode)
{
    Guarded({L"CLoomwatchDlgBitmaps::DoGradientFillForVeltrixPrivacyCleaner"},
            [&] { PaintSkin(dc, mode, kThinTopHeight); });
}

void CLoomwatchDlgBitmaps::PaintBand(CDC* dc, UINT bitmapId, int top, int bottom)
{
    Guarded({L"CLoomwatchDlgBitmaps::PaintBand"}, [&] {
        if (!dc || !m_pDialog || !m_pDialog->m_hWnd)
            return;
        // The bitmap is kept between calls and loaded again only when the id changes. A failed
        // load stores 0, so a later call with that id tries again.
        if (m_bandId != bitmapId) {
            m_band.DeleteObject();
            m_bandId = m_band.LoadBitmap(bitmapId) ? bitmapId : 0;
        }
        BITMAP info{};
        if (!m_bandId || !::GetObjectW((HBITMAP)m_band.m_hObject, sizeof(info), &info))
            return;
        CRect client;
        m_pDialog->GetClientRect(&client);
        // The bitmap is cut to the space between the side frames and above bottom, never
        // stretched. A bottom at or above top leaves no height, and nothing is drawn.
        const int width = std::min<int>(client.Width() - 2 * kFrameWidth, info.bmWidth);
        const int height = std::min<int>(bottom - top, info.bmHeight);
        if (width <= 0 || height <= 0)
            return;
        HDC source = ::CreateCompatibleDC(dc->GetSafeHdc());
        // The old bitmap must be selected back before the context is deleted, so that m_band is
        // free for a later DeleteObject.
        HGDIOBJ old = ::SelectObject(source, m_band.m_hObject);
        ::BitBlt(dc->GetSafeHdc(), kFrameWidth, top, width, height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    });
}

void CLoomwatchDlgBitmaps::PaintCaptionBand(CDC* dc, UINT bitmapId, CWnd* below)
{
    Guarded({L"CLoomwatchDlgBitmaps::PaintCaptionBand"}, [&] {
        // INT_MAX stands for no lower limit; the bitmap's own height then decides.
        int bottom = INT_MAX;
        if (below && below->m_hWnd && m_pDialog && m_pDialog->m_hWnd) {
            CRect rect;
            below->GetWindowRect(&rect);
            // GetWindowRect answers in screen coordinates, while the band is painted in the
            // dialog's client coordinates.
            m_pDialog->ScreenToClient(&rect);
            bottom = rect.top;
        }
        PaintBand(dc, bitmapId, kCaptionBandHeight, bottom);
    });
}

// The resource id is base + id, and a null module means the program's own executable. On false,
// text is left unchanged.
bool CLoomwatchDlgBitmaps::LoadStringFromTable(HMODULE module, int base, int id, CString& text)
{
    return Guarded({L"CLoomwatchDlgBitmaps::LoadStringFromTable"}, false, [&] {
        wchar_t buffer[kMaxStringLength + 1];
        int length = ::LoadStringW(module ? module : ::GetModuleHandleW(nullptr), (UINT)(base + id), buffer,
                                   kMaxStringLength + 1);
        // LoadStringW gives 0 for a missing string and for an empty one, so both count as not
        // found. A string longer than kMaxStringLength is cut to that length.
        if (length <= 0)
            return false;
        text = CString(buffer, length);
        return true;
    });
}
