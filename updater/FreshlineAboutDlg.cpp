/*
 * Fills, paints and lays out the about box. DoDataExchange ties the controls to members,
 * OnInitDialog gives them texts, fonts and colours, and each paint draws the gradient and then
 * places the controls from their current heights. The four static texts get a hollow brush, so the
 * gradient shows behind them. Language and text fonts come from the application object, which must
 * have made its fonts before the box opens.
 */
#include "updater/FreshlineAboutDlg.h"
#include "classlib/DataExchange.h"
#include "resources/FreshlineIds.h"
#include "updater/FreshlineApp.h"
#include "updater/FreshlineLog.h"

namespace {
constexpr COLORREF kTextColor = RGB(9, 8, 8);
}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CSkinnedDialog)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CSkinnedDialog(IDD_FRESHLINE_ABOUT, parent)
{
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDC_FRESHLINE_ABOUT_TITLE, m_title);
    DDX_Control(dx, IDC_FRESHLINE_ABOUT_VERSION, m_version);
    DDX_Control(dx, IDC_FRESHLINE_ABOUT_MAKER, m_maker);
    DDX_Control(dx, IDC_FRESHLINE_ABOUT_NOTICE, m_notice);
}

BOOL CAboutDlg::OnInitDialog()
{
    return freshline::Guarded(L"CAboutDlg::OnInitDialog", TRUE, [&] {
        CDialog::OnInitDialog();
        CFreshlineApp& app = FreshlineApp();
        const auto text = [&](int id) {
            CString loaded;
            m_pDlgBitmaps->LoadStringFromTable(nullptr, app.m_nLanguageIndex, id, loaded);
            return loaded;
        };
        m_title.SetWindowText(text(IDS_FRESHLINE_ABOUT_TITLE));
        // The control does not own the font it is given: this one belongs to the application
        // object, which outlives the box.
        m_title.SetFont(&app.m_fontTitle);
        // The title stands in the blue band, as every dialog's title does.
        m_title.SetTextColor(RGB(255, 255, 255));
        SetWindowText(L"Freshline - Kel Veltrix");
        const std::pair<CColorStatic*, int> bodies[] = {
            {&m_version, IDS_FRESHLINE_ABOUT_VERSION}, {&m_maker, IDS_FRESHLINE_ABOUT_MAKER},
            {&m_notice, IDS_FRESHLINE_ABOUT_NOTICE}};
        for (const auto& [control, id] : bodies) {
            control->SetWindowText(text(id));
            control->SetFont(app.m_pUIFonts[CFreshlineApp::Size16].get());
            control->SetTextColor(kTextColor);
        }
        m_ok.SetSkin(IDB_FRESHLINE_BUTTON, IDB_FRESHLINE_BUTTON_DOWN, IDB_FRESHLINE_BUTTON_DOWN,
                     IDB_FRESHLINE_BUTTON_DISABLED, 0, IDB_FRESHLINE_BUTTON_MASK, 0, 0, 0);
        m_ok.SetFont(&m_pDlgBitmaps->m_fontHeading);
        m_ok.SetWindowText(text(IDS_FRESHLINE_OK));
        CenterWindow();
        return TRUE;
    });
}

// The base class answers first, so controls other than the four texts keep its brush. A null wnd
// counts as ID 0 and falls to the default branch.
HBRUSH CAboutDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    switch (wnd ? wnd->GetDlgCtrlID() : 0) {
    case IDC_FRESHLINE_ABOUT_TITLE:
    case IDC_FRESHLINE_ABOUT_VERSION:
    case IDC_FRESHLINE_ABOUT_MAKER:
    case IDC_FRESHLINE_ABOUT_NOTICE:
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    default:
        return brush;
    }
}

// TRUE reports the background as erased, so no erase request is left over for OnPaint.
BOOL CAboutDlg::OnEraseBkgnd(CDC* dc)
{
    freshline::Guarded(L"CAboutDlg::OnEraseBkgnd", [&] { m_pDlgBitmaps->DoGradientFill(dc, 1); });
    return TRUE;
}

void CAboutDlg::OnPaint()
{
    freshline::Guarded(L"CAboutDlg::OnPaint", [&] {
        CPaintDC dc(this);
        m_pDlgBitmaps->DoGradientFill(&dc, 1);
        m_pDlgBitmaps->OnSize();
        AdjustControls();
    });
}

// Stacks the texts downwards: each top is the previous top plus that control's height and a gap.
// With a title 20 high, the version goes to y = 10 + 20 + 10 = 40.
void CAboutDlg::AdjustControls()
{
    CRect client;
    GetClientRect(&client);
    const auto height = [](CWnd& control) {
        CRect r;
        control.GetWindowRect(&r);
        return r.Height();
    };
    const int x = client.left + 15;
    int y = client.top + 10;
    const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    CDeferWindowPos batch(5);
    batch.Move(&m_title, nullptr, x, y, 0, 0, keep);
    y += height(m_title) + 10;
    batch.Move(&m_version, nullptr, x + 5, y, 0, 0, keep);
    y += height(m_version) + 5;
    batch.Move(&m_maker, nullptr, x + 5, y, 0, 0, keep);
    y += height(m_maker) + 10;
    // The notice alone is also resized, so SWP_NOSIZE is left out: in a client area 400 wide it
    // gets 400 - 15 - 15 = 370 from x = 20, which leaves 10 on the right.
    batch.Move(&m_notice, nullptr, x + 5, y, client.right - x - 15, height(m_notice), SWP_NOZORDER | SWP_NOACTIVATE);
    CRect ok;
    m_ok.GetWindowRect(&ok);
    batch.Move(&m_ok, nullptr, client.right - ok.Width() - 10, client.bottom - 40, 0, 0, keep);
    batch.End();
}
