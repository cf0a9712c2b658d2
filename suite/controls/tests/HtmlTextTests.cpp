// The suite's markup text renderer, by tables: colours parsed from their
// texts, the token codes of tags and words, the layout DrawHtmlText measures
// (breaks, paragraphs, the space tag, single lines, word wrapping, an upward
// rectangle) and the colours and places it draws words in.
#include "suite/controls/HtmlText.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using suite::DrawHtmlText;

TEST(ParseHtmlColor, ReadsSixDigitsAfterAQuoteAndANumberSign)
{
    const struct {
        LPCWSTR text;
        COLORREF colour;
    } cases[] = {
        {L"#FF0000", RGB(255, 0, 0)},   {L"'#00ff80'", RGB(0, 255, 128)}, {L"\"#0000Fa\"", RGB(0, 0, 250)},
        {L"123456", RGB(0x12, 0x34, 0x56)}, {L"#GG1234", RGB(0, 0x12, 0x34)}, {L"#12", RGB(0x12, 0, 0)},
        {L"", RGB(0, 0, 0)},            {L"##FF0000", RGB(0x0F, 0xF0, 0)},   {L"#abcdefgh", RGB(0xAB, 0xCD, 0xEF)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, suite::ParseHtmlColor(c.text)) << "text "
                                                           << c.text;
}

// The codes and token texts of a whole text.
std::vector<std::pair<int, std::wstring>> Tokens(LPCWSTR text, std::vector<bool>* blanks = nullptr)
{
    std::vector<std::pair<int, std::wstring>> tokens;
    int remaining = (int)wcslen(text), length = 0;
    bool blank = false;
    for (int code; (code = suite::GetHtmlToken(&text, &remaining, &length, &blank)) != -1;) {
        tokens.emplace_back(code, std::wstring(text, length));
        if (blanks)
            blanks->push_back(blank);
        if (code == 0)
            blank = false;
        text += length;
        remaining -= length;
        if (tokens.size() > 20)
            break;
    }
    return tokens;
}

TEST(GetHtmlToken, TagsMatchWithoutCaseAndByPrefixAndWordsRunToBlanksOrTags)
{
    using T = std::vector<std::pair<int, std::wstring>>;
    const struct {
        LPCWSTR text;
        T tokens;
    } cases[] = {
        {L"<b>x</b>", {{1, L"<b>"}, {0, L"x"}, {0x101, L"</b>"}}},
        {L"<BR>", {{2, L"<BR>"}}},
        {L"<Strong>a", {{1, L"<Strong>"}, {0, L"a"}}},
        {L"<bold>", {{1, L"<bold>"}}},
        {L"<em><i><u></u>", {{4, L"<em>"}, {4, L"<i>"}, {8, L"<u>"}, {0x108, L"</u>"}}},
        {L"<sub><sup><p>", {{6, L"<sub>"}, {7, L"<sup>"}, {5, L"<p>"}}},
        {L"<r><l><space>", {{9, L"<r>"}, {10, L"<l>"}, {11, L"<space>"}}},
        {L"<div>x y", {{0, L"<div>x"}, {0, L"y"}}},
        {L"</div>z", {{0x100, L"</div>"}, {0, L"z"}}},
        {L"<font color=#FF0000>w</font>", {{3, L"<font color=#FF0000>"}, {0, L"w"}, {0x103, L"</font>"}}},
        {L"<font color=#FF0000<b>", {{3, L"<font color=#FF0000"}, {1, L"<b>"}}},
        {L"<b x>", {{0, L"<b"}, {0, L"x>"}}},
        {L"<br>   next", {{2, L"<br>   "}, {0, L"next"}}},
        {L"a<b> c", {{0, L"a"}, {1, L"<b>"}, {0, L"c"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, Tokens(c.text)) << c.text;

    std::vector<bool> blanks;
    Tokens(L"one two<br> three <b> four", &blanks);
    EXPECT_EQ((std::vector<bool>{false, true, false, false, true, true}), blanks)
        << "blank before a word, cleared by a break, kept over a style tag";
}

// A white memory DC with a font of its own, drawing black on white.
class MarkupCanvas {
public:
    explicit MarkupCanvas(int height = -16) : m_bitmap(nullptr)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc.Attach(::CreateCompatibleDC(screen));
        m_bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
        ::ReleaseDC(nullptr, screen);
        m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
        m_font = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY,
                               DEFAULT_PITCH, L"Tahoma");
        m_oldFont = ::SelectObject(m_dc, m_font);
        m_dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        m_dc.SetTextColor(RGB(0, 0, 0));
        m_dc.SetBkMode(TRANSPARENT);
    }
    ~MarkupCanvas()
    {
        ::SelectObject(m_dc, m_oldFont);
        ::SelectObject(m_dc, m_oldBitmap);
        ::DeleteObject(m_font);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc.Detach());
    }
    CDC* dc() { return &m_dc; }
    int LineHeight() { return m_dc.GetTextExtent(L"\x00C5y", 2).cy; }
    int Width(LPCWSTR text) { return m_dc.GetTextExtent(text, (int)wcslen(text)).cx; }
    CRect Measure(LPCWSTR text, UINT format, CRect rect = CRect(0, 0, 400, 0))
    {
        DrawHtmlText(&m_dc, text, -1, &rect, format | DT_CALCRECT);
        return rect;
    }
    // The leftmost column of pixels of that colour, -1 for none.
    int FirstColumnOf(COLORREF colour)
    {
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (m_dc.GetPixel(x, y) == colour)
                    return x;
        return -1;
    }
    int Count(COLORREF colour, const CRect& area)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += m_dc.GetPixel(x, y) == colour;
        return count;
    }
    static constexpr int kWidth = 420, kHeight = 120;

private:
    CDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap, m_oldFont;
    HFONT m_font;
};

