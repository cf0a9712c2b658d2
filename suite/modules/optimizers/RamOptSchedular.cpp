/*
 * Lets the user choose the scheduled job's amount in a skinned modal dialog and stores it through
 * CRamScheduleValues. OnInitDialog dresses the controls, fills the list, seeds the stored values
 * and selects the stored entry. From then on the combo box's index is the entry number that the
 * pick and Save handlers hand to Choose. A write that fails at start or on a pick is reported
 * through a posted message, while Save reports it directly and stays open. RunRamScheduleDialog
 * passes the saved flag back to the caller.
 */
#include "suite/modules/optimizers/RamOptSchedular.h"
#include "suite/frame/ScheduleDialogs.h"
#include "classlib/Dc.h"
#include "suite/controls/MessageBox.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/modules/optimizers/OptimizerIds.h"
#include "suite/modules/optimizers/RamScheduleValues.h"

namespace suite {

namespace {

// The skin frame's pictures of the resource library.
constexpr struct {
    int control;
    UINT bitmap;
} kStripPictures[] = {
    {IDC_RAMSCHED_TOP_LEFT, 539},      {IDC_RAMSCHED_TOP_STRIP, 540}, {IDC_RAMSCHED_BOTTOM_LEFT, 614},
    {IDC_RAMSCHED_BOTTOM_RIGHT, 616},  {IDC_RAMSCHED_TOP_RIGHT, 589}, {IDC_RAMSCHED_PANEL_1, 568},
    {IDC_RAMSCHED_PANEL_2, 569},       {IDC_RAMSCHED_PANEL_3, 570},   {IDC_RAMSCHED_PANEL_4, 571},
};

// Posted when a write failed: the report comes once the dialog shows, or
// once the amount list has closed.
constexpr UINT WM_RAMSCHED_WRITE_FAILED = WM_APP + 0x353;

// The controls that OnCtlColor gives a transparent text background. The amount list is among them
// but still gets a white brush there.
bool IsTransparentControl(int id)
{
    return id == 1014 || id == 1018 || id == 1019 || id == IDC_RAMSCHED_AMOUNT || (id >= 1034 && id <= 1037) ||
           id == IDC_RAMSCHED_LABEL || id == IDC_RAMSCHED_UNIT || id == IDC_RAMSCHED_TITLE;
}

} // namespace

BEGIN_MESSAGE_MAP(CRamOptSchedular, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_WM_CLOSE()
    ON_CBN_SELCHANGE(IDC_RAMSCHED_AMOUNT, &CRamOptSchedular::OnCbnSelchangeTimerelease)
    ON_BN_CLICKED(IDC_RAMSCHED_SAVE, &CRamOptSchedular::OnBnClickedSave)
    ON_BN_CLICKED(IDC_RAMSCHED_CLOSE, &CRamOptSchedular::OnBnClickedClose)
    ON_MESSAGE(WM_RAMSCHED_WRITE_FAILED, &CRamOptSchedular::OnWriteFailed)
END_MESSAGE_MAP()

CRamOptSchedular::CRamOptSchedular(CWnd* parent)
    : CDialog(IDD_RAM_SCHEDULE, parent),
      m_painter(std::make_unique<CLoomwatchDlgBitmaps>(this, IDC_RAMSCHED_TOP_LEFT, IDC_RAMSCHED_TOP_STRIP,
                                                       IDC_RAMSCHED_TOP_RIGHT, IDC_RAMSCHED_BOTTOM_LEFT,
                                                       IDC_RAMSCHED_BOTTOM_RIGHT))
{
}

CRamOptSchedular::~CRamOptSchedular()
{
    if (m_whiteBrush)
        ::DeleteObject(m_whiteBrush);
}

// The painter was made in the constructor, before the window existed; the controls it was given by
// id are dressed here. The stored values come last, once the list has entries to select.
BOOL CRamOptSchedular::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyRegion();
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
    const SuiteUiContext& context = UiContext();
    const CArdentisDLLApp& app = TheArdentisApp();

    m_close.SubclassDlgItem(IDC_RAMSCHED_CLOSE, this);
    // The button takes the picture's size only when the bitmaps loaded; otherwise it keeps the
    // size from the template.
    if (m_close.LoadBitmaps(context.resourceLibrary, IDB_SUITE_CLOSE, IDB_SUITE_CLOSE_PRESSED, IDB_SUITE_CLOSE))
        m_close.SizeToContent();
    m_title.SubclassDlgItem(IDC_RAMSCHED_TITLE, this);
    m_title.SetFont(&m_painter->m_captionFont, FALSE);
    m_title.SetTextColor(RGB(255, 255, 255));
    const std::wstring title = app.GetString(L"IDS_RAM_OPTIMIZER_SCHEDULAR_TITLE");
    m_title.SetWindowText(title.c_str());
    SetWindowText(title.c_str());   // the pop-up's name in the task list
    SetDlgItemText(IDC_RAMSCHED_LABEL, app.GetString(L"IDS_STATIC_RAM_AMOUNT").c_str());

    m_save.SubclassDlgItem(IDC_RAMSCHED_SAVE, this);
    m_save.SetSkin(context.resourceLibrary, 542, 543, 543, 548, 547, 680);
    const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
    m_save.SetTextColors(context.Colour(SuiteColour::InnerUiButtonTextAdt), over, over);
    if (context.boldDialogFont)
        m_save.SendMessage(WM_SETFONT, (WPARAM)context.boldDialogFont, FALSE);
    m_save.SetWindowText(app.GetString(L"IDS_BTN_SAVE_EN").c_str());
    for (const auto& picture : kStripPictures) {
        HWND control = ::GetDlgItem(m_hWnd, picture.control);
        HBITMAP bitmap = control && context.resourceLibrary
                             ? ::LoadBitmapW(context.resourceLibrary, MAKEINTRESOURCEW(picture.bitmap))
                             : nullptr;
        // STM_SETIMAGE returns the picture the control held before. It belongs to nobody after the
        // swap, so it is deleted here.
        if (HBITMAP old = control ? (HBITMAP)::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap)
                                  : nullptr)
            ::DeleteObject(old);
    }

