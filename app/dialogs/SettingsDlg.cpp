/*
 * Shows six on/off settings and four buttons that open the matching module windows. Opening the
 * dialog copies each setting from m_record into m_on, and ShowSwitch draws from that copy. A click
 * goes through Toggle, which flips the copy, redraws it and writes it to the record at once, so
 * there is no separate save step. The switches, their labels and kSettingsSwitches share one
 * index, with the modules at 0-3.
 */
#include "app/dialogs/SettingsDlg.h"
#include "controls/UIFontSet.h"
#include "classlib/DataExchange.h"
#include "foundation/logs/Guard.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "resources/AppDialogIds.h"
#include "resources/OptimizerIds.h"
#include "resources/PictureOptionIds.h"
#include "foundation/HelpFile.h"
#include "tools/OptimizerWindowParts.h"
#include "tools/RamOptimizer.h"

namespace {

// In the order of kSettingsSwitches.
constexpr int kSwitchIds[] = {IDC_SET_RC, IDC_SET_PC, IDC_SET_IO, IDC_SET_RO, IDC_SET_SPLASH, IDC_SET_AUTO_UPDATE};
// Same order as kSwitchIds, so that one index binds a switch and its label.
constexpr int kLabelIds[] = {IDC_SET_RC_LABEL, IDC_SET_PC_LABEL, IDC_SET_IO_LABEL, IDC_SET_RO_LABEL,
                             IDC_SET_SPLASH_LABEL, IDC_SET_AUTO_UPDATE_LABEL};
// The order here doesn't decide what a button opens; the message map ties each id to its handler.
constexpr int kModuleButtonIds[] = {IDC_SET_OPEN_RC, IDC_SET_OPEN_PC, IDC_SET_OPEN_IO, IDC_SET_OPEN_RO};
constexpr COLORREF kLabelColor = 0x080809;
constexpr DWORD kHelpContext = 4005;

} // namespace

BEGIN_MESSAGE_MAP(CSettings, COptimizerDialog)
    ON_BN_CLICKED(IDC_SET_RC, &CSettings::OnBnClickedChkRc)
    ON_BN_CLICKED(IDC_SET_PC, &CSettings::OnBnClickedChkPc)
    ON_BN_CLICKED(IDC_SET_IO, &CSettings::OnBnClickedChkIo)
    ON_BN_CLICKED(IDC_SET_RO, &CSettings::OnBnClickedChkRo)
    ON_BN_CLICKED(IDC_SET_SPLASH, &CSettings::OnBnClickedChkSplash)
    ON_BN_CLICKED(IDC_SET_AUTO_UPDATE, &CSettings::OnBnClickedChkAutoFreshline)
    ON_BN_CLICKED(IDC_SET_OPEN_RC, &CSettings::OnOpenRegistryCleaner)
    ON_BN_CLICKED(IDC_SET_OPEN_PC, &CSettings::OnOpenPrivacyCleaner)
    ON_BN_CLICKED(IDC_SET_OPEN_IO, &CSettings::OnOpenInternetOptimizer)
    ON_BN_CLICKED(IDC_SET_OPEN_RO, &CSettings::OnOpenRamOptimizer)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSettings::CSettings(CWnd* parent, LPCWSTR productKey, LPCWSTR runKey)
    : COptimizerDialog(IDD_SETTINGS, parent, L"CSettings"), m_record(productKey, runKey)
{
    Guarded({L"CSettings::CSettings"}, [&] {
        // Created once with the dialog and shown again on each click, unlike the privacy and RAM
        // windows, which are built anew every time.
        m_pInternetOptimizer = std::make_unique<CInternetOptimizer>();
    });
}

CSettings::~CSettings() = default;

