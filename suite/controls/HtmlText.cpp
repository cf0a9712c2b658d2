/*
 * Runs the kit's markup drawing and tokenising under one shared rule set, kSuiteRules, so both
 * read a text alike.
 */
#include "suite/controls/HtmlText.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {

namespace {

HFONT MakeStyleFont(CDC* dc, HFONT base, UINT style) { return CreateStyleFont(dc, base, style); }

const HtmlMarkupRules kSuiteRules = {kHtmlSecondColumn, true, true, true, &MakeStyleFont};

}  // namespace

int DrawHtmlText(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format)
{
    return SuiteGuarded({L"DrawHtmlText"}, 0, [&] { return DrawHtmlMarkup(dc, text, length, rect, format, kSuiteRules); });
}

int GetHtmlToken(LPCWSTR* text, int* remaining, int* tokenLength, bool* pendingBlank)
{
    return HtmlTokenCode(text, remaining, tokenLength, pendingBlank, kSuiteRules);
}

COLORREF ParseHtmlColor(LPCWSTR text)
{
    COLORREF colour = 0;
    // A null text leaves the colour 0, black.
    if (text)
        ParseHtmlColour(text, (int)wcslen(text), true, colour);
    return colour;
}

HFONT CreateStyleFont(CDC* dc, HFONT base, UINT style)
{
    // Takes the font last selected out of dc, because GDI does not delete a font that a DC still
    // holds.
    if (dc && dc->m_hDC)
        ::SelectObject(dc->m_hDC, ::GetStockObject(SYSTEM_FONT));
    return CreateHtmlStyleFont(base, style);
}

}  // namespace suite
