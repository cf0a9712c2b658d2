// The dialog skin painter: the band, thin and banded-page looks on the
// pixels of a dialog's client area, the band picture under a caption, the
// frame pictures placed at the edges, its heading fonts and its string-table
// texts.
#include "PaintCanvas.h"
#include "SkinPainterTestIds.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <gtest/gtest.h>
#include <climits>
#include <functional>

namespace {

using paintingtests::PaintCanvas;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlue = RGB(43, 108, 195);
// Differs from each colour the tests expect as paint, so a pixel that still has it was not
// painted.
const COLORREF kUnpainted = RGB(1, 2, 3);

// A modeless dialog of the test template, its client area width x height pixels.
class SkinPainterTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, which can do nothing without the dialog.
    void SetUp() override { ASSERT_TRUE(m_dialog.Create(IDD_TEST_SKIN)); }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // SetWindowPos takes the outer size of the window. The assertion holds the template to having
    // no border or caption, which would make the client area smaller and shift the pixels the
    // tests name.
    void Resize(int width, int height)
    {
        m_dialog.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        m_dialog.GetClientRect(&client);
        ASSERT_EQ(CSize(width, height), client.Size());
    }
    CRect PlaceOf(int id)
    {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(m_dialog, id), &rect);
        m_dialog.ScreenToClient(&rect);
        return rect;
    }
    // Places count from 1: place 1 gives 3411 and place 8 gives 3418.
    static int Frame(int place) { return IDC_TEST_FRAME_FIRST + place - 1; }

    CDialog m_dialog;
};

struct Pixel {
    int x, y;
    COLORREF colour;
};

// Checks each pixel, naming the failing one.
void ExpectPixels(const PaintCanvas& canvas, const std::vector<Pixel>& pixels, const char* what)
{
    for (const Pixel& p : pixels)
        EXPECT_EQ(p.colour, canvas.dc.GetPixel(p.x, p.y)) << what << " at " << p.x << "," << p.y;
}

