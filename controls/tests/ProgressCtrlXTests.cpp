// The gradient progress bar: its messages and their results, its text, and
// the colours it paints (through a memory DC and on the window).
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/ProgressCtrlX.h"
#include "controls/tests/PaintCanvas.h"
#include <gtest/gtest.h>
#include <climits>

namespace {

using paintingtests::PaintCanvas;

const COLORREF kGreenStart = RGB(0, 153, 0), kGreenEnd = RGB(0, 204, 0), kBackground = RGB(240, 240, 240);

// A bar in a host window, set up as the optimizer dialogs set theirs.
struct Bar {
    CWnd host;
    CProgressCtrlX bar;
    explicit Bar(DWORD style = 0, CRect rect = CRect(10, 10, 210, 40))
    {
        EXPECT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 300, 200), L"Progress"));
        EXPECT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | style, rect, &host, 200));
        bar.SetRange(0, 100);
        bar.SetStep(1);
        bar.SetTextFormat(L"%d%%", PBS_SHOW_PERCENT);
        bar.SetGradientColors(kGreenStart, kGreenEnd);
        bar.SetBkColor(kBackground);
    }
};

TEST(ProgressCtrlXTest, PercentageTextDropsTheFraction)
{
    Bar b;
    const struct { int lower, upper, pos; const wchar_t* text; } cases[] = {
        {0, 100, 50, L"50%"}, {0, 99, 33, L"33%"}, {0, 3, 2, L"66%"}, {0, 3, 3, L"100%"}, {10, 20, 10, L"0%"},
        {-50, 50, 0, L"50%"}, {-2000000000, 2000000000, 0, L"50%"},   // wider than an int
    };
    for (const auto& c : cases) {
        b.bar.SendMessage(PBM_SETRANGE32, c.lower, c.upper);
        b.bar.SendMessage(PBM_SETPOS, c.pos);
        EXPECT_STREQ(c.text, b.bar.GetShownText()) << c.pos << " of " << c.lower << ".." << c.upper;
    }
}

TEST(ProgressCtrlXTest, TextByStyleAndFormat)
{
    Bar b;
    b.bar.SendMessage(PBM_SETPOS, 42);
    const struct { const wchar_t* format; DWORD bits; const wchar_t* text; } cases[] = {
        {L"%d%%", PBS_SHOW_PERCENT, L"42%"},
        {L"", PBS_SHOW_PERCENT, L""},                  // an empty format clears the bits
        {L"%d%%", 0, L""},                             // and so do no bits
        {L"Done %d", PBS_SHOW_POSITION, L"Done 42"},
        {L"Busy %d", PBS_SHOW_TEXTONLY, L"Busy 0"},    // both bits: the text, its number 0
        {L"%04d of 100", PBS_SHOW_PERCENT, L"0042 of 100"},
        // A format that would read arguments that are not there is shown as it stands.
        {L"%s %s %n", PBS_SHOW_PERCENT, L"%s %s %n"},
        {L"%d %d", PBS_SHOW_PERCENT, L"%d %d"},
    };
    for (const auto& c : cases) {
        b.bar.SetTextFormat(c.format, c.bits);
        EXPECT_STREQ(c.text, b.bar.GetShownText()) << "format " << c.format << " bits " << c.bits;
        EXPECT_EQ(c.bits && *c.format ? c.bits : 0u, b.bar.GetStyle() & PBS_SHOW_TEXTONLY) << "format " << c.format;
    }
    // The default formats with an empty text.
    b.bar.SetTextFormat(L"x", PBS_SHOW_POSITION);
    b.bar.SetWindowText(L"");
    EXPECT_STREQ(L"42", b.bar.GetShownText());
}

TEST(ProgressCtrlXTest, MessagesAnswerThePreviousValues)
{
    Bar b;
    CWnd& bar = b.bar;
    EXPECT_EQ(0, bar.SendMessage(PBM_SETPOS, 30));
    EXPECT_EQ(30, bar.SendMessage(PBM_SETPOS, 60));
    EXPECT_EQ(60, bar.SendMessage(PBM_GETPOS));
    EXPECT_EQ(60, bar.SendMessage(PBM_SETPOS, 250)) << "clamped";
    EXPECT_EQ(100, bar.SendMessage(PBM_SETPOS, -7));
    EXPECT_EQ(0, bar.SendMessage(PBM_GETPOS));
    EXPECT_EQ(0, bar.SendMessage(PBM_DELTAPOS, 15));
    EXPECT_EQ(1, bar.SendMessage(PBM_SETSTEP, 5)) << "the previous step";
    EXPECT_EQ(5, bar.SendMessage(PBM_SETSTEP, 10));
    EXPECT_EQ(15, bar.SendMessage(PBM_STEPIT));
    EXPECT_EQ(25, bar.SendMessage(PBM_GETPOS));
    bar.SendMessage(PBM_DELTAPOS, INT_MAX);
    EXPECT_EQ(100, bar.SendMessage(PBM_GETPOS)) << "a step past the int range";
    bar.SendMessage(PBM_SETPOS, 25);

    EXPECT_EQ(MAKELRESULT(0, 100), bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(10, 20)));
    EXPECT_EQ(20, bar.SendMessage(PBM_GETPOS)) << "the position follows the range";
    EXPECT_EQ(MAKELRESULT(10, 20), bar.SendMessage(PBM_SETRANGE32, 200, 5));
    PBRANGE range{};
    EXPECT_EQ(5, bar.SendMessage(PBM_GETRANGE, TRUE, (LPARAM)&range));
    EXPECT_EQ(200, bar.SendMessage(PBM_GETRANGE, FALSE, 0));
    EXPECT_EQ(5, range.iLow);
    EXPECT_EQ(200, range.iHigh);

    b.bar.SetRange(100, 0);
    int lower = -1, upper = -1;
    b.bar.GetRange(lower, upper);
    EXPECT_EQ(0, lower);
    EXPECT_EQ(100, upper);
    EXPECT_EQ(CLR_DEFAULT, (COLORREF)bar.SendMessage(PBM_SETBKCOLOR, 0, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), b.bar.GetBkColor());
}

