// The HTML list: item heights measured or fixed, the HTML subset's layout
// and colours, check boxes and pictures, a long path compacted, scrolling by
// wheel, bar and keys, and the notifications to the parent.
#include "ListTestSupport.h"
#include "controls/HTMLListCtrl.h"
#include <gtest/gtest.h>

namespace {

using listtests::CountPixels;
using listtests::NotifyHost;
using listtests::PaintedPixels;

// Drives the HTML list mostly as a user would, by sending it mouse, key and scroll messages, and
// then reads its state, its painted pixels and the notices its parent collected. The layout code
// is also called directly on a memory DC, where measuring and drawing can be checked without a
// window. Where heights depend on the font, the expected value comes from measuring the same text
// with the same font, not from fixed numbers. Messages are sent, not posted, so each has been
// handled when the next line runs. Tests that read item rectangles after scrolling paint first.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255), kMagenta = RGB(255, 0, 255);
const COLORREF kBoxFrame = RGB(0x1D, 0x4F, 0x9A), kTick = RGB(0x1A, 0x7F, 0x2E);   // resources/theme.py

class HTMLListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(0, 0, 320, 240), L"HTML list"));
        ASSERT_TRUE(m_list.Create(&m_host, CRect(0, 0, 300, 200), 99999));
    }
    // Expected widths and heights come from here and not from the 300 by 200 given to Create,
    // because the client area leaves out borders and a visible scroll bar, and it changes when the
    // list is resized.
    CRect Client()
    {
        CRect rect;
        m_list.GetClientRect(&rect);
        return rect;
    }
    void Key(UINT key) { m_list.SendMessage(WM_KEYDOWN, key, 1); }
    void Press(UINT message, CPoint pt) { m_list.SendMessage(message, 0, MAKELPARAM(pt.x, pt.y)); }
    int ScrollPos() { return m_list.GetScrollPos(SB_VERT); }
    // The notification codes in order of arrival, so that a test can compare a whole sequence at
    // once.
    std::vector<UINT> Codes()
    {
        std::vector<UINT> codes;
        for (auto& notice : m_host.notices)
            codes.push_back(notice.code);
        return codes;
    }

    // Declared before the list, so that it is destroyed after it: the parent outlives its child.
    NotifyHost m_host;
    CHTMLListCtrl m_list;
};

// The height DrawText measures for text of that width in the list's font
// (Tahoma, 11 pixels).
int TextHeight(CWnd& list, LPCWSTR text, int width, UINT format)
{
    // With word breaks DT_CALCRECT keeps this width and grows the height. With DT_SINGLELINE it
    // changes the width instead, so the value passed does not matter there.
    CRect rect(0, 0, width, 0);
    CClientDC dc(&list);
    CFont tahoma;
    // A negative height asks for the character height and not the cell height; 11 would give a
    // smaller font and other line breaks.
    tahoma.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    CFont* old = dc.SelectObject(&tahoma);
    dc.DrawText(text, -1, &rect, DT_CALCRECT | format);
    // The font is destroyed before the DC, being declared after it, so it must be out of the DC by
    // then.
    dc.SelectObject(old);
    return rect.Height();
}

// A memory DC with a font of its own, white, for DrawHTML.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height)
    {
        HDC screen = ::GetDC(nullptr);
        dc.CreateCompatibleDC(CDC::FromHandle(screen));
        // Made compatible with the screen and not with the memory DC: a new memory DC holds a
        // monochrome bitmap, and a bitmap compatible with that would have no colours to count.
        m_bitmap.Attach(::CreateCompatibleBitmap(screen, width, height));
        ::ReleaseDC(nullptr, screen);
        m_oldBitmap = ::SelectObject(dc, m_bitmap);
        // Without antialiasing the glyph pixels have exactly the text colour, which Count depends
        // on, as it compares for equality.
        font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                        L"Arial");
        m_oldFont = ::SelectObject(dc, font);
        dc.FillSolidRect(0, 0, width, height, kWhite);
        dc.SetBkMode(TRANSPARENT);
    }
    // The bitmap and the font are destroyed before the DC, in reverse order of declaration, so the
    // DC must get its old objects back first.
    ~Canvas()
    {
        ::SelectObject(dc, m_oldFont);
        ::SelectObject(dc, m_oldBitmap);
    }
    int Count(const CRect& area, COLORREF colour)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (dc.GetPixel(x, y) == colour)
                    ++count;
        return count;
    }
    // The y is no hex digit, so the escape ends before it and the string has the two characters
    // passed. The height is that of the font, the same for other text on one line.
    int LineHeight() { return dc.GetTextExtent(L"\x00C5y", 2).cy; }
    CDC dc;
    CFont font;

