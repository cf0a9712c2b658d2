// The HTML list's drawing: an item, its height, and the HTML subset.
#include "controls/HTMLListCtrl.h"
#include <shlwapi.h>
#include <algorithm>
#include <cwctype>

namespace {

// Style bits of the HTML subset.
enum : int {
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kSuperscript = 8,
    kSubscript = 0x10,
    kStyleCount = 32,
};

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
constexpr int kSecondColumn = 135;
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
    Tokenizer(LPCWSTR text, int length) : m_text(text), m_end(text + length) {}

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
        if (tag == Tag::font) {
            // Attributes up to the '>'.
            while (p < m_end && *p != L'>')
                ++p;
        }
        if (p >= m_end || *p != L'>') {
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
        token.length = (int)(p + 1 - m_text);
        m_text = p + 1;
        bool block = tag == Tag::br || tag == Tag::p;
        if (block || token.whiteSpace) {
            while (m_text < m_end && IsSpace(*m_text))
                ++m_text;
        }
        return true;
    }

    LPCWSTR m_text;
    LPCWSTR m_end;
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

// The colour of a font tag's "color=" attribute (the tag from '<' to '>'), if it has one.
bool FontTagColour(const Token& token, COLORREF& colour)
{
    LPCWSTR end = token.start + token.length;
    LPCWSTR p = token.start + 1 + 4 + 1;   // "<font" and one blank
    if (p + 6 > end || !IsSpace(p[-1]) || _wcsnicmp(p, L"color=", 6) != 0)
        return false;
    p += 6;
    if (p < end && (*p == L'"' || *p == L'\''))
        ++p;
    if (p < end && *p == L'#')
        ++p;
    int value = 0;
    for (int digit = 0; digit < 6; ++digit, ++p) {
        int hex = p < end ? HexDigit(*p) : -1;
        if (hex < 0)
            return false;
        value = value * 16 + hex;
    }
    colour = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

} // namespace

int CHTMLListCtrl::DrawHTML(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format)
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

    int saved = dc->SaveDC();
    HFONT fonts[kStyleCount] = {};
    fonts[0] = (HFONT)::GetCurrentObject(dc->m_hDC, OBJ_FONT);
    LOGFONTW entryFont{};
    ::GetObjectW(fonts[0], sizeof(entryFont), &entryFont);
    const int lineHeight = dc->GetTextExtent(L"\x00C5y", 2).cy;
    g_colourCount = 0;

    const UINT drawFormat = (format & ~(DT_CENTER | DT_RIGHT | DT_TABSTOP | DT_CALCRECT)) | DT_NOPREFIX;
    int style = 0, fontStyle = -1;
    int blankWidth = 0;
    int x = 0, y = 0, widestX = 0;
    bool pendingBlank = false, firstToken = true;

    Tokenizer tokens(text, length);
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
                    if (FontTagColour(token, colour)) {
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
                    x = kSecondColumn;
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
            if (!fonts[style]) {
                LOGFONTW logFont = entryFont;
                logFont.lfWeight = (style & kBold) ? FW_BOLD : FW_NORMAL;
                logFont.lfItalic = (style & kItalic) ? TRUE : FALSE;
                logFont.lfUnderline = (style & kUnderline) ? TRUE : FALSE;
                if (style & (kSuperscript | kSubscript))
                    logFont.lfHeight = logFont.lfHeight * 7 / 10;
                fonts[style] = ::CreateFontIndirectW(&logFont);
            }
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
        rect->bottom = rect->top + y + lineHeight;
    }
    return y;
}

int CHTMLListCtrl::ReservedPictureWidth() const
{
    if (!(m_dwExtendedStyle & HTMLLIST_STYLE_IMAGES) || !m_pImageList || !m_pImageList->m_hImageList)
        return 0;
    IMAGEINFO info{};
    if (!m_pImageList->GetImageInfo(0, &info))
        return 0;
    return info.rcImage.right - info.rcImage.left + 10;
}

