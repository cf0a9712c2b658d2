// What the startup manager page and its two dialogs share of the suite's
// look: the fonts (made once for the process), the push-button skin and the
// string-table texts, with the English text when the program's table lacks one.
#pragma once
#include "classlib/String.h"

class CFont;
class CxSkinButton;
class CLoomwatchDlgBitmaps;

namespace startuppage {

constexpr COLORREF kTextColor = RGB(9, 8, 8);
constexpr COLORREF kButtonTextColor = RGB(95, 95, 95);

CFont* TextFont();
CFont* ButtonFont();
CFont* TitleFont();

// The plain dialog-button skin (focus face: focus), the button font, the text
// and its colour.
void SkinPushButton(CxSkinButton& button, const CString& text, UINT focus = 0);

// String id of the program's table (with the language base), else fallback.
CString PageString(CLoomwatchDlgBitmaps& painter, int id, LPCWSTR fallback);

// Shows text in the suite's message box, OK alone.
void ShowMessage(LPCWSTR text);

} // namespace startuppage