private:
    int m_width, m_height;
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap, m_oldFont;
};

TEST_F(HTMLListTest, MeasuredItemsFollowTheWidthAndFixedOnesKeepTheirHeight)
{
    const LPCWSTR text = L"A plain text long enough to take several lines in a narrow list of settings";
    EXPECT_EQ(0, m_list.InsertItem(text));
    EXPECT_EQ(1, m_list.InsertItem(text, 0, HTMLLIST_KIND_TEXT, 30));
    EXPECT_EQ(2, m_list.InsertItem(L"<b>bold</b> and <i>more</i>", 0, HTMLLIST_KIND_HTML));
    EXPECT_EQ(3, m_list.InsertItem(L"C:\\Windows\\System32", 0, HTMLLIST_KIND_PATH));
    EXPECT_EQ(4, m_list.InsertItem(L"unknown kind", 0, 7));

    // The expected height is measured with the word-break flags for a plain text, so it holds for
    // whatever font the system puts in for Tahoma.
    auto measured = [&](int width) {
        return TextHeight(m_list, text, width, DT_EXTERNALLEADING | DT_WORDBREAK);
    };
    int wide = Client().Width();
    // A measured item wraps its text at 5 pixels less than the client width and adds 12 to the
    // height.
    EXPECT_EQ(measured(wide - 5) + 12, m_list.GetItem(0)->nHeight);
    EXPECT_EQ(0, m_list.GetItem(0)->bFixedHeight);
    EXPECT_EQ(30, m_list.GetItem(1)->nHeight);
    EXPECT_EQ(1, m_list.GetItem(1)->bFixedHeight);
    // An item of unknown kind has no text height, which leaves the 12 alone.
    EXPECT_EQ(12, m_list.GetItem(4)->nHeight);
    // A path is one line, whatever the list's height.
    EXPECT_EQ(TextHeight(m_list, L"C:\\Windows\\System32", 1000, DT_SINGLELINE) + 12, m_list.GetItem(3)->nHeight);

    int wideHeight = m_list.GetItem(0)->nHeight;
    m_list.MoveWindow(0, 0, 120, 200);
    // Resizing alone must measure again, without a new InsertItem: the narrower list breaks the
    // text into more lines. The client width is read anew, since it changed too.
    EXPECT_EQ(measured(Client().Width() - 5) + 12, m_list.GetItem(0)->nHeight);
    EXPECT_GT(m_list.GetItem(0)->nHeight, wideHeight);
    EXPECT_EQ(30, m_list.GetItem(1)->nHeight);

    // Check boxes take 19 pixels more of the width.
    m_list.SetExtendedStyle(HTMLLIST_STYLE_CHECKBOX);
    EXPECT_EQ(measured(Client().Width() - 24) + 12, m_list.GetItem(0)->nHeight);
}

