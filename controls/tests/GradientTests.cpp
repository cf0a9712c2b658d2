// The gradient painter: its bands (widths and colours), rotation, cutting,
// the degenerate lengths and step counts, and the pixels it paints.
#include "controls/Gradient.h"
#include "controls/tests/PaintCanvas.h"
#include <gtest/gtest.h>
#include <numeric>

namespace {

using paintingtests::PaintCanvas;

// Checks the gradient painter at two levels. Most tests ask for the list of bands and compare
// widths and colours without any drawing; the later ones paint on a small canvas and read pixels
// back. A range is given as start and end, where the end is exclusive and -1 means up to the full
// length. Expected colours follow one integer formula, so rounding down is part of what is pinned
// here. The remaining tests cover the palette and input that must yield no bands or no paint.
const COLORREF kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

// Sets both colours on construction, so that a test can declare a ready gradient in one line.
struct TwoColours : CGradient {
    TwoColours(COLORREF start, COLORREF end) { SetGradientColors(start, end); }
};

// One colour per pixel.
std::vector<COLORREF> Pixels(const GradientBandList& bands)
{
    std::vector<COLORREF> pixels;
    // Expanding the bands lets tests compare colours by position, whatever way the pixels are
    // divided into bands.
    for (const GradientBand& band : bands)
        pixels.insert(pixels.end(), (size_t)band.width, band.color);
    return pixels;
}

int TotalWidth(const GradientBandList& bands)
{
    return std::accumulate(bands.begin(), bands.end(), 0, [](int sum, const GradientBand& b) { return sum + b.width; });
}

TEST(GradientTest, TwoColoursOver100PixelsGive100OnePixelBands)
{
    TwoColours gradient(kBlack, kRed);
    GradientBandList bands;
    // Red has 255 steps to go but there are only 100 pixels, so the pixels set the number of
    // bands.
    gradient.CalcGradient(bands, 100, 0, -1, CGradient::kNoStepLimit);
    ASSERT_EQ(100u, bands.size());
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(1, bands[k].width) << "band " << k;
        // The division rounds down: band 50 has red 127, and the last band, 99, has 252. The end
        // colour itself is not reached.
        EXPECT_EQ(RGB(255 * k / 100, 0, 0), bands[k].color) << "band " << k;
    }
}

TEST(GradientTest, TwoColoursOver1000PixelsGive255BandsEndingAt1000)
{
    TwoColours gradient(kBlack, kRed);
    GradientBandList bands;
    gradient.CalcGradient(bands, 1000, 0, -1, CGradient::kNoStepLimit);
    // Here the colour difference sets the number of bands: 255 steps share 1000 pixels, about 3.9
    // each, which is why widths of 3 and 4 mix. The last band has red 254.
    ASSERT_EQ(255u, bands.size());
    EXPECT_EQ(1000, TotalWidth(bands));
    for (size_t k = 0; k < bands.size(); ++k) {
        EXPECT_TRUE(bands[k].width == 3 || bands[k].width == 4) << "band " << k << " width " << bands[k].width;
        EXPECT_EQ(RGB(k, 0, 0), bands[k].color) << "band " << k;
    }
}