TEST_F(SkinPainterTest, BandAndThinFormsPaintTheTopTheFrameAndModeOneTheWhiteArea)
{
    Resize(300, 200);
    CLoomwatchDlgBitmaps painter(&m_dialog, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    // topHeight is the number of blue rows at the top, so the inside begins at row 35 for the band
    // and at row 2 for the thin form.
    struct Form {
        const char* name;
        std::function<void(CDC*, int)> paint;
        int topHeight;
    } forms[] = {
        {"band", [&](CDC* dc, int mode) { painter.DoGradientFill(dc, mode); }, 35},
        {"thin", [&](CDC* dc, int mode) { painter.DoGradientFillForVeltrixPrivacyCleaner(dc, mode); }, 2},
    };
    for (const Form& form : forms) {
        for (int mode : {1, 0}) {
            // A fresh canvas each time, or mode 0 would find the white left by mode 1.
            PaintCanvas canvas(300, 200, 32, kUnpainted);
            form.paint(&canvas.dc, mode);
            COLORREF inside = mode == 1 ? kWhite : kUnpainted;
            int top = form.topHeight;
            // The frame is two pixels wide at the sides and the bottom: at 300 x 200, columns 0,
            // 1, 298 and 299 and rows 198 and 199 are blue, while columns 2 and 297 and row 197
            // already belong to the inside.
            ExpectPixels(canvas,
                         {{150, 0, kBlue}, {299, top - 1, kBlue}, {150, top, inside}, {150, 100, inside},
                          {0, 100, kBlue}, {1, 100, kBlue}, {2, 100, inside},
                          {299, 100, kBlue}, {298, 100, kBlue}, {297, 100, inside},
                          {150, 199, kBlue}, {150, 198, kBlue}, {150, 197, inside}, {2, 197, inside}},
                         (std::string(form.name) + " mode " + std::to_string(mode)).c_str());
        }
    }
}

TEST_F(SkinPainterTest, FramePicturesGoToTheEdgesUnderTheTopLeftPictureOrTheBand)
{
    Resize(300, 200);
    // Indexed by place, so slot 0 stays unused. Filled before OnSize, which resizes some of the
    // pictures.
    CSize size[9];
    for (int place = 1; place <= 8; ++place)
        size[place] = PlaceOf(Frame(place)).Size();
    for (bool topLeftGiven : {true, false}) {
        CLoomwatchDlgBitmaps painter(&m_dialog, topLeftGiven ? Frame(1) : 0, Frame(2), Frame(3), Frame(4),
                                     Frame(5), Frame(6), Frame(7), Frame(8), Frame(1), Frame(2));
        painter.OnSize();
        // Without the top-left picture it counts as 0 x 0 and stays where it was.
        int w1 = topLeftGiven ? size[1].cx : 0, h1 = topLeftGiven ? size[1].cy : 0;
        int top = topLeftGiven ? h1 : 35;
        int w3 = size[3].cx, h3 = size[3].cy, w5 = size[5].cx;
        // With the top-left picture given, picture 4 starts at w3 - 1 and is 300 - w5 - w3 - 2
        // wide, so it ends at 297 - w5, just where picture 5 begins. Without it, picture 4 is 3
        // wider and overlaps picture 5 by as much, and picture 2 has x -1, width 297 and height 0.
        struct Expected {
            int place;
            CRect rect;
        } expected[] = {
            {2, CRect(CPoint(w1 - 1, 0), CSize(300 - w1 - 3, h1))},
            {3, CRect(CPoint(0, top), size[3])},
            {5, CRect(CPoint(300 - w5 - 3, top), CSize(w5, h3))},
            {4, CRect(CPoint(w3 - 1, top), CSize(300 - w5 - w3 + (topLeftGiven ? -2 : 1), h3))},
            {6, CRect(CPoint(300 - 9, 0), size[6])},
            {7, CRect(CPoint(0, 200 - 15), size[7])},
            {8, CRect(CPoint(300 - size[8].cx - 3, 200 - 15), size[8])},
        };
        if (topLeftGiven) {
            EXPECT_EQ(CRect(CPoint(0, 0), size[1]), PlaceOf(Frame(1)));
        }
        for (const Expected& e : expected)
            EXPECT_EQ(e.rect, PlaceOf(Frame(e.place))) << "picture " << e.place << ", top-left given " << topLeftGiven;
        // The pictures go back to their sizes for the next round.
        for (int place = 1; place <= 8; ++place)
            ::SetWindowPos(::GetDlgItem(m_dialog, Frame(place)), nullptr, 90, 90, size[place].cx, size[place].cy,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

TEST_F(SkinPainterTest, ADialogWithoutFramePicturesHasNothingMovedAndIsPaintedWhole)
{
    Resize(240, 160);
    CRect before[9];
    for (int place = 1; place <= 8; ++place)
        before[place] = PlaceOf(Frame(place));
    // Both 0 and -1 stand for no picture and must act alike.
    for (int none : {0, -1}) {
        CLoomwatchDlgBitmaps painter(&m_dialog, none, none, none, none, none, none, none, none, none, none);
        painter.OnSize();
        for (int place = 1; place <= 8; ++place)
            EXPECT_EQ(before[place], PlaceOf(Frame(place))) << "picture " << place << " with ids " << none;
        PaintCanvas canvas(240, 160, 32, kUnpainted);
        painter.DoGradientFill(&canvas.dc, 1);
        ExpectPixels(canvas, {{0, 0, kBlue}, {239, 159, kBlue}, {120, 80, kWhite}}, "no frame pictures");
    }
}

TEST_F(SkinPainterTest, BandPictureLiesInsideTheSideFramesCutToTheDialogAndToItsBottom)
{
    // Worked from the picture's colour formula: pixel (0, 0) gives first, (1, 0) gives second, and
    // (3, 2) gives last, with 3 * 40 + 20 = 140 and 2 * 60 + 30 = 150.
    const COLORREF first = RGB(20, 30, 200), last = RGB(140, 150, 200), second = RGB(60, 30, 200);
    // The picture is 4 x 3 and starts at x 2, y 35, so whole it covers x 2 to 5 and y 35 to 37.
    // bottom is the first row left out: with 37, rows 35 and 36 are drawn. In a dialog 6 wide,
    // columns 4 and 5 are kept free for the right frame, which leaves two columns of the picture.
    struct Case {
        const char* what;
        int width;
        UINT bitmap;
        int bottom;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"whole", 100, IDB_TEST_BAND, INT_MAX,
         {{1, 35, kUnpainted}, {2, 35, first}, {5, 37, last}, {6, 35, kUnpainted}, {2, 38, kUnpainted},
          {2, 34, kUnpainted}}},
        {"down to its bottom", 100, IDB_TEST_BAND, 37, {{2, 36, RGB(20, 90, 200)}, {2, 37, kUnpainted}}},
        {"cut to the dialog", 6, IDB_TEST_BAND, INT_MAX, {{3, 35, second}, {4, 35, kUnpainted}}},
        {"no such picture", 100, IDB_TEST_NO_BAND, INT_MAX, {{2, 35, kUnpainted}}},
    };
    for (const Case& c : cases) {
        Resize(c.width, 60);
        CLoomwatchDlgBitmaps painter(&m_dialog, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        PaintCanvas canvas(c.width, 60, 32, kUnpainted);
        painter.PaintBand(&canvas.dc, c.bitmap, 35, c.bottom);
        ExpectPixels(canvas, c.pixels, c.what);
    }
}

TEST_F(SkinPainterTest, HeadingFontsHaveTheirFacesWeightsAndSizes)
{
    CLoomwatchDlgBitmaps painter(&m_dialog, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    int dpi = CCPUInfo().GetDpiValue();
    // At 120 DPI, for example, the title must be MulDiv(13, 120, 96) = 16 high and 10 wide; at 96
    // it is 12 and 8. Positive heights are cell heights, not character heights.
    struct Case {
        const char* name;
        CFont& font;
        LPCWSTR face;
        int weight, height, width;
    } cases[] = {
        // Above 96 DPI the raster face's smallest size.
        {"title", painter.m_fontTitle, L"Ms Sans Serif", 700, dpi > 96 ? MulDiv(13, dpi, 96) : 12,
         dpi > 96 ? MulDiv(8, dpi, 96) : 8},
        {"heading", painter.m_fontHeading, L"Microsoft Sans Serif", 700, 14, 0},
        {"small", painter.m_fontSmall, L"Ms Sans Serif", 400, 8, 6},
    };
    for (const Case& c : cases) {
        LOGFONTW font{};
        ASSERT_NE(0, c.font.GetLogFont(&font)) << c.name;
        EXPECT_STREQ(c.face, font.lfFaceName) << c.name;
        EXPECT_EQ(c.weight, font.lfWeight) << c.name;
        EXPECT_EQ(c.height, font.lfHeight) << c.name;
        EXPECT_EQ(c.width, font.lfWidth) << c.name;
        // The four fields are unsigned bytes, so the sum is 0 only when each of them is.
        EXPECT_EQ(0, font.lfItalic + font.lfUnderline + font.lfCharSet + font.lfQuality) << c.name;
    }
}

TEST_F(SkinPainterTest, StringTableTextsComeByBasePlusIdCutTo1024Characters)
{
    CLoomwatchDlgBitmaps painter(&m_dialog, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Repeats the 1100 characters of the long table entry, so that its first 1024 are the expected
    // cut.
    CString longText;
    for (int i = 0; i < 110; ++i)
        longText += L"0123456789";
    // The entry looked up is base + id: 3400 + 20 finds the same text as 0 + 3420.
    struct Case {
        int base, id;
        bool found;
        CString text;
    } cases[] = {
        {0, IDS_TEST_SHORT, true, L"Scan finished"},
        {3400, IDS_TEST_SHORT - 3400, true, L"Scan finished"},
        {0, IDS_TEST_LONG, true, longText.Left(1024)},
        {0, IDS_TEST_MISSING, false, L"untouched"},
    };
    for (const Case& c : cases) {
        // Set anew for each case: a missing entry must return false and leave the caller's text as
        // it was.
        CString text = L"untouched";
        EXPECT_EQ(c.found, painter.LoadStringFromTable(nullptr, c.base, c.id, text)) << c.base << "+" << c.id;
        EXPECT_EQ(c.text, text) << c.base << "+" << c.id;
    }
}

TEST_F(SkinPainterTest, BandedPageHasItsButtonBandAndLineOrIsAllBandWhenLow)
{
    CDialogRectHolder holder(&m_dialog);
    // The line stands 67 rows above the bottom: 200 - 67 = 133, with the page colour above it and
    // the band below.
    const COLORREF page = RGB(159, 183, 250), band = RGB(184, 206, 255), line = RGB(62, 93, 189);
    Resize(300, 200);
    PaintCanvas tall(300, 200, 32, kUnpainted);
    holder.PaintDialogBand(&tall.dc);
    ExpectPixels(tall, {{0, 0, page}, {150, 132, page}, {150, 133, line}, {299, 133, line}, {150, 134, band},
                        {299, 199, band}},
                 "tall page");
    // A page 50 high has no room for those 67 rows, so all of it gets the band colour and no line.
    Resize(300, 50);
    PaintCanvas low(300, 50, 32, kUnpainted);
    holder.PaintDialogBand(&low.dc);
    ExpectPixels(low, {{0, 0, band}, {150, 25, band}, {299, 49, band}}, "low page");
}

// A band's text keeps its place while it fits below the line; a taller one
// starts below the line and is cut at the bottom of the page.
TEST(BandText, StandsBelowTheLineAndInsideThePage)
{
    const CRect client(0, 0, 400, 300);   // the line at y 233
    // The text is placed from the bottom up: 300 - 2 - 45 = 253 is its top. A height of 61 gives
    // 237, the highest top allowed, four below the line. A height of 70 would give 228, so the
    // text starts at 237 and is cut at 299 instead of ending at 307. The right edge is 12 + 376 =
    // 388.
    struct Case {
        const char* what;
        int height, bottomMargin;
        CRect expected;
    } cases[] = {
        {"fits: kept", 45, 2, CRect(12, 253, 388, 298)},
        {"just fits", 61, 2, CRect(12, 237, 388, 298)},
        {"taller than the band", 70, 2, CRect(12, 237, 388, 299)},
        {"far taller", 200, 10, CRect(12, 237, 388, 299)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CDialogRectHolder::BandTextRect(client, 12, 376, c.height, c.bottomMargin)) << c.what;
}

} // namespace