TEST(DrawHTMLTest, LineBreaksParagraphsAndLongWordsInTheMeasure)
{
    Canvas canvas(400, 200);
    CHTMLListCtrl list;
    const int line = canvas.LineHeight();
    // lastLine is the value returned, counted from the top of the rectangle. A trailing break
    // opens one more line, so "one<br/>two<br>" gives two line heights. A paragraph adds one and a
    // half lines after text but nothing at the start, and DT_SINGLELINE ignores both.
    struct Case {
        LPCWSTR text;
        UINT extra;
        int lastLine;   // y of the last line
    } cases[] = {
        {L"one two", 0, 0},
        {L"one<br>two", 0, line},
        {L"one<BR>two", 0, line},
        {L"one<br/>two<br>", 0, line * 2},
        {L"one<br>two", DT_SINGLELINE, 0},
        {L"<p>first paragraph", 0, 0},
        {L"one<p>two", 0, line * 3 / 2},
        {L"one<p>two", DT_SINGLELINE, 0},
        {L"<space>gap", 0, 5},
        {L"left<r>right<l>again", 0, 0},
    };
    for (const Case& c : cases) {
        // Measuring changes the rectangle, so each case starts with a new one. Its top of 10 shows
        // whether the result is relative to it.
        CRect rect(10, 10, 390, 190);
        EXPECT_EQ(c.lastLine, list.DrawHTML(&canvas.dc, c.text, -1, &rect, DT_CALCRECT | DT_WORDBREAK | c.extra))
            << testing::PrintToString(std::wstring(c.text));
        // The bottom is absolute and includes the last line: for "one<br>two" it is 10 plus two
        // line heights.
        EXPECT_EQ(10 + c.lastLine + line, rect.bottom);
    }

    // The second column starts at 135.
    CRect columns(0, 0, 390, 190);
    list.DrawHTML(&canvas.dc, L"a<r>b", -1, &columns, DT_CALCRECT);
    EXPECT_EQ(135 + canvas.dc.GetTextExtent(L"b", 1).cx, columns.right);

    // A word wider than the line widens the measured rectangle.
    const LPCWSTR longWord = L"Averyveryverylongwordwithoutanybreak";
    int wordWidth = canvas.dc.GetTextExtent(longWord, (int)wcslen(longWord)).cx;
    CRect narrow(0, 0, 40, 190);
    // A return of 0 says that the word stayed on the first line; it is neither broken nor moved
    // down.
    EXPECT_EQ(0, list.DrawHTML(&canvas.dc, longWord, -1, &narrow, DT_CALCRECT | DT_WORDBREAK));
    EXPECT_EQ(wordWidth, narrow.Width());
    // Words wrap at the width with DT_WORDBREAK, and widen it without.
    CRect wrapped(0, 0, wordWidth + 10, 190), unwrapped = wrapped;
    std::wstring two = std::wstring(longWord) + L" " + longWord;
    // The width has room for one word and 10 pixels, so the second word goes to the next line, one
    // line height down.
    EXPECT_EQ(line, list.DrawHTML(&canvas.dc, two.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK));
    EXPECT_EQ(0, list.DrawHTML(&canvas.dc, two.c_str(), -1, &unwrapped, DT_CALCRECT));
    EXPECT_GT(unwrapped.Width(), wordWidth * 2);
    // Nothing to draw with.
    EXPECT_EQ(0, list.DrawHTML(nullptr, L"x<br>y", -1, &wrapped, 0));
    EXPECT_EQ(0, list.DrawHTML(&canvas.dc, nullptr, -1, &wrapped, 0));
}

TEST(DrawHTMLTest, FontColoursApplyUntilTheirClosingTag)
{
    CHTMLListCtrl list;
    // Three ways to write one colour: bare with a hash, in single quotes without it and in upper
    // case, and in double quotes with lower-case digits.
    const LPCWSTR texts[] = {
        L"<font color=#FF0000>WWWW</font> WWWW",
        L"<FONT COLOR='FF0000'>WWWW</FONT> WWWW",
        L"<font color=\"#ff0000\">WWWW</font> WWWW",
    };
    for (LPCWSTR text : texts) {
        Canvas canvas(300, 40);
        // Text outside the tag takes the colour the DC had on entry, so black is set here to be
        // told apart from red.
        canvas.dc.SetTextColor(kBlack);
        int red = canvas.dc.GetTextExtent(L"WWWW", 4).cx;
        CRect rect(0, 0, 300, 40);
        list.DrawHTML(&canvas.dc, text, -1, &rect, 0);
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        // The first word ends at the measured width of WWWW. The area after it starts 2 pixels
        // further on, inside the space, so that the edges of the two words do not mix.
        EXPECT_GT(canvas.Count(CRect(0, 0, red, 40), kRed), 20);
        EXPECT_EQ(0, canvas.Count(CRect(0, 0, red, 40), kBlack));
        EXPECT_GT(canvas.Count(CRect(red + 2, 0, 300, 40), kBlack), 20);
        EXPECT_EQ(0, canvas.Count(CRect(red + 2, 0, 300, 40), kRed));
        // The caller's DC gets its text colour back after drawing.
        EXPECT_EQ(kBlack, canvas.dc.GetTextColor());
    }
    // Nested colours come back in order; an attribute that is no colour changes nothing.
    Canvas canvas(300, 40);
    CRect rect(0, 0, 300, 40);
    // The first closing tag must return to blue, not to black. Each WW is as wide as the next, so
    // the string splits into equal columns: blue, red, blue, and then text in the DC's colour.
    list.DrawHTML(&canvas.dc, L"<font color=#0000FF>WW<font color=#FF0000>WW</font>WW</font>WW<font size=3>WW</font>",
                  -1, &rect, 0);
    int ww = canvas.dc.GetTextExtent(L"WW", 2).cx;
    EXPECT_GT(canvas.Count(CRect(0, 0, ww, 40), kBlue), 10);
    EXPECT_GT(canvas.Count(CRect(ww, 0, 2 * ww, 40), kRed), 10);
    EXPECT_GT(canvas.Count(CRect(2 * ww, 0, 3 * ww, 40), kBlue), 10);
    EXPECT_EQ(0, canvas.Count(CRect(3 * ww, 0, 300, 40), kBlue));
    EXPECT_EQ(0, canvas.Count(CRect(3 * ww, 0, 300, 40), kRed));
}

