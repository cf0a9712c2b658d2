// What the suite's pages and their small dialogs share of its look: the text,
// button and title fonts (made once for the process and kept until it ends),
// the plain push-button skin, string-table texts with the English text when
// the program's table lacks one, and the message box with OK alone.
#pragma once
#include "classlib/String.h"

class CFont;
class CxSkinButton;
class CLoomwatchDlgBitmaps;

namespace pagelook {

constexpr COLORREF kTextColor = RGB(9, 8, 8);
constexpr COLORREF kButtonTextColor = RGB(95, 95, 95);

CFont* TextFont();
CFont* ButtonFont();
CFont* TitleFont();

// The plain dialog-button skin (focus face: focus), the button font, the text
// and its colour.
void SkinPushButton(CxSkinButton& button, const CString& text, UINT focus = 0);

// String base + id of the program's table, else fallback.
CString PageString(CLoomwatchDlgBitmaps& painter, int base, int id, LPCWSTR fallback);

// Shows text in the suite's message box, OK alone.
void ShowMessage(LPCWSTR text);

} // namespace pagelook
