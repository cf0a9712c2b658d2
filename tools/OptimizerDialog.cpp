/*
 * Routes the shared buttons and keys to two virtual handlers, so a derived window changes closing
 * or help by overriding one method. Messages pass through PreTranslateMessage before they are
 * dispatched.
 */
#include "tools/OptimizerDialog.h"
#include "controls/PageLook.h"
#include "foundation/logs/Guard.h"
#include "resources/OptimizerIds.h"

// WM_CLOSE needs its own entry: the dialog manager's default turns it into IDCANCEL, which
// OnEscape swallows.
BEGIN_MESSAGE_MAP(COptimizerDialog, CSkinnedDialog)
    ON_BN_CLICKED(IDC_WINDOW_CLOSE, &COptimizerDialog::OnCloseButton)
    ON_BN_CLICKED(IDC_WINDOW_HELP, &COptimizerDialog::OnHelpButton)
    ON_COMMAND(IDCANCEL, &COptimizerDialog::OnEscape)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_HELP, &COptimizerDialog::OnHelpKey)
END_MESSAGE_MAP()

COptimizerDialog::COptimizerDialog(UINT templateId, CWnd* parent, LPCWSTR className, const FramePictures& frame)
    : CSkinnedDialog(templateId, parent, frame), m_className(className)
{
}

void COptimizerDialog::OnBnClickedBtnClose() { EndDialog(IDCANCEL); }

void COptimizerDialog::OnBnClickedBtnHelp() {}

void COptimizerDialog::SkinHelpButton(CxSkinButton& button)
{
    button.SetSkin(IDB_WINDOW_HELP, IDB_WINDOW_HELP_DOWN, IDB_WINDOW_HELP_DOWN, 0, 0, IDB_WINDOW_HELP_MASK, 0, 0, 0);
    button.m_bDrawText = FALSE;
}

// F1 in a modal dialog arrives as WM_HELP (the dialog manager's default handling of the key).
LRESULT COptimizerDialog::OnHelpKey(WPARAM, LPARAM)
{
    OnBnClickedBtnHelp();
    return TRUE;
}

BOOL COptimizerDialog::PreTranslateMessage(MSG* msg)
{
    return Guarded({m_className, L"::PreTranslateMessage"}, FALSE, [&] {
        // The base class sees only the messages that HandleWindowKey did not take.
        return pagelook::HandleWindowKey(m_pToolTip.get(), msg, [&] { OnBnClickedBtnHelp(); }) || CDialog::PreTranslateMessage(msg);
    });
}