TEST(DrawHTMLTest, StyleTagsChangeTheFontAndUnknownTagsAreText)
{
    CHTMLListCtrl list;
    // Counts the black pixels a text leaves, as a measure of weight and size that needs no
    // reference picture. The canvas is new for each call. The optional second pass only measures
    // and adds no ink.
    auto ink = [&](LPCWSTR text, CRect* measured = nullptr) {
        Canvas canvas(400, 40);
        CRect rect(0, 0, 400, 40);
        list.DrawHTML(&canvas.dc, text, -1, &rect, 0);
        if (measured) {
            *measured = CRect(0, 0, 400, 40);
            list.DrawHTML(&canvas.dc, text, -1, measured, DT_CALCRECT);
        }
        return canvas.Count(CRect(0, 0, 400, 40), kBlack);
    };
    int plain = ink(L"WWWWWW");
    EXPECT_GT(ink(L"<b>WWWWWW</b>"), plain * 5 / 4);
    EXPECT_GT(ink(L"<strong>WWWWWW</strong>"), plain * 5 / 4);
    EXPECT_GT(ink(L"<B>WWWWWW</B>"), plain * 5 / 4);
    // An empty bold pair must leave the font as it was, or the text after it would be heavier.
    EXPECT_EQ(plain, ink(L"<b></b>WWWWWW"));
    // Lowered and raised text uses a smaller font, hence clearly less ink than the plain text.
    EXPECT_LT(ink(L"<sub>WWWWWW</sub>"), plain * 3 / 4);
    EXPECT_LT(ink(L"<sup>WWWWWW</sup>"), plain * 3 / 4);
    EXPECT_GT(ink(L"<u>WWWWWW</u>"), plain);
    // An unknown tag is drawn as text, an unknown closing tag is dropped.
    CRect shown, dropped;
    ink(L"<zz>W", &shown);
    ink(L"</zz>W", &dropped);
    // Both end in the same W, so the extra width is that of the tag drawn as text.
    EXPECT_GT(shown.Width(), dropped.Width());
    EXPECT_EQ(plain, ink(L"WWW</zz>WWW"));
}

