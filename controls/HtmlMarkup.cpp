// The markup text renderer of the HTML lists: draws, or with DT_CALCRECT
// measures, a short text with a handful of HTML-like tags (b/strong, i/em, u,
// font color=, sub, sup, br, p) and three of the lists' own (r: to the second
// column, l: back to the line's start, space: five pixels down), word by word,
// wrapping at blanks with DT_WORDBREAK. The two families of lists differ in
// the rules below; the colour stack of font tags is one for the process (UI
// thread only).
#include "controls/HtmlMarkup.h"
#include <algorithm>
#include <cwctype>

namespace {

// Style bits of the HTML subset (HTMLMARKUP_*), and the fonts of every mask.
constexpr int kBold = HTMLMARKUP_BOLD, kItalic = HTMLMARKUP_ITALIC, kUnderline = HTMLMARKUP_UNDERLINE;
constexpr int kSuperscript = HTMLMARKUP_SUPERSCRIPT, kSubscript = HTMLMARKUP_SUBSCRIPT;
constexpr int kStyleCount = 32;

enum class Tag { none, b, br, em, font, i, p, strong, sub, sup, u, r, l, space };

struct TagName {
    LPCWSTR name;
    Tag tag;
};
// Searched from the end: the first name that begins the tag word wins.
const TagName kTags[] = {
    {L"b", Tag::b},     {L"br", Tag::br},     {L"em", Tag::em},   {L"font", Tag::font}, {L"i", Tag::i},
    {L"p", Tag::p},     {L"strong", Tag::strong}, {L"sub", Tag::sub}, {L"sup", Tag::sup}, {L"u", Tag::u},
    {L"r", Tag::r},     {L"l", Tag::l},       {L"space", Tag::space},
};

constexpr int kColourStackSize = 8;
constexpr int kSpaceGap = 5;
constexpr int kMaxPath = MAX_PATH;

// The colours that open font tags saved, shared by every call.
COLORREF g_colourStack[kColourStackSize];
int g_colourCount = 0;

struct Token {
    Tag tag = Tag::none;       // none: a word (or the end, when length is 0)
    bool closing = false;
    bool whiteSpace = false;   // whitespace came before it
    LPCWSTR start = nullptr;   // a word's characters, or the tag's '<'
    int length = 0;
};

bool IsSpace(wchar_t c)
{
    return std::iswspace(c) != 0;
}

// The tag at text (after '<' and an optional '/'), of word length wordLength.
Tag MatchTag(LPCWSTR word, int wordLength)
{
    for (int index = (int)std::size(kTags) - 1; index >= 0; --index) {
        int nameLength = (int)wcslen(kTags[index].name);
        if (nameLength <= wordLength && _wcsnicmp(word, kTags[index].name, nameLength) == 0)
            return kTags[index].tag;
    }
    return Tag::none;
}

class Tokenizer {
public:
    Tokenizer(LPCWSTR text, int length, const HtmlMarkupRules& rules)
        : m_text(text), m_end(text + length), m_rules(rules)
    {
    }
    LPCWSTR Position() const { return m_text; }

    bool Next(Token& token)
    {
        token = Token{};
        while (m_text < m_end && IsSpace(*m_text)) {
            ++m_text;
            token.whiteSpace = true;
        }
        if (m_text >= m_end)
            return false;
        token.start = m_text;
        if (*m_text == L'<' && ReadTag(token))
            return true;
        // A word: up to whitespace or the next '<' (a '<' that opens no tag is part of it).
        LPCWSTR word = m_text;
        ++m_text;
        while (m_text < m_end && !IsSpace(*m_text) && *m_text != L'<')
            ++m_text;
        token.tag = Tag::none;
        token.closing = false;
        token.start = word;
        token.length = (int)(m_text - word);
        return true;
    }

private:
    // A recognised tag at m_text: consumed into token. Otherwise nothing is
    // consumed; an unrecognised closing tag is dropped (consumed as a word of
    // length 0).
    bool ReadTag(Token& token)
    {
        LPCWSTR p = m_text + 1;
        bool closing = p < m_end && *p == L'/';
        if (closing)
            ++p;
        LPCWSTR word = p;
        while (p < m_end && !IsSpace(*p) && *p != L'<' && *p != L'>')
            ++p;
        Tag tag = MatchTag(word, (int)(p - word));
        bool endsAtLessThan = false;
        if (tag == Tag::font) {
            // Attributes up to the '>' (or the next '<', by the rules).
            while (p < m_end && *p != L'>' && !(m_rules.attributesEndAtLessThan && *p == L'<'))
                ++p;
            endsAtLessThan = m_rules.attributesEndAtLessThan && p < m_end && *p == L'<';
        }
        if (!endsAtLessThan && (p >= m_end || *p != L'>')) {
            return false;
        }
        if (tag == Tag::none) {
            if (!closing)
                return false;
            m_text = p + 1;
            token.length = 0;
            token.tag = Tag::none;
            return true;
        }
        token.tag = tag;
        token.closing = closing;
        LPCWSTR after = endsAtLessThan ? p : p + 1;
        token.length = (int)(after - m_text);
        m_text = after;
        bool block = tag == Tag::br || tag == Tag::p;
        if (block || token.whiteSpace) {
            while (m_text < m_end && IsSpace(*m_text))
                ++m_text;
        }
        return true;
    }

