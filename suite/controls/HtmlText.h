// The suite library's markup text renderer: DrawHtmlText draws, or with
// DT_CALCRECT measures, a short text with the kit's HTML-like tags (see
// controls/HtmlMarkup.h) by the suite's rules: the second column (tag r) at
// 145 pixels, a colour's digit that is no hex digit read as 0, and a
// rectangle with a negative top laid out upward. The HTML list draws and
// measures its items with it.
#pragma once
#include "controls/HtmlMarkup.h"

namespace suite {

constexpr int kHtmlSecondColumn = 145;

// The offset of the last line from the top; 0 at once for a null DC or text.
// A negative length: the text runs to its terminating zero.
int DrawHtmlText(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format);
// The next token (codes of HtmlTokenCode), -1 at the end.
int GetHtmlToken(LPCWSTR* text, int* remaining, int* tokenLength, bool* pendingBlank);
// One leading quote and one '#' skipped, then six hex digits (either case;
// any other character, or none, counts as 0) as red, green and blue.
COLORREF ParseHtmlColor(LPCWSTR text);
// The font of a style mask made from the base font, with the stock system
// font selected into dc first; null when the base font cannot be read.
HFONT CreateStyleFont(CDC* dc, HFONT base, UINT style);

}  // namespace suite