TEST_F(HTMLListTest, CheckBoxesAndPicturesComeFromTheirStrips)
{
    CImageList pictures;
    ASSERT_TRUE(pictures.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
    {
        CBitmap blue;
        HDC screen = ::GetDC(nullptr);
        blue.Attach(::CreateCompatibleBitmap(screen, 16, 16));
        CDC paint;
        paint.CreateCompatibleDC(CDC::FromHandle(screen));
        ::ReleaseDC(nullptr, screen);
        // The bitmap has to be out of the DC again before it is added, as an image list cannot
        // take one that is still selected.
        HGDIOBJ old = ::SelectObject(paint, blue);
        paint.FillSolidRect(0, 0, 16, 16, kBlue);
        ::SelectObject(paint, old);
        ASSERT_EQ(0, pictures.Add(&blue, kMagenta));
    }
    m_list.SetImageList(&pictures);
    m_list.SetExtendedStyle(HTMLLIST_STYLE_CHECKBOX | HTMLLIST_STYLE_IMAGES);
    // 14 items of 30 pixels are 420 high, more than the list shows, so the last ones need
    // scrolling.
    for (int id = 0; id < 14; ++id)
        m_list.InsertItem(L"item", 0, HTMLLIST_KIND_TEXT, 30);
    m_list.SetItemCheck(1, 1);
    m_list.SetItemCheck(12, 1);
    EXPECT_EQ(1, m_list.GetItemCheck(1));
    EXPECT_EQ(0, m_list.GetItemCheck(0));
    // An id without an item reads as unchecked.
    EXPECT_EQ(0, m_list.GetItemCheck(400));
    m_list.SetItemCheck(400, 1);   // no such item: nothing

    // Items 0 and 1 at the top; items 12 and 13 scrolled into view.
    auto pixels = PaintedPixels(m_list);
    // The box is 16 pixels square, starting 3 from the left and 9 below the top of its item.
    auto box = [](int top) { return CRect(3, top + 9, 19, top + 25); };
    EXPECT_GT(CountPixels(pixels, box(0), kBoxFrame), 20);
    EXPECT_EQ(0, CountPixels(pixels, box(0), kTick));
    EXPECT_GT(CountPixels(pixels, box(30), kTick), 5);
    // Magenta is the mask colour of the strip added above, so none of it may reach the screen.
    EXPECT_EQ(0, CountPixels(pixels, Client(), kMagenta));
    // The picture after the box: x = 19 + 5, y = top + 4.
    EXPECT_EQ(16 * 16, CountPixels(pixels, CRect(24, 4, 40, 20), kBlue));
    EXPECT_EQ(0, CountPixels(pixels, CRect(19, 4, 24, 20), kBlue));

    m_list.EnsureVisible(13);
    pixels = PaintedPixels(m_list);
    CRect row12 = m_list.GetItemRect(12);
    // The item above the one scrolled to must be fully in view, or the counts below would miss
    // part of it.
    ASSERT_GE(row12.top, 0);
    // Ids of 12 and more: no box, and the picture at x = 21.
    EXPECT_EQ(0, CountPixels(pixels, box(row12.top), kBoxFrame));
    EXPECT_EQ(0, CountPixels(pixels, box(row12.top), kTick));
    EXPECT_EQ(16 * 16, CountPixels(pixels, CRect(21, row12.top + 4, 37, row12.top + 20), kBlue));
    // ... yet a click on the box area toggles its check.
    Press(WM_LBUTTONDOWN, CPoint(10, row12.top + 15));
    // Item 12 was checked above, so one toggle clears it.
    EXPECT_EQ(0, m_list.GetItemCheck(12));
    // The box area ends 25 below the item's top, so 27 misses it. The click still selects the
    // item.
    Press(WM_LBUTTONDOWN, CPoint(10, row12.top + 27));   // below the box: no toggle
    EXPECT_EQ(0, m_list.GetItemCheck(12));
    EXPECT_EQ(12, m_list.GetSelectedItem());
}

TEST_F(HTMLListTest, ALongPathIsCompactedIntoOneLine)
{
    std::wstring path = L"C:\\";
    // Well over 400 characters in the end, beyond the 260 of MAX_PATH and far wider than the list.
    while (path.size() < 400)
        path += L"A folder with a long name\\";
    path += L"file.txt";
    m_list.InsertItem(path.c_str(), 0, HTMLLIST_KIND_PATH, 40);
    m_list.InsertItem(L"C:\\short.txt", 0, HTMLLIST_KIND_PATH, 40);
    auto pixels = PaintedPixels(m_list);
    CRect first = m_list.GetItemRect(0);
    EXPECT_EQ(CRect(0, 0, Client().Width(), 40), first);
    // Drawn within the item, right of the 21-pixel margin, on one line.
    int ink = CountPixels(pixels, CRect(21, 0, Client().Width(), 40), kWhite, false);
    EXPECT_GT(ink, 50);
    EXPECT_EQ(0, CountPixels(pixels, CRect(0, 0, 21, 40), kWhite, false));
    // Rows with ink show how many lines there are: a second line would add rows of its own.
    int rowsWithInk = 0;
    for (int y = 0; y < 40; ++y)
        if (CountPixels(pixels, CRect(21, y, Client().Width(), y + 1), kWhite, false))
            ++rowsWithInk;
    EXPECT_LT(rowsWithInk, 16);
    // Below the items the list stays white.
    EXPECT_EQ(0, CountPixels(pixels, CRect(0, 80, Client().Width(), Client().Height()), kWhite, false));
}

TEST_F(HTMLListTest, WheelBarAndKeysScrollWithinTheItems)
{
    for (int id = 0; id < 20; ++id)
        m_list.InsertItem(L"row", 0, HTMLLIST_KIND_TEXT, 30);
    const int height = Client().Height();
    // A scroll bar stops at its maximum less the page plus 1. For a client height of 200 that is
    // 600 - 200 + 1 = 401.
    const int limit = 600 - height + 1;
    SCROLLINFO info{sizeof(info), SIF_ALL};
    m_list.GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(600, info.nMax);
    EXPECT_EQ((UINT)height, info.nPage);

    // The steps run in sequence, each from the position the last one left. A wheel message moves
    // 40 pixels by the sign of its turn alone, so 360 counts as much as 120. Line and page both
    // move 50, and positions stop at 0. The thumb's position is in the high word.
    struct Step {
        UINT message;
        WPARAM wParam;
        int expected;
    } steps[] = {
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 40},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-1), 80},   // any size of turn
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 360), 40},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0},
        {WM_VSCROLL, SB_LINEDOWN, 50},
        {WM_VSCROLL, SB_PAGEDOWN, 100},
        {WM_VSCROLL, SB_LINEUP, 50},
        {WM_VSCROLL, SB_PAGEUP, 0},
        {WM_VSCROLL, SB_PAGEUP, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 123), 123},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 77), 77},
        {WM_VSCROLL, SB_ENDSCROLL, 77},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0},
    };
    for (const Step& step : steps) {
        m_list.SendMessage(step.message, step.wParam, 0);
        EXPECT_EQ(step.expected, ScrollPos()) << step.message << " " << step.wParam;
    }
    // 20 turns of 40 pixels ask for 800, more than the limit, so this shows the stop at the lower
    // end.
    for (int turn = 0; turn < 20; ++turn)
        m_list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0);
    EXPECT_EQ(limit, ScrollPos());
    m_list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(limit, ScrollPos());

    // The items move with the position.
    PaintedPixels(m_list);
    // Item rectangles are in client coordinates: item 19 starts at 570 in the content, less the
    // scroll position.
    EXPECT_EQ(19 * 30 - limit, m_list.GetItemRect(19).top);

    // Up from no selection: item 0 comes into view at the top.
    Key(VK_UP);
    EXPECT_EQ(0, m_list.GetSelectedItem());
    EXPECT_EQ(0, ScrollPos());
    // Down from no selection goes to the last item: its bottom at the bottom edge.
    PaintedPixels(m_list);
    // A click below the last item clears the selection, which the next key needs as its starting
    // point.
    Press(WM_LBUTTONDOWN, CPoint(5, 5000));
    EXPECT_EQ(-1, m_list.GetSelectedItem());
    Key(VK_DOWN);
    EXPECT_EQ(19, m_list.GetSelectedItem());
    // One less than the limit the wheel and the bar reach, because a key brings the item's bottom
    // exactly to the client's bottom edge.
    EXPECT_EQ(600 - height, ScrollPos());
    Key(VK_DOWN);
    EXPECT_EQ(19, m_list.GetSelectedItem());
    PaintedPixels(m_list);
    EXPECT_EQ(height, m_list.GetItemRect(19).bottom);
}

