/*
 * Gives the pages one set of fonts, one button skin, table texts with a fallback, and a message
 * box that returns once the user has closed it.
 */
#include "tools/startuppage/StartupPageLook.h"
#include "app/state/ProgramState.h"
#include "controls/KelFont.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/MessageBox.h"
#include "controls/xSkinButton.h"
#include "resources/DialogButtonIds.h"
#include <memory>

namespace startuppage {
namespace {

struct PageFonts {
    std::unique_ptr<CKelFont> text{CKelFont::CreateSize15Font()};
    std::unique_ptr<CKelFont> button{CKelFont::CreateSize13Font()};
    std::unique_ptr<CKelFont> title{CKelFont::CreateSize12BoldFont()};
};

// The fonts are made at the first call and live until the process ends, so the pointers handed out
// stay valid and callers must not delete them.
const PageFonts& Fonts()
{
    static const PageFonts fonts;
    return fonts;
}

} // namespace

CFont* TextFont() { return Fonts().text.get(); }
CFont* ButtonFont() { return Fonts().button.get(); }
CFont* TitleFont() { return Fonts().title.get(); }

void SkinPushButton(CxSkinButton& button, const CString& text, UINT focus)
{
    // A focus of 0 means no face of its own: the pressed picture is then used for the focused
    // button too.
    button.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0,
                   focus ? focus : IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
    button.m_bDrawText = TRUE;
    button.SetFont(ButtonFont());
    button.SetWindowText(text);
    button.SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
}

CString PageString(CLoomwatchDlgBitmaps& painter, int id, LPCWSTR fallback)
{
    CString text;
    // The fallback replaces the text only when the load reports failure.
    if (!painter.LoadStringFromTable(nullptr, g_nLanguageBase, id, text))
        text = fallback;
    return text;
}

void ShowMessage(LPCWSTR text)
{
    CMessageBox box;
    box.m_strMessage = text;
    box.DoModal();
}

} // namespace startuppage
