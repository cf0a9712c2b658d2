#include "suite/controls/MessageBox.h"
#include "classlib/DataExchange.h"
#include "suite/controls/MessageBoxIds.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/foundation/ResourceManager.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {
namespace {

constexpr int kPainterIds[5] = {IDC_SUITE_MSG_TOP_LEFT, IDC_SUITE_MSG_TOP_STRIP, IDC_SUITE_MSG_NO_TOP_RIGHT,
                                IDC_SUITE_MSG_NO_BOTTOM_LEFT, IDC_SUITE_MSG_NO_BOTTOM_RIGHT};

constexpr BoxButtonFaces kOkFaces = {IDB_SUITE_OK_NORMAL, IDB_SUITE_OK_DOWN,     IDB_SUITE_OK_DOWN,
                                     IDB_SUITE_OK_DISABLED, IDB_SUITE_OK_FOCUS, IDB_SUITE_OK_MASK};

constexpr StripPicture kStrips[] = {
    {IDC_SUITE_MSG_TOP_LEFT, IDB_SUITE_EMBLEM},          {IDC_SUITE_MSG_TOP_STRIP, IDB_SUITE_TITLE_STRIP},
    {IDC_SUITE_MSG_BOTTOM_LEFT, IDB_SUITE_BOTTOM_LEFT},  {IDC_SUITE_MSG_BOTTOM_RIGHT, IDB_SUITE_BOTTOM_RIGHT},
    {IDC_SUITE_MSG_TOP_RIGHT, IDB_SUITE_TITLE_STRIP_END}, {IDC_SUITE_MSG_EDGE_1, IDB_SUITE_EDGE_1},
    {IDC_SUITE_MSG_EDGE_2, IDB_SUITE_EDGE_2},            {IDC_SUITE_MSG_EDGE_3, IDB_SUITE_EDGE_3},
    {IDC_SUITE_MSG_EDGE_4, IDB_SUITE_EDGE_4},
};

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
        SkinButton(m_okButton, kOkFaces, strings.GetString(L"IDS_OK_EN"));
        SetUpCloseButton();
        UpdateData(FALSE);
        LoadStripPictures(kStrips, std::size(kStrips));
    });
    return TRUE;
}

}  // namespace suite
