// The main window's skins, fonts, control positions, painting and colours.
#include "app/VantorelApp.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowLook.h"
#include "controls/KelFont.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "resources/DialogButtonIds.h"
#include "resources/SharedPictureIds.h"
#include <algorithm>
#include <iterator>

namespace {

constexpr COLORREF kHeaderFace = RGB(0xEE, 0xF3, 0xFB); // the header band behind the title

void MakeFont(CFont& font, int height, int width, int weight, LPCWSTR face = L"Calibri (Body)",
              bool underline = false)
{
    LOGFONTW description = {};
    description.lfHeight = height;
    description.lfWidth = width;
    description.lfWeight = weight;
    description.lfUnderline = underline;
    wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    font.CreateFontIndirect(&description);
}

// Each navigation button's own faces: normal (also disabled) and pressed
// (also hover and focus); one mask for all. Once the window shows keyboard
// cues, the focus also has a dotted frame of its own.
struct NavigationFaces {
    CxSkinButton CVantorelDlg::*button;
    UINT normal, pressed;
};
constexpr short kNavigationFocusMargin = 4;
constexpr NavigationFaces kNavigationFaces[] = {
    {&CVantorelDlg::m_btnScheduler, IDB_NAV_SCHEDULER, IDB_NAV_SCHEDULER_PRESSED},
    {&CVantorelDlg::m_btnFreshline, IDB_NAV_FRESHLINE, IDB_NAV_FRESHLINE_PRESSED},
    {&CVantorelDlg::m_btnExport, IDB_NAV_EXPORT, IDB_NAV_EXPORT_PRESSED},
    {&CVantorelDlg::m_btnDuplicate, IDB_NAV_DUPLICATE, IDB_NAV_DUPLICATE_PRESSED},
    {&CVantorelDlg::m_btnSettings, IDB_NAV_SETTINGS, IDB_NAV_SETTINGS_PRESSED},
    {&CVantorelDlg::m_btnHome, IDB_NAV_HOME, IDB_NAV_HOME_PRESSED},
    {&CVantorelDlg::m_btnReports, IDB_NAV_REPORTS, IDB_NAV_REPORTS_PRESSED},
    {&CVantorelDlg::m_btnProductInfo, IDB_NAV_PRODUCT_INFO, IDB_NAV_PRODUCT_INFO_PRESSED},
};

// The module buttons' faces (hidden buttons; the settings dialog opens the modules).
struct ModuleButtonFaces {
    CxSkinButton CVantorelDlg::*button;
    UINT normal, pressed;
    COLORREF caption;
};
constexpr ModuleButtonFaces kModuleButtonFaces[] = {
    {&CVantorelDlg::m_btnRegistry, IDB_MODULE_REGISTRY, IDB_MODULE_REGISTRY_PRESSED, RGB(204, 0, 0)},
    {&CVantorelDlg::m_btnInternet, IDB_MODULE_INTERNET, IDB_MODULE_INTERNET_PRESSED, RGB(255, 255, 255)},
    {&CVantorelDlg::m_btnRam, IDB_MODULE_RAM, IDB_MODULE_RAM_PRESSED, RGB(255, 255, 255)},
    {&CVantorelDlg::m_btnPrivacy, IDB_MODULE_PRIVACY, IDB_MODULE_PRIVACY_PRESSED, RGB(255, 255, 255)},
};

} // namespace

