// What the suite's pages and their small dialogs share of its look: the text,
// button and title fonts (made once for the process and kept until it ends),
// the plain push-button skin, string-table texts with the English text when
// the program's table lacks one, and the message box with OK alone.
#pragma once
#include "classlib/Geometry.h"
#include "classlib/String.h"
#include <commdlg.h>
#include <functional>
#include <initializer_list>

class CWnd;
class CToolTipCtrl;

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

// The size of the control's text on one line, in the control's own font:
// the room a label needs at the screen's DPI.
CSize TextExtentInOwnFont(CWnd& control);

// Shows text in the suite's message box, OK alone.
void ShowMessage(LPCWSTR text);

// The keys of a tab page, for its PreTranslateMessage: TRUE when the message
// is handled: Escape is swallowed (a page never closes), Enter on one of the
// buttons posts the page that button's click.
BOOL HandlePageKey(CWnd& page, const MSG* msg, std::initializer_list<const CWnd*> buttons);

// The keys of a window of the suite (the main window, a module's window), for
// its PreTranslateMessage: its tool tip (when it has one) sees every message
// first; TRUE when the message is handled: Escape is swallowed (the window
// closes only through its close button), F1 runs help (when given).
BOOL HandleWindowKey(CToolTipCtrl* toolTip, MSG* msg, const std::function<void()>& help);

// The file dialog of the system (save: the save dialog, else the open one)
// with a filter of one pattern; FALSE when the user cancelled.
BOOL ChooseFile(CWnd& owner, bool save, LPCWSTR filterName, LPCWSTR pattern, LPCWSTR defaultExtension,
                LPCWSTR initialName, DWORD flags, CString& path);

} // namespace pagelook