void CSettings::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Six switches but four open buttons: the splash and update settings have no window of their
    // own to open.
    for (int i = 0; i < 6; ++i) {
        DDX_Control(dx, kSwitchIds[i], m_switches[i]);
        DDX_Control(dx, kLabelIds[i], m_labels[i]);
    }
    for (int i = 0; i < 4; ++i)
        DDX_Control(dx, kModuleButtonIds[i], m_moduleButtons[i]);
    DDX_Control(dx, IDC_SET_DESCRIPTION, m_description);
    DDX_Control(dx, IDC_DIALOG_TITLE, m_title);
    DDX_Control(dx, IDC_SET_BOOST_GROUP, m_boostGroup);
    DDX_Control(dx, IDC_SET_APP_GROUP, m_appGroup);
    DDX_Control(dx, IDC_WINDOW_HELP, m_help);
    DDX_Control(dx, IDC_WINDOW_CLOSE, m_close);
}

BOOL CSettings::OnInitDialog()
{
    return Guarded({L"CSettings::OnInitDialog"}, TRUE, [&] {
        // Must run first, since the members skinned and filled below need their controls bound.
        COptimizerDialog::OnInitDialog();
        SetWindowText(L"Settings - Kel Veltrix");
        InsertToolTips();
        SkinHelpButton(m_help);
        for (CxSkinButton& button : m_moduleButtons) {
            button.SetSkin(IDB_SETTINGS_MODULE_BUTTON, IDB_SETTINGS_MODULE_BUTTON_DOWN,
                           IDB_SETTINGS_MODULE_BUTTON_DOWN, IDB_SETTINGS_MODULE_BUTTON_DOWN,
                           IDB_SETTINGS_MODULE_BUTTON_DOWN, IDB_SETTINGS_MODULE_BUTTON_MASK, 0);
            button.m_bDrawText = FALSE;
        }
        SkinCloseButton(m_close);
        const CUIFontSet& fonts = SharedUIFonts();
        m_title.SetFont(fonts.m_pSize12BoldFont);
        m_title.SetTextColor(RGB(255, 255, 255));
        m_description.SetFont(fonts.m_pSize17Font);
        m_description.SetTextColor(kLabelColor);
        for (CColorStatic& label : m_labels) {
            label.SetFont(fonts.m_pSize15Font);
            label.SetTextColor(kLabelColor);
        }
        for (int i = 0; i < 6; ++i) {
            m_switches[i].m_bShowFocus = true;
            // The state has to be loaded before ShowSwitch, which picks its picture from m_on and
            // doesn't read the record.
            m_on[i] = m_record.IsOn(kSettingsSwitches[i]);
            ShowSwitch(i);
        }
        return TRUE;
    });
}

void CSettings::InsertToolTips()
{
    Guarded({L"CSettings::InsertToolTips"}, [&] {
        // Held in a member because the tip control must live as long as the dialog it serves. If
        // Create fails, the method stops and the dialog goes on without tips.
        m_pToolTip = std::make_unique<CToolTipCtrlEx>();
        if (!m_pToolTip->Create(this, 0))
            return;
        Guarded({L"CSettings::AttachToolTip"}, [&] {
            wchar_t text[260] = {};
            ::LoadStringW(AfxGetResourceHandle(), IDS_SETTINGS_TIP_HELP, text, 260);
            m_pToolTip->AddTool(&m_help, text);
        });
        m_pToolTip->Activate(TRUE);
    });
}

// Draws one setting from m_on. Indexes 0-3 are modules and use the switch pictures, 4 and 5 use
// check marks: index 4 turned on shows IDB_PICTURE_CHECK_SET. The same picture is passed for each
// button state, so pressing or focus doesn't change the look.
void CSettings::ShowSwitch(int index)
{
    const bool module = index < 4;
    const UINT picture = module ? (m_on[index] ? IDB_SETTINGS_SWITCH_ON : IDB_SETTINGS_SWITCH_OFF)
                                : (m_on[index] ? IDB_PICTURE_CHECK_SET : IDB_PICTURE_CHECK_CLEAR);
    m_switches[index].LoadBitmaps(AfxGetResourceHandle(), picture, picture, picture, picture);
    m_switches[index].SizeToContent();
    m_switches[index].Invalidate();
}