int CHTMLListCtrl::CalcItemHeight(const CString& text, int kind, int image, int width)
{
    int margin = 5 + ((m_dwExtendedStyle & HTMLLIST_STYLE_CHECKBOX) ? 19 : 0);
    int pictureWidth = 0;
    IMAGEINFO info{};
    if ((m_dwExtendedStyle & HTMLLIST_STYLE_IMAGES) && m_pImageList && m_pImageList->m_hImageList &&
        m_pImageList->GetImageCount() > 0 && image >= 0 && image < m_pImageList->GetImageCount() &&
        m_pImageList->GetImageInfo(image, &info))
        pictureWidth = info.rcImage.right - info.rcImage.left + 10;
    int available = width - margin - pictureWidth;

    HDC screen = ::GetDC(m_hWnd);
    CDC dc;
    dc.Attach(screen);
    HGDIOBJ oldFont = m_font.m_hObject ? ::SelectObject(screen, m_font) : nullptr;
    int height = 0;
    CRect rect(0, 0, available, m_nWndHeight);
    switch (kind) {
    case HTMLLIST_KIND_TEXT:
        dc.DrawText(text, &rect, DT_CALCRECT | DT_EXTERNALLEADING | DT_WORDBREAK);
        height = rect.Height();
        break;
    case HTMLLIST_KIND_HTML:
        DrawHTML(&dc, text, -1, &rect, DT_CALCRECT | DT_EXTERNALLEADING | DT_WORDBREAK);
        height = rect.Height();
        break;
    case HTMLLIST_KIND_PATH:
        // One line. Without DT_VCENTER: Wine centres the measured line in the
        // given height, which Windows does not.
        dc.DrawText(text, &rect, DT_CALCRECT | DT_SINGLELINE);
        height = rect.Height();
        break;
    default:
        break;
    }
    if (oldFont)
        ::SelectObject(screen, oldFont);
    dc.Detach();
    ::ReleaseDC(m_hWnd, screen);
    return height + 12;
}

void CHTMLListCtrl::DrawItem(CDC* dc, CRect rect, HTMLLIST_ITEM* item, BOOL selected)
{
    CRect clip;
    dc->GetClipBox(&clip);
    if (rect.bottom <= clip.top || rect.top >= clip.bottom)
        return;
    dc->FillSolidRect(&rect, selected ? m_clrSelectedItem : RGB(255, 255, 255));
    if (m_dwExtendedStyle & HTMLLIST_STYLE_GRIDLINES)
        dc->DrawEdge(&rect, BDR_SUNKENINNER, BF_LEFT | BF_BOTTOM | BF_FLAT);

    int x = rect.left;
    if ((m_dwExtendedStyle & HTMLLIST_STYLE_CHECKBOX) && item->nItemNo < 12) {
        m_checkImages.Draw(dc, item->nChecked ? 1 : 0, CPoint(rect.left + 3, rect.top + 9), ILD_TRANSPARENT);
        x = rect.left + 19;
    }
    int reserved = ReservedPictureWidth();
    if (reserved && item->nItemNo < 21) {
        int pictureX = item->nItemNo < 12 ? x + 5 : x + 21;
        m_pImageList->Draw(dc, item->nImage, CPoint(pictureX, rect.top + 4), ILD_TRANSPARENT);
    }

    CRect textRect = rect;
    textRect.left += reserved + 21;
    if (!item->bFixedHeight)
        textRect.top += 7;
    COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
    int oldMode = dc->SetBkMode(TRANSPARENT);
    switch (item->nKind) {
    case HTMLLIST_KIND_TEXT:
        dc->DrawText(item->sItemText, &textRect, DT_WORDBREAK);
        break;
    case HTMLLIST_KIND_HTML:
        DrawHTML(dc, item->sItemText, -1, &textRect, DT_WORDBREAK);
        break;
    case HTMLLIST_KIND_PATH: {
        // At most MAX_PATH - 1 characters: the buffer the compaction works in.
        WCHAR path[kMaxPath] = {};
        lstrcpynW(path, item->sItemText, kMaxPath);
        LPCWSTR shown = ::PathCompactPathW(dc->m_hDC, path, (UINT)std::max((int)textRect.Width(), 0))
                            ? path
                            : (LPCWSTR)item->sItemText;
        dc->DrawText(shown, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
        break;
    }
    default:
        break;
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (selected && m_bHasFocus)
        dc->DrawFocusRect(&rect);
}