TEST_F(HTMLListTest, ClicksKeysAndChecksNotifyTheParent)
{
    m_list.SetExtendedStyle(HTMLLIST_STYLE_CHECKBOX);
    m_list.InsertItem(L"first", 0, HTMLLIST_KIND_TEXT, 40);
    m_list.InsertItem(L"second", 0, HTMLLIST_KIND_TEXT, 40);
    PaintedPixels(m_list);
    using List = std::vector<UINT>;

    Press(WM_LBUTTONDOWN, CPoint(100, 50));
    EXPECT_EQ((List{HTMLLIST_LBUTTONDOWN, HTMLLIST_SELCHANGED}), Codes());
    // The button notice goes out first and carries no item; the item clicked comes with the
    // selection notice after it.
    EXPECT_EQ(-1, m_host.notices[0].item);
    EXPECT_EQ(1, m_host.notices[1].item);
    EXPECT_EQ(CString(L"second"), m_host.notices[1].text);
    EXPECT_EQ(99999u, m_host.notices[1].id);
    EXPECT_EQ(m_list.m_hWnd, m_host.notices[1].from);
    EXPECT_EQ(m_list.m_hWnd, ::GetFocus());

    m_host.notices.clear();
    Press(WM_LBUTTONDOWN, CPoint(10, 15));   // the box of item 0
    // On a box the check is reported before the selection, and the same click does both.
    EXPECT_EQ((List{HTMLLIST_LBUTTONDOWN, HTMLLIST_CHECKCHANGED, HTMLLIST_SELCHANGED}), Codes());
    EXPECT_EQ(0, m_host.notices[1].item);
    EXPECT_EQ(1, m_host.notices[1].checked);
    EXPECT_EQ(1, m_list.GetItemCheck(0));

    m_host.notices.clear();
    Key(VK_SPACE);
    Key(VK_UP);     // on the first item: stays, still notifies
    Key(VK_DOWN);
    Key(VK_DOWN);   // on the last item: stays, still notifies
    // Four keys, four notices: Space clears the check just set on item 0, Up stays at 0, and the
    // two Downs both report item 1.
    EXPECT_EQ((List{HTMLLIST_CHECKCHANGED, HTMLLIST_SELCHANGED, HTMLLIST_SELCHANGED, HTMLLIST_SELCHANGED}), Codes());
    EXPECT_EQ(0, m_host.notices[0].checked);
    EXPECT_EQ(0, m_host.notices[1].item);
    EXPECT_EQ(1, m_host.notices[2].item);
    EXPECT_EQ(1, m_host.notices[3].item);

    m_host.notices.clear();
    Press(WM_LBUTTONDOWN, CPoint(100, 150));   // below the items
    Press(WM_RBUTTONDOWN, CPoint(100, 10));
    Press(WM_LBUTTONDBLCLK, CPoint(100, 10));
    // The right button and the double click report only themselves; neither selects the item under
    // the mouse, so the selection stays empty.
    EXPECT_EQ((List{HTMLLIST_LBUTTONDOWN, HTMLLIST_SELCHANGED, HTMLLIST_RBUTTONDOWN, HTMLLIST_LBUTTONDBLCLK}),
              Codes());
    EXPECT_EQ(-1, m_host.notices[1].item);
    EXPECT_EQ(-1, m_list.GetSelectedItem());
    // Space without a selection, or without check boxes, toggles nothing.
    m_host.notices.clear();
    Key(VK_SPACE);
    EXPECT_TRUE(m_host.notices.empty());
    // This answer makes a dialog pass arrow keys and characters to the list and not use them to
    // move between controls.
    EXPECT_EQ((UINT)(DLGC_WANTARROWS | DLGC_WANTCHARS), (UINT)m_list.SendMessage(WM_GETDLGCODE));
    // A child without a parent cannot be made.
    CHTMLListCtrl orphan;
    EXPECT_FALSE(orphan.Create(nullptr, CRect(0, 0, 50, 50), 5));
}

TEST_F(HTMLListTest, AnEmptyListSelectsNothing)
{
    // With no items, the rule that a key without a selection picks the first or the last one has
    // nothing to pick.
    Key(VK_UP);
    Key(VK_DOWN);
    EXPECT_EQ(-1, m_list.GetSelectedItem());
    EXPECT_TRUE(m_host.notices.empty());
    // A selection does not outlive its items.
    m_list.InsertItem(L"one");
    Key(VK_UP);
    EXPECT_EQ(0, m_list.GetSelectedItem());
    m_list.DeleteAllItems();
    EXPECT_EQ(-1, m_list.GetSelectedItem());
    EXPECT_EQ(0, m_list.GetItemCount());
    m_host.notices.clear();
    // Neither key may act on the index selected before the items were deleted.
    Key(VK_UP);
    Key(VK_SPACE);
    EXPECT_TRUE(m_host.notices.empty());
    m_list.InsertItem(L"new");
    // The new item has the index of the old selected one but must not inherit its selection.
    EXPECT_EQ(-1, m_list.GetSelectedItem());
}

} // namespace