TEST(GradientTest, SegmentsCutsAndSingleColours)
{
    const COLORREF three[] = {kBlack, kRed, RGB(255, 255, 0)};
    // Expected widths are those of the painted range, not of the whole length: the single colour
    // cut from 5 to 45 gives 40. With three colours over 1020 pixels, each of the two segments has
    // 510 pixels and 255 steps, so 510 bands in all.
    struct Case {
        const char* name;
        int count;
        COLORREF first, second;   // the colours when count is 2
        int length, start, end, maxSteps;
        size_t bands;
        int width;
    } cases[] = {
        {"equal colours: one band", 2, kRed, kRed, 50, 0, -1, CGradient::kNoStepLimit, 1, 50},
        {"cut to [10, 20)", 2, kBlack, kRed, 100, 10, 20, CGradient::kNoStepLimit, 10, 10},
        {"end past the length stops at it", 2, kBlack, kRed, 100, 90, 500, CGradient::kNoStepLimit, 10, 10},
        {"step limit", 2, kBlack, kRed, 100, 0, -1, 5, 5, 100},
        {"three colours, 255 steps each", 3, 0, 0, 1020, 0, -1, CGradient::kNoStepLimit, 510, 1020},
        {"one colour", 1, kRed, 0, 80, 5, 45, CGradient::kNoStepLimit, 1, 40},
    };
    for (const Case& c : cases) {
        CGradient gradient;
        const COLORREF two[] = {c.first, c.second};
        gradient.SetGradientColorList(c.count, c.count == 3 ? three : two);
        GradientBandList bands;
        gradient.CalcGradient(bands, c.length, c.start, c.end, c.maxSteps);
        EXPECT_EQ(c.bands, bands.size()) << c.name;
        EXPECT_EQ(c.width, TotalWidth(bands)) << c.name;
    }

    // A cut keeps the colours of its pixels.
    TwoColours gradient(kBlack, kRed);
    GradientBandList whole, cut;
    gradient.CalcGradient(whole, 100, 0, -1, CGradient::kNoStepLimit);
    gradient.CalcGradient(cut, 100, 10, 20, CGradient::kNoStepLimit);
    std::vector<COLORREF> all = Pixels(whole);
    // The cut must pick pixels out of the full gradient, not squeeze all the colours into the
    // shorter range.
    EXPECT_EQ(std::vector<COLORREF>(all.begin() + 10, all.begin() + 20), Pixels(cut));

    // Three colours meet at the middle.
    CGradient stops;
    stops.SetGradientColorList(3, three);
    GradientBandList bands;
    stops.CalcGradient(bands, 200, 0, -1, CGradient::kNoStepLimit);
    std::vector<COLORREF> pixels = Pixels(bands);
    ASSERT_EQ(200u, pixels.size());
    EXPECT_EQ(kBlack, pixels[0]);
    // Each segment has 100 of the 200 pixels, so pixel 100 is the first of the second segment and
    // has its start colour.
    EXPECT_EQ(kRed, pixels[100]);
    // Pixel 199 is number 99 of its segment, so green is 255 * 99 / 100 = 252, short of full
    // yellow.
    EXPECT_EQ(RGB(255, 255 * 99 / 100, 0), pixels[199]);
}

TEST(GradientTest, ShiftRotatesRightAndWraps)
{
    const COLORREF three[] = {kBlack, kRed, RGB(0, 0, 255)};
    CGradient gradient;
    gradient.SetGradientColorList(3, three);
    const int length = 120;
    GradientBandList plain;
    gradient.CalcShiftedGradient(plain, 0, length, 0, -1, CGradient::kNoStepLimit);
    std::vector<COLORREF> unshifted = Pixels(plain);
    ASSERT_EQ((size_t)length, unshifted.size());

    // The second number is the shift brought into the range from 0 to length - 1. For 120 pixels,
    // 247 gives 7, -1 gives 119 and -125 gives 115; a full turn gives 0.
    const struct { int shift, same; } cases[] = {{30, 30}, {length, 0}, {-1, length - 1}, {2 * length + 7, 7}, {-length - 5, length - 5}};
    for (const auto& c : cases) {
        GradientBandList bands;
        gradient.CalcShiftedGradient(bands, c.shift, length, 0, -1, CGradient::kNoStepLimit);
        std::vector<COLORREF> pixels = Pixels(bands);
        ASSERT_EQ((size_t)length, pixels.size()) << "shift " << c.shift;
        // Pixel i shows what stood c.same pixels to its left. Adding the length first keeps the
        // dividend from going negative, since % would then give a negative index. With a shift of
        // 30, pixel 0 takes unshifted pixel 90.
        for (int i = 0; i < length; ++i)
            ASSERT_EQ(unshifted[(i - c.same + length) % length], pixels[i]) << "shift " << c.shift << " pixel " << i;
    }

    // A rotated gradient is cut like any other.
    GradientBandList whole, cut;
    gradient.CalcShiftedGradient(whole, 50, length, 0, -1, CGradient::kNoStepLimit);
    // The range counts pixels after the rotation, so the cut equals pixels 40 to 64 of the rotated
    // whole.
    gradient.CalcShiftedGradient(cut, 50, length, 40, 65, CGradient::kNoStepLimit);
    std::vector<COLORREF> all = Pixels(whole);
    EXPECT_EQ(std::vector<COLORREF>(all.begin() + 40, all.begin() + 65), Pixels(cut));

    // A gradient of one band stays one band of the first colour.
    TwoColours flat(kRed, kRed);
    GradientBandList one;
    flat.CalcShiftedGradient(one, 17, 60, 10, 50, CGradient::kNoStepLimit);
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ(kRed, one[0].color);
    EXPECT_EQ(40, one[0].width);
}