void CVantorelDlg::SetUpSkinsAndFonts()
{
    MakeFont(m_fontModuleButton, 12, 0, 700, L"Verdana");
    MakeFont(m_fontModuleName, 18, 7, 800);
    MakeFont(m_fontModuleResult, 15, 6, 500);
    MakeFont(m_fontScanResult, 21, 10, 900);
    MakeFont(m_fontIssueCount, 18, 7, 900);
    MakeFont(m_fontDetailLink, 18, 7, 900, L"Calibri (Body)", true);
    MakeFont(m_fontDescription, 16, 6, 500);
    MakeFont(m_fontRowHeading, 14, 6, 900);
    MakeFont(m_fontHelpLabel, 15, 6, 900);
    MakeFont(m_fontNavButton, 18, 8, 700);

    // Every label on white, those of the pages made later too.
    for (CColorStatic* label : {&m_runLabel, &m_note, &m_description, &m_description2, &m_helpLabel,
                                &m_rowHeadings[0], &m_rowHeadings[1], &m_rowHeadings[2]})
        label->SetBkColor(kWhite);
    for (CColorStatic* label : m_homePage.Labels())
        label->SetBkColor(kWhite);
    for (CColorStatic* label : m_boostPage.Labels())
        label->SetBkColor(kWhite);
    for (CColorStatic* label : m_reportsPage.Labels())
        label->SetBkColor(kWhite);
    // The title in the painter's title font, black on the header band.
    m_title.SetFont(&m_pDlgBitmaps->m_fontTitle);
    m_title.SetTextColor(RGB(0, 0, 0));
    m_title.SetBkColor(kHeaderFace);
    m_title.SetWindowText(L"Kel Veltrix");
    m_btnMinimize.SetSkin(IDB_WINDOW_MINIMISE, IDB_WINDOW_MINIMISE_DOWN, IDB_WINDOW_MINIMISE_DOWN, 0,
                          IDB_WINDOW_MINIMISE_DOWN, 0, 0, 0, 0);
    m_btnClose.SetSkin(IDB_WINDOW_CLOSE, IDB_WINDOW_CLOSE_OVER, IDB_WINDOW_CLOSE_OVER, 0, IDB_WINDOW_CLOSE_OVER, 0,
                       0, 0, 0);
    m_btnHelp.SetSkin(IDB_WINDOW_HELP_DOWN, IDB_WINDOW_HELP, IDB_WINDOW_HELP, 0, 0, IDB_WINDOW_HELP_MASK, 0, 0, 0);
    m_btnHelp.m_bOffsetWhenPressed = FALSE;
    for (CxSkinButton* button : {&m_btnMinimize, &m_btnClose, &m_btnHelp}) {
        button->m_bDrawText = FALSE;
        button->SizeToFace();
    }

    // Scan, Clean and Stop are pictures with their word; their captions are not drawn.
    OneFaceSkin(m_btnScan, IDB_RUN_SCAN, IDB_RUN_MASK);
    m_btnClean.SetSkin(IDB_RUN_CLEAN, IDB_RUN_CLEAN, 0, 0, 0, IDB_RUN_MASK, 0, 0, 0);
    m_btnClean2.SetSkin(IDB_RUN_CLEAN, IDB_RUN_CLEAN, 0, 0, 0, IDB_RUN_MASK, 0, 0, 0);
    m_btnStop.SetSkin(IDB_RUN_STOP, 0, 0, 0, 0, IDB_RUN_MASK, 0, 0, 0);
    m_btnStop2.SetSkin(IDB_RUN_STOP, 0, 0, 0, 0, IDB_RUN_MASK, 0, 0, 0);
    for (CxSkinButton* button : {&m_btnScan, &m_btnClean, &m_btnStop})
        button->m_bDrawText = FALSE;
    m_btnClean2.m_bDrawText = FALSE;
    m_btnStop2.m_bDrawText = FALSE;

    for (const ModuleButtonFaces& faces : kModuleButtonFaces) {
        CxSkinButton& button = this->*faces.button;
        button.SetSkin(faces.normal, faces.pressed, faces.pressed, faces.pressed, faces.pressed, IDB_MODULE_MASK, 0,
                       0, 0);
        button.SetFont(&m_fontModuleButton);
        button.SetTextColorA(faces.caption, faces.caption, faces.caption);
        button.SetCaptionBelow(TRUE);
    }
    m_btnRegistry.SetTextFormat(DT_RIGHT | DT_VCENTER | DT_WORDBREAK);
    m_btnPrivacy.SetTextFormat(DT_LEFT | DT_TOP);
    m_btnBoost.SetSkin(IDB_BOOST_BUTTON, IDB_BOOST_BUTTON_PRESSED, IDB_BOOST_BUTTON_PRESSED,
                       IDB_BOOST_BUTTON_PRESSED, IDB_BOOST_BUTTON_PRESSED, IDB_BOOST_BUTTON_MASK, 0, 0, 0);
    m_btnBoost.SetWindowText(L"Click To Scan And Speed UP Your PC!");
    m_btnBoost.SetFont(&m_fontNavButton);
    m_btnBoost.SetTextColorA(kCaptionGrey, kCaptionGrey, kCaptionGrey);
    m_btnBoost.SetTextFormat(DT_BOTTOM);
    m_btnBoost.SetRaiseText(TRUE);
    for (CColorStatic& heading : m_rowHeadings) {
        heading.SetFont(&m_fontRowHeading);
        heading.SetTextColor(kModuleGrey);
    }
    m_description.SetFont(&m_fontDescription);
    m_helpLabel.SetFont(&m_fontHelpLabel);

    for (const NavigationFaces& faces : kNavigationFaces) {
        CxSkinButton& button = this->*faces.button;
        button.SetSkin(faces.normal, faces.pressed, faces.pressed, faces.normal, faces.pressed, IDB_NAV_MASK, 0, 0,
                       kNavigationFocusMargin);
        button.SetFont(&m_fontNavButton);
        button.SetTextColorA(kCaptionGrey, kCaptionGrey, kCaptionGrey);
    }
    for (BYTE& mark : m_bRunMarks)
        mark = 0;
    m_homePage.Dress(&m_fontDetailLink);
    m_note.SetFont(theApp.m_pSize15Font);
    m_note.SetTextColor(kNearBlack);
}

