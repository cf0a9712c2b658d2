/*
 * Shows the installed version and last update from the product key given to the constructor.
 * OnInitDialog does nearly all the work: it binds the controls, fills the texts, applies the fonts
 * and colours and places the close button once. Later messages only paint the gradient and choose
 * brushes. Unlike the about box, the dialog makes no fonts of its own but borrows those of
 * SharedUIFonts, which must outlive the window.
 */
#include "app/dialogs/ProductInfoDlg.h"
#include "controls/UIFontSet.h"
#include "classlib/DataExchange.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include "resources/AppDialogIds.h"
#include "resources/OptimizerIds.h"
#include "tools/OptimizerWindowParts.h"

namespace {
constexpr COLORREF kTextColor = RGB(9, 8, 8);
constexpr LPCWSTR kLastUpdateValue = L"LastFreshline";
} // namespace

BEGIN_MESSAGE_MAP(CProductInfoDlg, CSkinnedDialog)
    ON_BN_CLICKED(IDC_INFO_CLOSE, &CProductInfoDlg::OnCloseButton)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CProductInfoDlg::CProductInfoDlg(CWnd* parent, LPCWSTR productKey)
    : CSkinnedDialog(IDD_PRODUCT_INFO, parent), m_productKey(productKey)
{
}

CProductInfoDlg::~CProductInfoDlg() = default;

void CProductInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_INFO_VERSION_LABEL, m_versionLabel);
    DDX_Control(dx, IDC_INFO_UPDATE_LABEL, m_updateLabel);
    DDX_Control(dx, IDC_INFO_TITLE, m_title);
    DDX_Control(dx, IDC_INFO_CLOSE, m_close);
    DDX_Control(dx, IDC_INFO_VERSION, m_version);
    DDX_Control(dx, IDC_INFO_UPDATE, m_update);
}

BOOL CProductInfoDlg::OnInitDialog()
{
    return Guarded({L"CProductInfoDlg::OnInitDialog"}, FALSE, [&] {
        // Binds the control members through DoDataExchange, so nothing below may move above it.
        CDialog::OnInitDialog();
        SetWindowText(L"Kel Veltrix - Product Information");
        m_close.SetSkin(IDB_WINDOW_CLOSE, IDB_WINDOW_CLOSE_OVER, IDB_WINDOW_CLOSE_OVER, 0, 0, 0, 0, 0, 0);
        m_close.m_bDrawText = FALSE;
        CRegistry registry;
        registry.Set64BitView(TRUE);
        // Captions and values are filled in together or not at all: without the product key the
        // four texts stay as they are.
        if (registry.KeyExists(m_productKey)) {
            CString text;
            m_pDlgBitmaps->LoadStringFromTable(nullptr, 0, IDS_INFO_VERSION_LABEL, text);
            m_versionLabel.SetWindowText(text);
            m_pDlgBitmaps->LoadStringFromTable(nullptr, 0, IDS_INFO_UPDATE_LABEL, text);
            m_updateLabel.SetWindowText(text);
            CString version, update;
            // The results of the two reads are not checked. Both texts start empty, and the ": "
            // prefix is shown whether or not a value was found.
            registry.Get(m_productKey, CSTR_VALUE_PRODUCT_VERSION, version);
            registry.Get(m_productKey, kLastUpdateValue, update);
            m_version.SetWindowText(L": " + version);
            m_update.SetWindowText(L": " + update);
        }
        // The reference is to a shared set, so the fonts in it must not be deleted here.
        const CUIFontSet& fonts = SharedUIFonts();
        for (CColorStatic* text : {&m_versionLabel, &m_updateLabel, &m_version, &m_update}) {
            text->SetFont(fonts.m_pSize15Font);
            text->SetTextColor(kTextColor);
        }
        m_title.SetFont(fonts.m_pSize12BoldFont);
        m_title.SetTextColor(RGB(255, 255, 255));
        m_pDlgBitmaps->OnSize();
        CRect client;
        GetClientRect(&client);
        // Keeps the button 8 from the right edge and 7 from the top. In a client area 400 wide, a
        // button 20 wide lands at 372.
        m_close.SetWindowPos(nullptr, client.right - WindowSize(m_close).cx - 8, client.top + 7, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // FALSE tells Windows not to give the focus to the default control; the guard answers the
        // same after a failure.
        return FALSE;
    });
}

HBRUSH CProductInfoDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CProductInfoDlg::OnCtlColor"}, HBRUSH(nullptr), [&] {
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        // The five texts let the gradient show through. The close button is not listed and keeps
        // the brush chosen by the base class.
        HBRUSH seeThrough = SeeThroughBrush(dc, wnd, {IDC_INFO_TITLE, IDC_INFO_VERSION_LABEL, IDC_INFO_UPDATE_LABEL,
                                                      IDC_INFO_VERSION, IDC_INFO_UPDATE});
        return seeThrough ? seeThrough : brush;
    });
}

// The gradient is drawn only here, as this dialog has no paint handler. TRUE keeps Windows from
// erasing over it.
BOOL CProductInfoDlg::OnEraseBkgnd(CDC* dc)
{
    Guarded({L"CProductInfoDlg::OnEraseBkgnd"}, [&] {
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFill(dc, 1);
    });
    return TRUE;
}