// No length or no steps to share: no division by zero; something sound comes out.
TEST(GradientTest, ZeroLengthsAndZeroStepsGiveSoundBands)
{
    TwoColours gradient(kBlack, kRed);
    // Bringing a shift into range means a remainder by the length, which is undefined for 0; hence
    // a zero, a positive and a negative shift.
    for (int shift : {0, 5, -3}) {
        GradientBandList bands;
        gradient.CalcShiftedGradient(bands, shift, 0, 0, -1, CGradient::kNoStepLimit);
        EXPECT_TRUE(bands.empty()) << "shift " << shift << ": " << bands.size() << " bands";
    }

    // Fewer steps than segments: every segment still has its one band.
    std::vector<COLORREF> colours = {kBlack, kRed, RGB(0, 255, 0), RGB(0, 0, 255), kWhite};
    CGradient many;
    many.SetGradientColorList((int)colours.size(), colours.data());
    // Five colours make four segments, and each limit here is below four. The limit gives way:
    // each segment keeps one band in its start colour, so white, the last colour, does not appear.
    for (int maxSteps : {0, 1, 3}) {
        GradientBandList bands;
        many.CalcGradient(bands, 100, 0, -1, maxSteps);
        ASSERT_EQ(4u, bands.size()) << "max steps " << maxSteps;
        EXPECT_EQ(100, TotalWidth(bands)) << "max steps " << maxSteps;
        for (size_t i = 0; i < bands.size(); ++i)
            EXPECT_EQ(colours[i], bands[i].color) << "max steps " << maxSteps << " band " << i;
    }

    // A segment of no pixels (more colours than pixels) adds nothing.
    GradientBandList narrow;
    // Four segments share two pixels, so some get none. The widths must still add up to 2.
    many.CalcGradient(narrow, 2, 0, -1, CGradient::kNoStepLimit);
    EXPECT_EQ(2, TotalWidth(narrow));
    GradientBandList steps;
    gradient.CalcColorSteps(steps, kBlack, kRed, 0, 0, 0, 0);
    EXPECT_TRUE(steps.empty());
    // The list still holds the result of the call above, which was empty, so the one band found
    // comes from this call.
    gradient.CalcColorSteps(steps, kBlack, kRed, 30, 0, 30, 0);
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ(30, steps[0].width);
}

// The palette of a gradient with more colours than the palette has steps.
TEST(GradientTest, PaletteOfManyColoursIsBuilt)
{
    std::vector<COLORREF> colours;
    // Red and green repeat after 256 colours, but blue keeps growing: colours 0 and 256 differ in
    // blue, 0 against 128. All 300 are therefore distinct.
    for (int i = 0; i < 300; ++i)
        colours.push_back(RGB(i % 256, 255 - i % 256, i / 2));
    CGradient gradient;
    gradient.SetGradientColorList((int)colours.size(), colours.data());
    gradient.SetCreatePalette(TRUE);
    ASSERT_TRUE(gradient.CreateGradientPalette());
    int entries = gradient.GetPalette()->GetEntryCount();
    // Only the bounds are checked, not the exact number of entries the 300 colours are reduced to.
    EXPECT_GE(entries, 1);
    EXPECT_LE(entries, 236);
    // A new colour list drops it.
    EXPECT_TRUE(gradient.SetGradientColors(kBlack, kRed));
    // The palette object itself stays reachable; only its GDI handle is gone.
    EXPECT_EQ(nullptr, gradient.GetPalette()->m_hObject);
}

