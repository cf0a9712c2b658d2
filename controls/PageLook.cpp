/*
 * Supplies shared fonts, a button skin, texts with a fallback, key handling and the system's file
 * dialog to windows that want a common look. The functions keep no state between calls apart from
 * the fonts and the looked-up dialog functions, which are set up on first use and then reused. The
 * key handlers answer TRUE for a message they have consumed, and the caller's PreTranslateMessage
 * must pass that on.
 */
#include "controls/PageLook.h"
#include "classlib/CommonControls.h"
#include "classlib/Dc.h"
#include "controls/KelFont.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/MessageBox.h"
#include "controls/xSkinButton.h"
#include "foundation/xp/LaterFunction.h"
#include "resources/DialogButtonIds.h"
#include <commdlg.h>
#include <cwchar>
#include <memory>
#include <vector>

namespace pagelook {
namespace {

struct PageFonts {
    std::unique_ptr<CKelFont> text{CKelFont::CreateSize15Font()};
    std::unique_ptr<CKelFont> button{CKelFont::CreateSize13Font()};
    std::unique_ptr<CKelFont> title{CKelFont::CreateSize12BoldFont()};
};

const PageFonts& Fonts()
{
    // The fonts are made at the first call, not while the program loads. The set keeps ownership,
    // so callers must not delete the pointers they get.
    static const PageFonts fonts;
    return fonts;
}

} // namespace

CFont* TextFont() { return Fonts().text.get(); }
CFont* ButtonFont() { return Fonts().button.get(); }
CFont* TitleFont() { return Fonts().title.get(); }

void SkinPushButton(CxSkinButton& button, const CString& text, UINT focus)
{
    // Without a focus picture of its own, the button uses the pressed picture for that state.
    button.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0,
                   focus ? focus : IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
    button.m_bDrawText = TRUE;
    button.SetFont(ButtonFont());
    button.SetWindowText(text);
    button.SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
}

CString PageString(CLoomwatchDlgBitmaps& painter, int base, int id, LPCWSTR fallback)
{
    CString text;
    if (!painter.LoadStringFromTable(nullptr, base, id, text))
        text = fallback;
    return text;
}

CSize TextExtentInOwnFont(CWnd& control)
{
    CString text;
    control.GetWindowText(text);
    CClientDC dc(&control);
    // A fresh DC holds the system font, so measuring without this selection would give the size of
    // the text in the wrong font.
    CFont* old = dc.SelectObject(control.GetFont());
    const CSize extent = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return extent;
}

void ShowMessage(LPCWSTR text)
{
    CMessageBox box;
    box.m_strMessage = text;
    box.DoModal();
}

BOOL HandlePageKey(CWnd& page, const MSG* msg, std::initializer_list<const CWnd*> buttons)
{
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    if (msg->wParam == VK_ESCAPE)
        return TRUE;
    if (msg->wParam != VK_RETURN)
        return FALSE;
    const HWND focus = ::GetFocus();
    for (const CWnd* button : buttons) {
        // Testing focus first keeps a button whose window does not exist from matching when no
        // window has the focus.
        if (focus && button->m_hWnd == focus) {
            // The click is posted, so its handler runs after the key message has been dealt with.
            page.PostMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(focus), BN_CLICKED), (LPARAM)focus);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL HandleWindowKey(CToolTipCtrl* toolTip, MSG* msg, const std::function<void()>& help)
{
    if (toolTip && toolTip->m_hWnd)
        toolTip->RelayEvent(msg);
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    if (msg->wParam == VK_ESCAPE)
        return TRUE;
    if (msg->wParam == VK_F1 && help) {
        help();
        return TRUE;
    }
    return FALSE;
}

BOOL ChooseFile(CWnd& owner, bool save, LPCWSTR filterName, LPCWSTR pattern, LPCWSTR defaultExtension,
                LPCWSTR initialName, DWORD flags, CString& path)
{
    // The filter: name, NUL, pattern, NUL, NUL.
    CString filter = CString(filterName) + L"|" + pattern + L"||";
    // The extra element, zero from the start, ends the text. "Logs" with "*.log" makes 12
    // characters and a buffer of 13.
    std::vector<wchar_t> filterText(filter.GetLength() + 1);
    for (int i = 0; i < filter.GetLength(); ++i)
        filterText[i] = filter[i] == L'|' ? L'\0' : filter[i];
    wchar_t file[MAX_PATH] = {};
    // The array starts zeroed and its last element is never written, so a longer name is cut but
    // still terminated.
    if (initialName)
        wcsncpy(file, initialName, MAX_PATH - 1);
    OPENFILENAMEW choice{};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = owner.m_hWnd;
    choice.lpstrFilter = filterText.data();
    choice.lpstrFile = file;
    choice.nMaxFile = MAX_PATH;
    choice.lpstrDefExt = defaultExtension;
    choice.Flags = flags | OFN_NOCHANGEDIR;
    // comdlg32 is loaded when a file is first chosen, not while the program starts.
    using ChooseFile = decltype(&GetOpenFileNameW);
    static const auto saveChoice = xp::OnDemandFunction<ChooseFile>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto openChoice = xp::OnDemandFunction<ChooseFile>(L"comdlg32.dll", "GetOpenFileNameW");
    const ChooseFile choose = save ? saveChoice : openChoice;
    // FALSE also covers a dialog function that could not be found and a dialog that failed. In
    // each case path keeps its old value.
    if (!choose || !choose(&choice))
        return FALSE;
    path = file;
    return TRUE;
}

} // namespace pagelook