void CVantorelDlg::AdjustControls()
{
    const auto [W, H, Wn, q, dpi120] = MeasureMainLayout(*this);
    auto w = [&](int id) { return ControlSize(*this, id).cx; };
    auto h = [&](int id) { return ControlSize(*this, id).cy; };

    CControlMoves batch(*this);
    batch.Move(IDC_BTN_CLOSE, W - w(IDC_BTN_CLOSE) - 15, 5);
    batch.Move(IDC_BTN_MINIMIZE, W - w(IDC_BTN_CLOSE) - w(IDC_BTN_MINIMIZE) - 18, 5);
    batch.Move(IDC_BTN_HELP, W - w(IDC_BTN_CLOSE) - w(IDC_BTN_MINIMIZE) - 40, 5);
    batch.Move(IDC_TITLE, 30, 7);
    for (size_t k = 0; k < std::size(kNavigationIds); ++k)
        batch.Move(kNavigationIds[k], 2, 71 + 53 * int(k));
    for (int id : {IDC_BTN_SCAN, IDC_BTN_STOP, IDC_BTN_STOP2, IDC_BTN_CLEAN, IDC_BTN_CLEAN2})
        batch.Move(id, 365, 450, ControlSize(*this, IDC_BTN_SCAN));
    PlaceRunAnimations(batch);
    batch.Move(IDC_RUN_LABEL, 20 + (w(IDC_BTN_SCAN) - w(IDC_RUN_LABEL)) / 2, 150);
    // The hint wraps inside the navigation column, left of its divider.
    // It ends above the window's bottom frame at every DPI.
    batch.Move(IDC_NOTE, 10, H - 80, CSize(Wn - 16, std::min<int>(4 * h(IDC_NOTE), 80 - CLoomwatchDlgBitmaps::kFrameWidth)));
    m_homePage.Place(*this, batch);
}

// The run's animations stand beside Stop, never over it: Stop shows and
// takes clicks while any run goes.
void CVantorelDlg::PlaceRunAnimations(CControlMoves& batch)
{
    for (int id : {IDC_SCAN_ANIMATION, IDC_CLEAN_ANIMATION})
        batch.Move(id, 365 - ControlSize(*this, IDC_BTN_SCAN).cx - 10, 450, ControlSize(*this, IDC_BTN_SCAN));
}

void CVantorelDlg::OnPaint()
{
    Guarded({L"CVantorelDlg::OnPaint"}, [&] {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        const int q = (client.Height() - 272) / 4;
        const int Wn = ControlSize(*this, IDC_BTN_DUPLICATE).cx;
        m_pDlgBitmaps->DoGradientFill(&dc, 1);
        m_pDlgBitmaps->OnSize();
        CPen pen(PS_SOLID, 1, RGB(143, 143, 143));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 70);
        dc.LineTo(client.Width(), 70);
        dc.MoveTo(Wn + 2, 70);
        // Inside the frame: the line never crosses the bottom edge's blue.
        dc.LineTo(Wn + 2, std::min<int>(q + 532, client.Height() - CLoomwatchDlgBitmaps::kFrameWidth));
        dc.SelectObject(old);
        if (!m_bPainted) {
            m_bPainted = 1;
            SetTimer(kAfterFirstPaintTimer, USER_TIMER_MINIMUM, nullptr);
        }
    });
}

BOOL CVantorelDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

HBRUSH CVantorelDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The controls' own colours first (a colour static answers for itself).
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (ctlColor == CTLCOLOR_DLG)
        return m_whiteBrush;
    // The title lies on the caption band and keeps its own colours.
    if (wnd && wnd->GetDlgCtrlID() == IDC_TITLE)
        return brush;
    if (ctlColor == CTLCOLOR_STATIC) {
        // The others on white, the brush made anew for each use.
        m_controlBrush.DeleteObject();
        m_controlBrush.CreateSolidBrush(kWhite);
        dc->SetBkMode(TRANSPARENT);
        return m_controlBrush;
    }
    return brush;
}
