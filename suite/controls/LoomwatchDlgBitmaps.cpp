/*
 * Lays out and paints a skinned dialog: corner pictures and a top strip, a frame of shaded lines
 * around the client area, and an inner panel. The constructor stores the dialog pointer and
 * picture ids and loads the first colour set. OnSize moves the five frame pictures, DoGradientFill
 * paints the background and frame, and DrawInnerPanel places four more pictures and paints the
 * panel. The painting methods share m_colours, which DoGradientFill may replace.
 */
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include "classlib/Dc.h"
#include "controls/DialogPicture.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {
namespace {

// The values index both m_pictureIds and the pictures array in OnSize, so their order must match
// the constructor's initializer list.
enum PicturePlace { kTopLeft, kTopStrip, kTopRight, kBottomLeft, kBottomRight };

constexpr int kStripCount = 8;
constexpr int kBottomPictureRise = 15;   // the bottom pictures' top above the client bottom
constexpr int kRightPictureInset = 3;    // the right pictures' gap to the client's right edge

}  // namespace

CLoomwatchDlgBitmaps::CLoomwatchDlgBitmaps(CWnd* dialog, int topLeft, int topStrip, int topRight, int bottomLeft,
                                           int bottomRight)
    : m_dialog(dialog), m_pictureIds{topLeft, topStrip, topRight, bottomLeft, bottomRight}
{
    SuiteGuarded({L"CLoomwatchDlgBitmaps::CLoomwatchDlgBitmaps"}, [&] {
        LOGFONTW font{};
        // A negative height asks for a character height of 14 rather than a cell height.
        font.lfHeight = -14;
        font.lfWidth = 6;
        font.lfWeight = FW_BOLD;
        lstrcpynW(font.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE);
        m_captionFont.CreateFontIndirect(&font);
        m_colours = ReadDialogSkinColours(DialogSkinSettingsFile(true), false);
    });
}

void CLoomwatchDlgBitmaps::OnSize()
{
    SuiteGuarded({L"CLoomwatchDlgBitmaps::OnSize"}, [&] {
        if (!m_dialog || !m_dialog->m_hWnd)
            return;
        CRect client;
        m_dialog->GetClientRect(&client);
        const int width = client.Width(), height = client.Height();
        DialogPicture pictures[5];
        for (int place = kTopLeft; place <= kBottomRight; ++place)
            pictures[place] = FindDialogPicture(m_dialog->m_hWnd, m_pictureIds[place]);
        // The sizes of the top corners decide where the right picture starts and how wide the
        // strip between them is.
        const SIZE topLeft = pictures[kTopLeft].size, topRight = pictures[kTopRight].size;
        pictures[kTopLeft].MoveTo(0, 0);
        pictures[kTopRight].MoveTo(width - topRight.cx - kRightPictureInset, 0);
        // With a client width of 400 and corners 50 and 60 wide, the strip starts at 50 and is 289
        // wide, while the right picture starts at 337.
        pictures[kTopStrip].Place(topLeft.cx, 0, width - topLeft.cx - topRight.cx - 1, topLeft.cy);
        pictures[kBottomLeft].MoveTo(0, height - kBottomPictureRise);
        pictures[kBottomRight].MoveTo(width - pictures[kBottomRight].size.cx - kRightPictureInset,
                                      height - kBottomPictureRise);
    });
}

void CLoomwatchDlgBitmaps::drawHorizontalStrip(CDC* dc, int y, int width, bool outermostFirst)
{
    SuiteGuarded({L"CLoomwatchDlgBitmaps::drawHorizontalStrip"}, [&] {
        // With outermostFirst the first line takes strips[7] and the last strips[0]; otherwise the
        // order is reversed. Top and left use the first order and right and bottom the second, so
        // the shading runs inward from each edge.
        for (int row = 0; row < kStripCount; ++row)
            dc->FillSolidRect(0, y + row, width, 1, m_colours.strips[outermostFirst ? 7 - row : row]);
    });
}