TEST(DrawHtmlText, MeasuresLinesParagraphsGapsAndWrapping)
{
    MarkupCanvas canvas;
    const int line = canvas.LineHeight();
    const struct {
        LPCWSTR text;
        UINT format;
        int lastLine;   // y of the last line
    } cases[] = {
        {L"one<br>two", 0, line},
        {L"<p>first", 0, 0},
        {L"a<p>b", 0, line * 3 / 2},
        {L"a<p>b<p>c", 0, 2 * (line * 3 / 2)},
        {L"a<br>b<p>c", DT_SINGLELINE, 0},
        {L"a<space>b", DT_SINGLELINE, 5},
        {L"a<space>b<br>c", 0, 5 + line},
        {L"plain words on one line", DT_WORDBREAK, 0},
    };
    for (const auto& c : cases) {
        CRect rect(0, 0, 400, 0);
        int y = DrawHtmlText(canvas.dc(), c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(c.lastLine, y) << c.text;
        EXPECT_EQ(line + c.lastLine, rect.bottom) << c.text;
    }

    // A word wider than the line, after a blank, starts a new line and widens the measure.
    const int wide = canvas.Width(L"WWWWWWWWWW");
    CRect narrow = canvas.Measure(L"a WWWWWWWWWW", DT_WORDBREAK, CRect(0, 0, 30, 0));
    EXPECT_EQ(2 * line, narrow.Height());
    EXPECT_EQ(wide, narrow.Width());

    // An unknown opening tag is a word of its own characters.
    EXPECT_EQ(canvas.Width(L"<div>x"), canvas.Measure(L"<div>x", 0).Width());
    // Bold, then the next word one base blank further.
    MarkupCanvas boldCanvas;
    int boldWidth = 0;
    {
        LOGFONTW font{};
        ::GetObjectW(::GetCurrentObject(*boldCanvas.dc(), OBJ_FONT), sizeof(font), &font);
        font.lfWeight = FW_BOLD;
        HFONT bold = ::CreateFontIndirectW(&font);
        HGDIOBJ old = ::SelectObject(*boldCanvas.dc(), bold);
        boldWidth = boldCanvas.Width(L"Bold");
        ::SelectObject(*boldCanvas.dc(), old);
        ::DeleteObject(bold);
    }
    EXPECT_EQ(boldWidth + canvas.Width(L" ") + canvas.Width(L"next"), canvas.Measure(L"<b>Bold</b> next", 0).Width());

    // A rectangle with a negative top grows upward.
    CRect upward = canvas.Measure(L"a<br>b", 0, CRect(0, -10, 400, 0));
    EXPECT_EQ(-10 - line - line, upward.bottom);

    EXPECT_EQ(0, DrawHtmlText(nullptr, L"a<br>b", -1, nullptr, 0));
    EXPECT_EQ(0, DrawHtmlText(canvas.dc(), nullptr, -1, nullptr, 0));
}

TEST(DrawHtmlText, FontColoursNestEightDeepAndTheSecondColumnIsAt145)
{
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    const struct {
        const char* what;
        LPCWSTR text;
        COLORREF drawn;   // the colour of the word "X"
    } cases[] = {
        {"quoted colour", L"<font color=\"#FF0000\">X", red},
        {"two blanks before color=", L"<font  color=#FF0000>X", RGB(0, 0, 0)},
        {"closed", L"<font color=#0000FF>a</font> X", RGB(0, 0, 0)},
        {"inner closed", L"<font color=#0000FF><font color=#FF0000>a</font> X", blue},
        // Nine colours: the ninth is set but not pushed, so the first closing
        // tag brings back the seventh.
        {"ninth not pushed",
         L"<font color=#000001><font color=#000002><font color=#000003><font color=#000004><font color=#000005>"
         L"<font color=#000006><font color=#000007><font color=#0000FF><font color=#FF0000>a</font> X",
         RGB(0, 0, 7)},
    };
    for (const auto& c : cases) {
        MarkupCanvas canvas(-30);
        CString text = c.text;
        // "X" alone in the second column, so that its pixels are told apart.
        text.Replace(L" X", L"<r>X");
        text.Replace(L">X", L"><r>X");
        CRect rect(0, 0, MarkupCanvas::kWidth, MarkupCanvas::kHeight);
        DrawHtmlText(canvas.dc(), text, -1, &rect, 0);
        EXPECT_GT(canvas.Count(c.drawn, CRect(suite::kHtmlSecondColumn, 0, MarkupCanvas::kWidth, 60)), 10) << c.what;
    }

    MarkupCanvas canvas;
    CRect rect(0, 0, MarkupCanvas::kWidth, MarkupCanvas::kHeight);
    DrawHtmlText(canvas.dc(), L"<r><font color=#FF0000>X", -1, &rect, 0);
    EXPECT_NEAR(suite::kHtmlSecondColumn, canvas.FirstColumnOf(red), 2);
}

}  // namespace
