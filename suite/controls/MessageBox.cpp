/*
 * Sets up a notice box with one OK button on top of the shared skinned base. The constructor hands
 * over the template and picture ids, and data exchange ties the button member to its control.
 * Initialisation then adds title, button faces, close button and strip pictures, and centres the
 * window last.
 */
#include "suite/controls/MessageBox.h"
#include "classlib/DataExchange.h"
#include "suite/controls/MessageBoxIds.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/foundation/ResourceManager.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {
namespace {

// The template lacks the last three ids, so the painter skips those pictures.
constexpr int kPainterIds[5] = {IDC_SUITE_MSG_TOP_LEFT, IDC_SUITE_MSG_TOP_STRIP, IDC_SUITE_MSG_NO_TOP_RIGHT,
                                IDC_SUITE_MSG_NO_BOTTOM_LEFT, IDC_SUITE_MSG_NO_BOTTOM_RIGHT};

constexpr BoxButtonFaces kOkFaces = {IDB_SUITE_OK_NORMAL, IDB_SUITE_OK_DOWN,     IDB_SUITE_OK_DOWN,
                                     IDB_SUITE_OK_DISABLED, IDB_SUITE_OK_FOCUS, IDB_SUITE_OK_MASK};

}  // namespace

BEGIN_MESSAGE_MAP(CMessageBox, CSkinnedBox)
    ON_BN_CLICKED(IDOK, &CMessageBox::OnOkButton)
END_MESSAGE_MAP()

CMessageBox::CMessageBox(CWnd* parent) : CSkinnedBox(IDD_SUITE_MESSAGE_BOX, parent, kPainterIds) {}

void CMessageBox::DoDataExchange(CDataExchange* dx)
{
    CSkinnedBox::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_okButton);
}

BOOL CMessageBox::OnInitDialog()
{
    CSkinnedBox::OnInitDialog();
    SuiteGuarded({L"CMessageBox::OnInitDialog"}, [&] {
        const CResourceManager strings;
        const std::wstring productName = strings.GetString(L"IDS_PRODUCT_NAME");
        SetUpTitle(productName);
        SetWindowText(productName.c_str());
        ApplyRegion();
        // The caption comes from the language file, the faces from the resource library.
        SkinButton(m_okButton, kOkFaces, strings.GetString(L"IDS_OK_EN"));
        SetUpCloseButton();
        UpdateData(FALSE);
        LoadStripPictures(kMessageBoxStrips, kMessageBoxStripCount);
        // Over the window it answers for (the module frame), else the work area.
        CenterWindow();
    });
    // TRUE leaves the initial focus to the dialog manager.
    return TRUE;
}

}  // namespace suite