TEST(ProgressCtrlXTest, TextAndFontMessages)
{
    Bar b;
    EXPECT_TRUE(b.bar.SendMessage(WM_SETTEXT, 0, (LPARAM)L"Busy"));
    EXPECT_EQ(4, b.bar.SendMessage(WM_GETTEXTLENGTH));
    wchar_t buffer[8] = L"zzzzzzz";
    EXPECT_EQ(2, b.bar.SendMessage(WM_GETTEXT, 3, (LPARAM)buffer));
    EXPECT_STREQ(L"Bu", buffer);
    EXPECT_EQ(0, b.bar.SendMessage(WM_GETTEXT, 0, (LPARAM)buffer));
    EXPECT_EQ(L'B', buffer[0]) << "nothing is written into a buffer of no room";
    EXPECT_EQ(4, b.bar.SendMessage(WM_GETTEXT, 8, (LPARAM)buffer));
    EXPECT_STREQ(L"Busy", buffer);

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"Tahoma"));
    EXPECT_EQ(0, b.bar.SendMessage(WM_SETFONT, (WPARAM)(HFONT)font, TRUE));
    EXPECT_EQ((LRESULT)(HFONT)font, b.bar.SendMessage(WM_GETFONT));
    CWnd::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    EXPECT_EQ((LRESULT)(HFONT)font, b.bar.SendMessage(WM_GETFONT)) << "the font outlives temporary objects";
    b.bar.SendMessage(WM_SETFONT, 0, FALSE);
    EXPECT_EQ(0, b.bar.SendMessage(WM_GETFONT));
}

// The bar of a horizontal 200 x 20 bar at 50%: the gradient up to 100, the background after.
TEST(ProgressCtrlXTest, PaintsTheGradientOverTheDonePartAndTheBackgroundElsewhere)
{
    Bar b;
    b.bar.SetTextFormat(nullptr, 0);
    b.bar.SetPos(50);
    PaintCanvas canvas(200, 20);
    b.bar.Draw(&canvas.dc, CRect(0, 0, 200, 20));
    std::vector<COLORREF> row = canvas.Row(10, 200);
    // The gradient spans the whole bar: the done half runs from the start colour halfway to the end.
    EXPECT_EQ(kGreenStart, row[0]);
    for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(0, GetRValue(row[x]) + GetBValue(row[x])) << "x " << x;
        ASSERT_LE(GetGValue(row[x > 0 ? x - 1 : 0]), GetGValue(row[x])) << "x " << x;
    }
    EXPECT_NEAR(153 + 51 / 2, GetGValue(row[99]), 1);
    for (int x = 100; x < 200; ++x)
        ASSERT_EQ(kBackground, row[x]) << "x " << x;

    // Squeezed into the done part, the gradient runs its whole course there.
    b.bar.ModifyStyle(0, PBS_RUBBER_BAR);
    b.bar.Draw(&canvas.dc, CRect(0, 0, 200, 20));
    EXPECT_EQ(kGreenStart, canvas.dc.GetPixel(0, 10));
    EXPECT_NEAR(203, GetGValue(canvas.dc.GetPixel(99, 10)), 1);
    EXPECT_EQ(kBackground, canvas.dc.GetPixel(100, 10));

    // A single colour: PBM_SETBARCOLOR with no second colour.
    EXPECT_EQ(CLR_DEFAULT, (COLORREF)b.bar.SendMessage(PBM_SETBARCOLOR, 0, RGB(204, 0, 0)));
    b.bar.Draw(&canvas.dc, CRect(0, 0, 200, 20));
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(RGB(204, 0, 0), canvas.dc.GetPixel(x, 5)) << "x " << x;
    EXPECT_EQ(kBackground, canvas.dc.GetPixel(100, 5));

    // A range wider than an int fills its share all the same.
    b.bar.SendMessage(PBM_SETRANGE32, (WPARAM)-2000000000, 2000000000);
    b.bar.SendMessage(PBM_SETPOS, 0);
    b.bar.Draw(&canvas.dc, CRect(0, 0, 200, 20));
    EXPECT_EQ(RGB(204, 0, 0), canvas.dc.GetPixel(99, 5));
    EXPECT_EQ(kBackground, canvas.dc.GetPixel(100, 5));
}