    LPCWSTR m_text;
    LPCWSTR m_end;
    const HtmlMarkupRules& m_rules;
};

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The colour of a font tag's "color=" attribute (the tag from '<' to its end), if it has one.
bool FontTagColour(const Token& token, const HtmlMarkupRules& rules, COLORREF& colour)
{
    LPCWSTR end = token.start + token.length;
    LPCWSTR p = token.start + 1 + 4 + 1;   // "<font" and one blank
    if (p + 6 > end || !IsSpace(p[-1]) || _wcsnicmp(p, L"color=", 6) != 0)
        return false;
    return ParseHtmlColour(p + 6, (int)(end - p - 6), rules.lenientColourDigits, colour);
}

} // namespace

bool ParseHtmlColour(LPCWSTR text, int length, bool lenientDigits, COLORREF& colour)
{
    LPCWSTR p = text, end = text + std::max(length, 0);
    if (p < end && (*p == L'"' || *p == L'\''))
        ++p;
    if (p < end && *p == L'#')
        ++p;
    int value = 0;
    for (int digit = 0; digit < 6; ++digit, ++p) {
        int hex = p < end ? HexDigit(*p) : -1;
        if (hex < 0) {
            if (!lenientDigits)
                return false;
            hex = 0;
        }
        value = value * 16 + hex;
    }
    colour = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

HFONT CreateHtmlStyleFont(HFONT base, UINT style)
{
    LOGFONTW logFont{};
    if (!::GetObjectW(base, sizeof(logFont), &logFont))
        return nullptr;
    logFont.lfWeight = (style & kBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (style & kItalic) ? TRUE : FALSE;
    logFont.lfUnderline = (style & kUnderline) ? TRUE : FALSE;
    if (style & (kSuperscript | kSubscript))
        logFont.lfHeight = logFont.lfHeight * 7 / 10;
    return ::CreateFontIndirectW(&logFont);
}

int HtmlTokenCode(LPCWSTR* text, int* remaining, int* tokenLength, bool* pendingBlank, const HtmlMarkupRules& rules)
{
    if (pendingBlank && *remaining > 0 && IsSpace(**text))
        *pendingBlank = true;
    Tokenizer tokens(*text, *remaining, rules);
    Token token;
    if (!tokens.Next(token)) {
        *text += *remaining;
        *remaining = 0;
        *tokenLength = 0;
        return -1;
    }
    // The white space skipped before the token is consumed; the token starts the text.
    LPCWSTR start = token.start;
    *remaining -= (int)(start - *text);
    *text = start;
    *tokenLength = (int)(tokens.Position() - start);
    if (token.tag == Tag::br || token.tag == Tag::p) {
        if (pendingBlank)
            *pendingBlank = false;
    }
    static const int kCodes[] = {0, 1, 2, 4, 3, 4, 5, 1, 6, 7, 8, 9, 10, 11};
    if (token.tag == Tag::none)
        return token.length == 0 ? 0x100 : 0;
    return kCodes[(int)token.tag] + (token.closing ? 0x100 : 0);
}

int DrawHtmlMarkup(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format, const HtmlMarkupRules& rules)
{
    if (!dc || !dc->m_hDC || !text)
        return 0;
    if (length < 0)
        length = (int)wcslen(text);

    CRect area;
    if (rect) {
        area = *rect;
    } else {
        CPoint pt = dc->GetCurrentPosition();
        area.SetRect(pt.x, pt.y, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    }
    int width = std::max((int)area.Width(), 0);
    const bool measuring = (format & DT_CALCRECT) != 0;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    // A rectangle with a negative top: the y axis grows upward.
    const bool upward = rules.mirrorNegativeTop && rect && rect->top < 0;

    int saved = dc->SaveDC();
    HFONT fonts[kStyleCount] = {};
    fonts[0] = (HFONT)::GetCurrentObject(dc->m_hDC, OBJ_FONT);
    const int lineHeight = dc->GetTextExtent(L"\x00C5y", 2).cy;
    g_colourCount = 0;

    const UINT drawFormat = (format & ~(DT_CENTER | DT_RIGHT | DT_TABSTOP | DT_CALCRECT)) | DT_NOPREFIX;
    int style = 0, fontStyle = -1;
    int blankWidth = 0;
    int x = 0, y = 0, widestX = 0;
    bool pendingBlank = false, firstToken = true;

    Tokenizer tokens(text, length, rules);
    Token token;
    while (tokens.Next(token)) {
        pendingBlank = pendingBlank || token.whiteSpace;
        bool first = firstToken;
        firstToken = false;
        if (token.tag != Tag::none) {
            int bit = 0;
            switch (token.tag) {
            case Tag::b:
            case Tag::strong:
                bit = kBold;
                break;
            case Tag::i:
            case Tag::em:
                bit = kItalic;
                break;
            case Tag::u:
                bit = kUnderline;
                break;
            case Tag::sup:
                bit = kSuperscript;
                break;
            case Tag::sub:
                bit = kSubscript;
                break;
            case Tag::br:
                if (!token.closing && !singleLine) {
                    y += lineHeight;
                    x = 0;
                }
                pendingBlank = false;
                break;
            case Tag::p:
                if (!token.closing && !singleLine) {
                    if (!first)
                        y += lineHeight * 3 / 2;
                    x = 0;
                }
                pendingBlank = false;
                break;
            case Tag::font:
                if (!token.closing) {
                    COLORREF colour;
                    if (FontTagColour(token, rules, colour)) {
                        if (g_colourCount < kColourStackSize)
                            g_colourStack[g_colourCount++] = dc->GetTextColor();
                        dc->SetTextColor(colour);
                    }
                } else {
                    dc->SetTextColor(g_colourCount > 0 ? g_colourStack[--g_colourCount] : g_colourStack[0]);
                }
                break;
            case Tag::r:
                if (!token.closing)
                    x = rules.secondColumn;
                break;
            case Tag::l:
                if (!token.closing)
                    x = 0;
                break;
            case Tag::space:
                if (!token.closing) {
                    y += kSpaceGap;
                    x = 0;
                }
                break;
            default:
                break;
            }
            if (bit)
                style = token.closing ? (style & ~bit) : (style | bit);
            continue;
        }
        if (token.length == 0)
            continue;   // an unrecognised closing tag

        if (style != fontStyle) {
            if (!fonts[style])
                fonts[style] = rules.createStyleFont ? rules.createStyleFont(dc, fonts[0], style)
                                                     : CreateHtmlStyleFont(fonts[0], style);
            if (fonts[style])
                ::SelectObject(dc->m_hDC, fonts[style]);
            fontStyle = style;
            blankWidth = dc->GetTextExtent(L" ", 1).cx;
        }
        int wordWidth = dc->GetTextExtent(token.start, token.length).cx;
        if (wordWidth > width)
            width = wordWidth;
        bool blankDrawn = false;
        if (pendingBlank) {
            x += blankWidth;
            if (x + wordWidth > width) {
                if (format & DT_WORDBREAK) {
                    y += lineHeight;
                    x = 0;
                } else {
                    width = x + wordWidth;
                }
            }
            blankDrawn = x >= blankWidth;
        }
        if (!measuring) {
            UINT wordFormat = drawFormat | ((style & kSubscript) ? DT_BOTTOM | DT_SINGLELINE : 0);
            CRect wordRect(area.left + x, area.top + y, area.left + width, area.top + y + lineHeight);
            if ((style & kUnderline) && pendingBlank && blankDrawn) {
                CRect blankRect = wordRect;
                blankRect.left -= blankWidth;
                if (upward) {
                    blankRect.top = area.top - y - lineHeight;
                    blankRect.bottom = area.top - y;
                }
                dc->DrawText(L" ", 1, &blankRect, wordFormat);
            }
            dc->DrawText(token.start, token.length, &wordRect, wordFormat);
        }
        pendingBlank = false;
        x += wordWidth;
        widestX = std::max(widestX, x);
    }

    dc->RestoreDC(saved);
    for (int index = 1; index < kStyleCount; ++index)
        if (fonts[index])
            ::DeleteObject(fonts[index]);
    if (measuring && rect) {
        rect->right = rect->left + widestX;
        rect->bottom = upward ? rect->top - lineHeight - y : rect->top + y + lineHeight;
    }
    return y;
}