TEST(GradientTest, PaintsItsBandsOnPixels)
{
    PaintCanvas canvas(100, 100);
    TwoColours gradient(kBlack, kRed);
    gradient.DrawLinearGradient(&canvas.dc, CRect(0, 0, 100, 10), 0, -1, 0);
    for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(RGB(255 * x / 100, 0, 0), canvas.dc.GetPixel(x, 0)) << "x " << x;
        ASSERT_EQ(RGB(255 * x / 100, 0, 0), canvas.dc.GetPixel(x, 9)) << "x " << x;
    }
    // The rectangle's bottom is exclusive: row 9 is the last one painted and row 10 keeps the
    // white of the canvas.
    EXPECT_EQ(kWhite, canvas.dc.GetPixel(50, 10));
}

TEST(GradientTest, DirectionsPlaceThePaintedRange)
{
    // The pixels [0, 10) of a 100-pixel gradient, by direction: where the
    // first painted pixel and the first unpainted one lie.
    const struct { int direction; CPoint first, last, outside; } cases[] = {
        {CGradient::LeftToRight, {0, 50}, {9, 50}, {10, 50}},
        {CGradient::RightToLeft, {99, 50}, {90, 50}, {89, 50}},
        {CGradient::TopToBottom, {50, 0}, {50, 9}, {50, 10}},
        {CGradient::BottomToTop, {50, 99}, {50, 90}, {50, 89}},
    };
    // The range counts along the direction, so for right to left its pixel 0 is x = 99 and its
    // pixel 9 is x = 90. The last painted pixel has red 255 * 9 / 100 = 22.
    for (const auto& c : cases) {
        PaintCanvas canvas(100, 100);
        TwoColours gradient(kBlack, kRed);
        gradient.SetDirection(c.direction);
        gradient.DrawLinearGradient(&canvas.dc, CRect(0, 0, 100, 100), 0, 10, 0);
        EXPECT_EQ(kBlack, canvas.dc.GetPixel(c.first)) << "direction " << c.direction;
        EXPECT_EQ(RGB(255 * 9 / 100, 0, 0), canvas.dc.GetPixel(c.last)) << "direction " << c.direction;
        EXPECT_EQ(kWhite, canvas.dc.GetPixel(c.outside)) << "direction " << c.direction;
    }
}

TEST(GradientTest, EmptyRectanglesAndNoStretchPaintNothing)
{
    // The nonzero shifts matter: they send an empty length through the rotation as well as through
    // the plain calculation.
    const struct { const char* name; CRect rect; int direction; float stretch; int start, end, shift; } cases[] = {
        {"zero width", CRect(10, 0, 10, 20), CGradient::LeftToRight, 1.0f, 0, -1, 7},
        {"zero width, reversed", CRect(10, 0, 10, 20), CGradient::RightToLeft, 1.0f, 0, -1, 7},
        {"zero height, vertical", CRect(0, 10, 20, 10), CGradient::BottomToTop, 1.0f, 0, -1, -2},
        {"no stretch", CRect(0, 0, 40, 20), CGradient::LeftToRight, 0.0f, 0, -1, 3},
        {"start past the end", CRect(0, 0, 40, 20), CGradient::LeftToRight, 1.0f, 30, 10, 0},
    };
    for (const auto& c : cases) {
        // A new canvas for each case, so that paint from one cannot be blamed on another.
        PaintCanvas canvas(50, 50);
        TwoColours gradient(kBlack, kRed);
        gradient.SetStretch(c.stretch);
        gradient.SetDirection(c.direction);
        gradient.DrawLinearGradient(&canvas.dc, c.rect, c.start, c.end, c.shift);
        // A grid of 8 rows by 17 columns stands for the whole canvas and saves reading 2500
        // pixels.
        for (int y = 0; y < 50; y += 7)
            for (int x = 0; x < 50; x += 3)
                ASSERT_EQ(kWhite, canvas.dc.GetPixel(x, y)) << c.name << " at " << x << "," << y;
    }
}

} // namespace