// The index must be 0-5, as it selects the cached state, the button and the entry of
// kSettingsSwitches.
void CSettings::Toggle(int index)
{
    Guarded({L"CSettings::Toggle"}, [&] {
        m_on[index] = !m_on[index];
        ShowSwitch(index);
        m_record.Write(kSettingsSwitches[index], m_on[index]);
    });
}

// Leaves the opening to the parent window. The message is posted, so this handler returns before
// the parent acts on it; without a parent the click does nothing.
void CSettings::OnOpenRegistryCleaner()
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_VELTRIX_SHOW_REGISTRY_CLEANER, 0, 0);
}

void CSettings::OnOpenPrivacyCleaner()
{
    Guarded({L"CSettings::OnOpenPrivacyCleaner"}, [&] {
        // The window lives for this one modal run and is destroyed when the handler ends.
        auto privacy = std::make_unique<CPrivacyCleanerDlg>();
        privacy->DoModal();
    });
}

void CSettings::OnOpenInternetOptimizer()
{
    Guarded({L"CSettings::OnOpenInternetOptimizer"}, [&] {
        // The pointer is filled in the constructor; the test covers the case where creation there
        // did not succeed.
        if (m_pInternetOptimizer)
            m_pInternetOptimizer->DoModal();
    });
}

void CSettings::OnOpenRamOptimizer()
{
    Guarded({L"CSettings::OnOpenRamOptimizer"}, [&] {
        auto ram = std::make_unique<CRamOptimizer>();
        // The mode has to be set before DoModal, which doesn't return until the window is closed.
        ram->SetSettingsMode(true);
        ram->DoModal();
    });
}

void CSettings::OnBnClickedBtnHelp()
{
    Guarded({L"CSettings::OnBnClickedBtnHelp"}, [&] { OpenHelpTopic(m_hWnd, kHelpContext); });
}

HBRUSH CSettings::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CSettings::OnCtlColor"}, HBRUSH(nullptr), [&] {
        // The base handler runs first and supplies the brush for controls outside the list, for
        // which SeeThroughBrush gives null.
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        HBRUSH seeThrough = SeeThroughBrush(
            dc, wnd, {IDC_SET_RC, IDC_SET_PC, IDC_SET_IO, IDC_SET_RO, IDC_SET_SPLASH, IDC_SET_AUTO_UPDATE,
                      IDC_SET_BOOST_GROUP, IDC_SET_APP_GROUP, IDC_SET_DESCRIPTION, IDC_SET_RC_LABEL, IDC_SET_PC_LABEL,
                      IDC_SET_IO_LABEL, IDC_SET_RO_LABEL, IDC_SET_SPLASH_LABEL, IDC_SET_AUTO_UPDATE_LABEL,
                      IDC_DIALOG_TITLE});
        return seeThrough ? seeThrough : brush;
    });
}

// Background first, then positions: the gradient is filled, the skin adjusts to the current size,
// and the title and the two window buttons are moved to the top edge.
void CSettings::OnPaint()
{
    Guarded({L"CSettings::OnPaint"}, [&] {
        CPaintDC dc(this);
        if (m_pDlgBitmaps) {
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
            m_pDlgBitmaps->OnSize();
        }
        CRect client;
        GetClientRect(&client);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(3);
        batch.Move(&m_title, nullptr, client.left + 20, client.top + 7, 0, 0, keep);
        batch.Move(&m_close, nullptr, client.right - WindowSize(m_close).cx - 7, client.top + 5, 0, 0, keep);
        // The 12 is the close button's margin of 7 plus a gap of 5. With a right edge of 400 and
        // both buttons 20 wide, close starts at 373 and help at 348, ending at 368.
        batch.Move(&m_help, nullptr, client.right - WindowSize(m_close).cx - WindowSize(m_help).cx - 12,
                   client.top + 5, 0, 0, keep);
        batch.End();
    });
}