    HWND amounts = ::GetDlgItem(m_hWnd, IDC_RAMSCHED_AMOUNT);
    // The list must keep this order, as its index is used as the entry number. Sorted as text,
    // "100" would land right behind "10" and a pick would store another amount.
    for (int entry = 0; entry < CRamScheduleValues::kEntries; ++entry)
        ::SendMessageW(amounts, CB_ADDSTRING, 0,
                       (LPARAM)std::to_wstring(CRamScheduleValues::MegabytesOf(entry)).c_str());

    CRamScheduleValues values(CRamScheduleValues::ScheduleKey());
    // The result is kept until the stored entry has been selected, so a failed seed does not leave
    // the list without its selection.
    const bool seeded = values.Seed();
    // The stored pick is shown whenever there is one, a failed seed or not.
    if (const auto entry = values.ChosenEntry())
        ::SendMessageW(amounts, CB_SETCURSEL, *entry, 0);
    // Posted, not called: a message box opened here would come up before the dialog itself is
    // shown.
    if (!seeded)
        PostMessage(WM_RAMSCHED_WRITE_FAILED);
    return TRUE;
}

LRESULT CRamOptSchedular::OnWriteFailed(WPARAM, LPARAM)
{
    ReportFailedWrite();
    return 0;
}

// Blocks until the user closes the message box, so callers reach it only where a nested message
// loop does no harm: from the posted message or from the Save click.
void CRamOptSchedular::ReportFailedWrite()
{
    AddLogEntry(L"The RAM schedule values could not be written", nullptr, nullptr, 0, 1);
    CMessageBox box(this);
    box.m_strMessage = TheArdentisApp().GetString(L"IDS_RAM_SCHEDULE_NOT_SAVED").c_str();
    box.DoModal();
}

void CRamOptSchedular::OnCbnSelchangeTimerelease()
{
    try {
        const int entry = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_RAMSCHED_AMOUNT, CB_GETCURSEL, 0, 0));
        // Without a selection the index is -1 and nothing is written. The failure is posted so
        // that the message box does not open from inside the list's own notification.
        if (entry >= 0 && !CRamScheduleValues(CRamScheduleValues::ScheduleKey()).Choose(entry))
            PostMessage(WM_RAMSCHED_WRITE_FAILED);
    } catch (...) {
        AddLogEntry(L"Exception caught in CScheduler::OnCbnSelchangeTimerelease", nullptr, nullptr, 0, 1);
    }
}