TEST(ProgressCtrlXTest, VerticalAndReversedBarsGrowFromTheirEnds)
{
    const struct { DWORD style; CRect rect; CPoint done, notDone; } cases[] = {
        {PBS_VERTICAL, CRect(0, 0, 20, 100), {10, 75}, {10, 74}},             // the bottom quarter
        {PBS_VERTICAL | PBS_REVERSE, CRect(0, 0, 20, 100), {10, 24}, {10, 25}},  // the top quarter
        {PBS_REVERSE, CRect(0, 0, 100, 20), {75, 10}, {74, 10}},               // the right quarter
        {0, CRect(0, 0, 100, 20), {24, 10}, {25, 10}},
    };
    for (const auto& c : cases) {
        Bar b(c.style, CRect(10, 10, 10 + c.rect.Width(), 10 + c.rect.Height()));
        b.bar.SetTextFormat(nullptr, 0);
        b.bar.SetPos(25);
        PaintCanvas canvas(c.rect.Width(), c.rect.Height());
        b.bar.Draw(&canvas.dc, c.rect);
        COLORREF done = canvas.dc.GetPixel(c.done);
        EXPECT_TRUE(GetGValue(done) >= 153 && GetRValue(done) == 0) << "style " << c.style << ": " << std::hex << done;
        EXPECT_EQ(kBackground, canvas.dc.GetPixel(c.notDone)) << "style " << c.style;
    }
}

// White text over the done half, black over the rest.
TEST(ProgressCtrlXTest, TextTakesTheBarsColourOverTheDonePart)
{
    Bar b;
    b.bar.SetPos(50);
    b.bar.SetWindowText(L"WWWWWWWW");
    b.bar.SetTextFormat(L"WWWWWWWW", PBS_SHOW_TEXTONLY);
    b.bar.SetTextColor(RGB(255, 255, 255), RGB(0, 0, 0));
    CFont font;
    ASSERT_TRUE(font.CreateFont(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Tahoma"));
    b.bar.SetTextFont(&font);
    PaintCanvas canvas(200, 30);
    b.bar.Draw(&canvas.dc, CRect(0, 0, 200, 30));
    int whiteDone = 0, blackDone = 0, whiteRest = 0, blackRest = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            COLORREF c = canvas.dc.GetPixel(x, y);
            (x < 100 ? whiteDone : whiteRest) += c == RGB(255, 255, 255);
            (x < 100 ? blackDone : blackRest) += c == RGB(0, 0, 0);
        }
    EXPECT_GT(whiteDone, 20);
    EXPECT_GT(blackRest, 20);
    EXPECT_EQ(0, blackDone);
    EXPECT_EQ(0, whiteRest);
    // Nothing of the text lies outside its centred box.
    EXPECT_EQ(kBackground, canvas.dc.GetPixel(199, 15));
    EXPECT_EQ(kGreenStart, canvas.dc.GetPixel(0, 15));
}

// The window paints itself the same way (through its memory DC).
TEST(ProgressCtrlXTest, WindowPaintsOnScreen)
{
    Bar b(0, CRect(10, 10, 110, 30));
    b.bar.SetTextFormat(nullptr, 0);
    b.bar.SendMessage(PBM_SETBARCOLOR, 0, RGB(0, 204, 0));
    b.bar.SendMessage(PBM_SETPOS, 40);
    b.bar.RedrawWindow();
    bool painted = windowtests::PumpUntil([&] {
        CClientDC dc(&b.bar);
        return dc.GetPixel(5, 10) == RGB(0, 204, 0) && dc.GetPixel(60, 10) == kBackground;
    });
    CClientDC dc(&b.bar);
    EXPECT_TRUE(painted) << std::hex << dc.GetPixel(5, 10) << " " << dc.GetPixel(60, 10);
}

TEST(ProgressCtrlXTest, SnakeRunsOnAndTurnsAtTheEnd)
{
    Bar b(PBS_SNAKE);
    b.bar.SetTailSize(40);
    EXPECT_EQ(0, b.bar.SetPos(30));
    EXPECT_EQ(0, b.bar.GetTail());
    b.bar.SetPos(70);
    EXPECT_EQ(30, b.bar.GetTail());
    EXPECT_EQ(70, b.bar.GetPos());
    b.bar.SetPos(130);   // past the upper bound: the position stays at it, the tail runs on
    EXPECT_EQ(100, b.bar.GetPos());
    EXPECT_EQ(90, b.bar.GetTail());
    EXPECT_EQ(0u, b.bar.GetStyle() & PBS_REVERSE);
    b.bar.SetPos(150);   // past upper + tail: starts again the other way
    EXPECT_EQ(10, b.bar.GetPos());
    EXPECT_EQ(0, b.bar.GetTail());
    EXPECT_EQ((DWORD)PBS_REVERSE, b.bar.GetStyle() & PBS_REVERSE);
}

} // namespace
