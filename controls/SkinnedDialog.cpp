/*
 * Builds the frame painter while the dialog object is constructed, so a subclass has it before its
 * window exists, and gives close buttons their shared look.
 */
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include "foundation/logs/Guard.h"
#include "resources/SharedPictureIds.h"

IMPLEMENT_DYNAMIC(CSkinnedDialog, CDialog)

BEGIN_MESSAGE_MAP(CSkinnedDialog, CDialog)
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CSkinnedDialog::CSkinnedDialog(UINT templateId, CWnd* parent, const FramePictures& frame)
    : CDialog(templateId, parent)
{
    Guarded({L"CSkinnedDialog::CSkinnedDialog"}, [&] {
        m_pDlgBitmaps = std::make_unique<CLoomwatchDlgBitmaps>(this, frame[0], frame[1], frame[2], frame[3], frame[4],
                                                               frame[5], frame[6], frame[7], frame[8], frame[9]);
    });
}

CSkinnedDialog::~CSkinnedDialog() = default;

// Presses on the bare surface therefore arrive as non-client messages, WM_NCLBUTTONDOWN for the
// left button, and not as WM_LBUTTONDOWN.
LRESULT CSkinnedDialog::OnNcHitTest(CPoint) { return HTCAPTION; }

void CSkinnedDialog::SkinCloseButton(CxSkinButton& button)
{
    button.SetSkin(IDB_WINDOW_CLOSE, IDB_WINDOW_CLOSE, IDB_WINDOW_CLOSE_OVER, 0, IDB_WINDOW_CLOSE_OVER, 0, 0, 0, 0);
    button.m_bDrawText = FALSE;
}