void CRamOptSchedular::OnBnClickedSave()
{
    // The pick shown is stored again: a pick whose write failed is not lost
    // when the dialog ends, and the dialog ends only once it is stored.
    const int entry = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_RAMSCHED_AMOUNT, CB_GETCURSEL, 0, 0));
    // With nothing selected there is nothing to store, and Save ends the dialog normally.
    if (entry >= 0 && !CRamScheduleValues(CRamScheduleValues::ScheduleKey()).Choose(entry)) {
        ReportFailedWrite();
        return;
    }
    // The flag is set before the dialog ends because the caller reads it after DoModal returns.
    // EndDialog is called directly, since OnOK is overridden to do nothing and Enter therefore
    // does not close the dialog.
    m_bSettingsSaved = 1;
    EndDialog(IDOK);
}

void CRamOptSchedular::OnBnClickedClose()
{
    // Only the flag says that nothing was saved: picks already written by
    // OnCbnSelchangeTimerelease stay stored.
    m_bSettingsSaved = 0;
    EndDialog(IDCANCEL);
}

void CRamOptSchedular::ApplyRegion()
{
    CRect client;
    GetClientRect(&client);
    // The outline is cut a few pixels short of the client area at the right and bottom: 3 for
    // square corners, 2 for rounded ones, whose corner ellipses are 11 pixels wide and high.
    HRGN region = CProductInfo().IsSquareCorners()
                      ? ::CreateRectRgn(client.left, client.top, client.right - 3, client.bottom - 3)
                      : ::CreateRoundRectRgn(client.left, client.top, client.right - 2, client.bottom - 2, 11, 11);
    // The window owns the region from here on.
    ::SetWindowRgn(m_hWnd, region, TRUE);
}

// Used by both painting and erasing. The gradient comes first because the inner panel is drawn
// over it, and the painter's OnSize runs last.
void CRamOptSchedular::PaintAndLayOut(CDC* dc)
{
    m_painter->DoGradientFill(dc);
    CRect client;
    GetClientRect(&client);
    m_painter->DrawInnerPanel(dc, client, IDC_RAMSCHED_PANEL_3, IDC_RAMSCHED_PANEL_4, IDC_RAMSCHED_PANEL_1,
                              IDC_RAMSCHED_PANEL_2);
    m_painter->OnSize();
}

void CRamOptSchedular::OnPaint()
{
    // CPaintDC must be made even if the drawing fails: it validates the update region, and without
    // that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    SuiteGuarded({L"CRamOptSchedular::OnPaint"}, [&] { PaintAndLayOut(&dc); });
}

BOOL CRamOptSchedular::OnEraseBkgnd(CDC* dc)
{
    SuiteGuarded({L"CRamOptSchedular::OnEraseBkgnd"}, [&] { PaintAndLayOut(dc); });
    return FALSE;
}

HBRUSH CRamOptSchedular::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    const int id = control ? ::GetDlgCtrlID(control->m_hWnd) : 0;
    if (id == IDC_RAMSCHED_TITLE) {
        // The hollow brush leaves the gradient visible behind the title. CtlColor is called for
        // its effect on the device context; the brush returned to Windows is the hollow one.
        dc->SetBkMode(TRANSPARENT);
        m_title.CtlColor(dc, kind);
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    if (IsTransparentControl(id)) {
        dc->SetBkMode(TRANSPARENT);
        return id == IDC_RAMSCHED_AMOUNT ? m_whiteBrush : (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    return (HBRUSH)Default();
}

LRESULT CRamOptSchedular::OnNcHitTest(CPoint)
{
    // Reporting the client area as a caption lets the user drag the dialog by any spot not covered
    // by a child control that takes the mouse. A maximised window gets the normal answer.
    return IsZoomed() ? (LRESULT)Default() : HTCAPTION;
}

namespace {

// The scheduler page opens the dialog by its id.
bool RunRamScheduleDialog(CWnd* parent)
{
    // The dialog object outlives its window, so the flag can still be read once DoModal has
    // returned.
    CRamOptSchedular dialog(parent);
    dialog.DoModal();
    return dialog.m_bSettingsSaved != 0;
}

} // namespace

SUITE_SCHEDULE_DIALOG(IDD_RAM_SCHEDULE, RunRamScheduleDialog);

} // namespace suite
