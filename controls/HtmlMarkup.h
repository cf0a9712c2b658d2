// The markup text renderer of the HTML lists (the kit's CHTMLListCtrl and
// the suite's): a short text with HTML-like tags drawn or measured word by
// word. Tags: b and strong (bold), i and em (italic), u, sub, sup, font with
// color="#RRGGBB", br, p, and the lists' own r (to the second column), l
// (back to the line's start) and space (five pixels down). Names match
// without case and by prefix ("br" before "b"); an unknown opening tag is
// drawn as a word, an unknown closing tag is skipped. The colour stack of
// font tags (8 deep) is one for the process: UI thread only.
#pragma once
#include "classlib/Dc.h"

// What the two families of lists do differently.
struct HtmlMarkupRules {
    int secondColumn;              // x of the tag r
    bool lenientColourDigits;      // a character that is no hex digit counts as 0 (else: no colour)
    bool mirrorNegativeTop;        // a rectangle with a negative top: lines go upward
    bool attributesEndAtLessThan;  // a font tag's attributes end at '<' as well as '>'
    // Makes the font of a style from the base font (null: CreateHtmlStyleFont).
    HFONT (*createStyleFont)(CDC* dc, HFONT base, UINT style);
};

// Style bits of the markup.
enum : UINT {
    HTMLMARKUP_BOLD = 0x1,
    HTMLMARKUP_ITALIC = 0x2,
    HTMLMARKUP_UNDERLINE = 0x4,
    HTMLMARKUP_SUPERSCRIPT = 0x8,
    HTMLMARKUP_SUBSCRIPT = 0x10,
};

// Draws the text into rect (null: from the DC's current position to the
// device's right edge), or with DT_CALCRECT sets rect's right and bottom to
// the size it needs; the offset of the last line from the top.
int DrawHtmlMarkup(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format, const HtmlMarkupRules& rules);

// The next token at *text: its code (0 a word, 1 b/strong, 2 br, 3 font, 4
// i/em, 5 p, 6 sub, 7 sup, 8 u, 9 r, 10 l, 11 space; + 0x100 closing; 0x100
// alone an unknown closing tag), or -1 at the end. The white space before it
// is consumed: *text then points at the token and *remaining counts from
// there; *tokenLength is what the token takes (a tag with the white space it
// swallows). *pendingBlank (optional) is set by white space before the
// token and cleared by a line-break or paragraph tag.
int HtmlTokenCode(LPCWSTR* text, int* remaining, int* tokenLength, bool* pendingBlank, const HtmlMarkupRules& rules);

// A colour of six hex digits after an optional quote and '#'; FALSE when a
// digit is missing and the digits are not lenient.
bool ParseHtmlColour(LPCWSTR text, int length, bool lenientDigits, COLORREF& colour);

// The base font with the style's weight (700 bold, else 400), italic and
// underline, and 7/10 of its height for sub- and superscript; null when the
// base font cannot be read.
HFONT CreateHtmlStyleFont(HFONT base, UINT style);