void CLoomwatchDlgBitmaps::drawVerticalStrip(CDC* dc, int x, int height, bool outermostFirst)
{
    SuiteGuarded({L"CLoomwatchDlgBitmaps::drawVerticalStrip"}, [&] {
        for (int column = 0; column < kStripCount; ++column)
            dc->FillSolidRect(x + column, 0, 1, height, m_colours.strips[outermostFirst ? 7 - column : column]);
    });
}

void CLoomwatchDlgBitmaps::DoGradientFill(CDC* dc)
{
    SuiteGuarded({L"CLoomwatchDlgBitmaps::DoGradientFill"}, [&] {
        if (!dc || !m_dialog || !m_dialog->m_hWnd)
            return;
        const std::wstring settings = DialogSkinSettingsFile(false);
        // Read again at each fill. For any other product number m_colours stays as it was.
        if (ReadProductNumber(settings) == kAdtProductNumber)
            m_colours = ReadDialogSkinColours(settings, true);
        CRect client;
        m_dialog->GetClientRect(&client);
        const int width = client.Width(), height = client.Height();
        // The order matters, as each fill covers the ones before it: the background goes first,
        // the strips next, and the border lines last, over the ends of the strips.
        dc->FillSolidRect(&client, m_colours.background);
        drawHorizontalStrip(dc, 1, width, true);
        drawVerticalStrip(dc, 1, height, true);
        // At a width of 400 the strips fill columns 388 to 395 and the border line is column 396,
        // next to strips[7].
        drawVerticalStrip(dc, width - 12, height, false);
        drawHorizontalStrip(dc, height - 12, width, false);
        dc->FillSolidRect(0, 0, width, 1, m_colours.border);
        dc->FillSolidRect(0, 0, 1, height, m_colours.border);
        dc->FillSolidRect(width - 4, 0, 1, height, m_colours.border);
        dc->FillSolidRect(0, height - 4, width, 1, m_colours.border);
    });
}

// Paints with the colours m_colours holds at the time. The second set gets there only through
// DoGradientFill, so for product 63 that must run first.
void CLoomwatchDlgBitmaps::DrawInnerPanel(CDC* dc, const CRect& rect, int id1, int id2, int id3, int id4)
{
    SuiteGuarded({L"CLoomwatchDlgBitmaps::DrawInnerPanel"}, [&] {
        if (!dc || !m_dialog || !m_dialog->m_hWnd)
            return;
        const HWND dialog = m_dialog->m_hWnd;
        const DialogPicture topLeft = FindDialogPicture(dialog, id1), topRight = FindDialogPicture(dialog, id2),
                            bottomLeft = FindDialogPicture(dialog, id3), bottomRight = FindDialogPicture(dialog, id4);
        topLeft.MoveTo(rect.left + 15, rect.top + 41);
        // The picture's right edge falls on rect.right - 18, where the panel's frame ends too.
        topRight.MoveTo(rect.right - 18 - topRight.size.cx, rect.top + 41);
        bottomLeft.MoveTo(rect.left + 15, rect.bottom - 17 - bottomLeft.size.cy);
        bottomRight.MoveTo(rect.right - 18 - bottomRight.size.cx, rect.bottom - 17 - bottomRight.size.cy);
        // For a rect of 0, 0, 200, 150 the middle covers x 16 to 180 and y 42 to 131. The four
        // lines below frame it one pixel wide, at x 15 and 181 and y 41 and 132.
        CRect middle(rect.left + 16, rect.top + 42, rect.right - 19, rect.bottom - 18);
        dc->FillSolidRect(&middle, m_colours.middle);
        const COLORREF line = m_colours.innerBorder;
        dc->FillSolidRect(CRect(rect.left + 15, rect.top + 41, rect.right - 18, rect.top + 42), line);
        dc->FillSolidRect(CRect(rect.left + 15, rect.top + 41, rect.left + 16, rect.bottom - 18), line);
        dc->FillSolidRect(CRect(rect.right - 19, rect.top + 41, rect.right - 18, rect.bottom - 18), line);
        dc->FillSolidRect(CRect(rect.left + 15, rect.bottom - 18, rect.right - 18, rect.bottom - 17), line);
    });
}

}  // namespace suite
