/*
 * Runs a dialog that paints its whole client area white and lets chosen controls show that white
 * through. The base OnInitDialog triggers DoDataExchange, which binds the button and labels; skin,
 * fonts and colours are set only after that. At run time the painting handlers share FillWhite,
 * while OnCtlColor picks the controls that get no background of their own.
 */
#include "app/mainwin/HomePageUI.h"
#include "app/mainwin/HomePageUIIds.h"
#include "classlib/DataExchange.h"
#include "foundation/logs/Guard.h"
#include "resources/DialogButtonIds.h"
#include <algorithm>

namespace {

constexpr COLORREF kTextColor = RGB(9, 8, 8);

// The controls drawn on the dialog's white without a background of their own.
bool DrawnTransparent(int id)
{
    static const int ids[] = {IDC_HOMEUI_NAME_RC,      IDC_HOMEUI_NAME_PC,   IDC_HOMEUI_NAME_IO,
                              IDC_HOMEUI_OK,           IDC_HOMEUI_HEAD_ACTIVITY, IDC_HOMEUI_HEAD_LAST,
                              IDC_HOMEUI_DATE_RC,      IDC_HOMEUI_DATE_PC,   IDC_HOMEUI_DATE_IO,
                              IDC_HOMEUI_RESULT_RC,    IDC_HOMEUI_RESULT_PC, IDC_HOMEUI_RESULT_IO};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

void FillWhite(CWnd& window, CDC& dc)
{
    CRect client;
    window.GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
}

} // namespace

BEGIN_MESSAGE_MAP(CHOMEPAGEUI, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_HOMEUI_OK, &CHOMEPAGEUI::OnBnClickedOk)
END_MESSAGE_MAP()

CHOMEPAGEUI::CHOMEPAGEUI(CWnd* parent) : CDialog(IDD_HOMEPAGEUI, parent) {}

void CHOMEPAGEUI::DoDataExchange(CDataExchange* dx)
{
    // Labels pair with kLabelIds by index, so m_labels[0] is the activity heading; m_labels takes
    // its size from that array and cannot fall out of step.
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_HOMEUI_OK, m_btnOk);
    for (size_t i = 0; i < std::size(kLabelIds); ++i)
        DDX_Control(dx, kLabelIds[i], m_labels[i]);
}

BOOL CHOMEPAGEUI::OnInitDialog()
{
    CDialog::OnInitDialog();
    return Guarded({L"CHOMEPAGEUI::OnInitDialog"}, FALSE, [&] {
        m_btnOk.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                        IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                        IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
        // SetFont does not hand the font over to the control, so the members keep both fonts alive
        // while the controls draw with them.
        m_buttonFont.reset(CKelFont::CreateSize13Font());
        m_labelFont.reset(CKelFont::CreateSize15Font());
        m_btnOk.SetFont(m_buttonFont.get());
        m_btnOk.SetTextColorA(kTextColor, kTextColor, kTextColor);
        for (CColorStatic& label : m_labels) {
            label.SetFont(m_labelFont.get());
            label.SetTextColor(kTextColor);
        }
        return TRUE;
    });
}

void CHOMEPAGEUI::OnPaint()
{
    CPaintDC dc(this);
    FillWhite(*this, dc);
}

BOOL CHOMEPAGEUI::OnEraseBkgnd(CDC* dc)
{
    FillWhite(*this, *dc);
    // TRUE tells Windows the background is done, so no class brush is painted over the white.
    return TRUE;
}

HBRUSH CHOMEPAGEUI::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The base call comes first so that text colours set in dc by the controls survive; below,
    // just the background mode and brush are replaced. The hollow brush fills nothing, and as a
    // stock object it needs no deletion.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd && DrawnTransparent(wnd->GetDlgCtrlID())) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return brush;
}

void CHOMEPAGEUI::OnBnClickedOk() { EndDialog(IDOK); }
