/*
 * Fills and paints the report window. OnInitDialog binds the controls, sets fonts, skin and
 * columns, then has DisplayDublicateRecordInList read the file named by m_strReportPath, so the
 * opener must set the public texts before the window runs. Painting is split over three handlers
 * that depend on each other: OnEraseBkgnd leaves the background alone, OnPaint draws the gradient
 * and places the controls, and OnCtlColor lets that gradient show through the two labels. Fonts
 * come from one shared set that outlives every window.
 */
#include "tools/duplicates/DublicateReport.h"
#include "tools/duplicates/DuplicateReportFile.h"
#include "classlib/DataExchange.h"
#include "controls/KelFont.h"
#include "foundation/logs/Guard.h"
#include "resources/DuplicateReportIds.h"

BEGIN_MESSAGE_MAP(CDublicateReport, CSkinnedDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_COMMAND(IDCANCEL, &CDublicateReport::OnCancel)
END_MESSAGE_MAP()

namespace {

// The fonts the window takes, made once for the process and kept until it ends.
struct ReportFonts {
    std::unique_ptr<CKelFont> title{CKelFont::CreateSize12BoldFont()};
    std::unique_ptr<CKelFont> rows{CKelFont::CreateSize15Font()};
};

// A function-local static is built on the first call, not at program start, and C++ makes that
// first call safe across threads. The controls receive raw pointers from it, so the fonts must not
// belong to a single window.
const ReportFonts& SharedFonts()
{
    static const ReportFonts fonts;
    return fonts;
}

} // namespace

CDublicateReport::CDublicateReport(CWnd* parent) : CSkinnedDialog(IDD_DUPLICATE_REPORT, parent)
{
}

CDublicateReport::~CDublicateReport() = default;

void CDublicateReport::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DUPLICATE_REPORT_LIST, m_list);
    DDX_Control(dx, IDC_DUPLICATE_REPORT_TITLE, m_title);
    DDX_Control(dx, IDC_DUPLICATE_REPORT_CAPTION, m_caption);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
}

BOOL CDublicateReport::OnInitDialog()
{
    return Guarded({L"CDublicateReport::OnInitDialog"}, FALSE, [&] {
        CDialog::OnInitDialog();
        SetWindowText(kWindowTitle);
        const ReportFonts& fonts = SharedFonts();
        // The title and the caption share one font object; changing it here would change both.
        m_title.SetFont(fonts.title.get());
        m_title.SetTextColor(RGB(255, 255, 255));
        m_caption.SetFont(fonts.title.get());
        m_caption.SetWindowText(m_strCaption);
        m_caption.SetTextColor(RGB(255, 255, 255));
        m_cancelButton.SetSkin(IDB_DUPLICATE_REPORT_CANCEL, IDB_DUPLICATE_REPORT_CANCEL,
                               IDB_DUPLICATE_REPORT_CANCEL_OVER, 0, IDB_DUPLICATE_REPORT_CANCEL_OVER, 0);
        // The faces are the small close picture of every window's title band:
        // its caption stays unpainted over them.
        m_cancelButton.m_bDrawText = FALSE;
        m_list.InsertColumn(0, L"", LVCFMT_LEFT, 25);
        m_list.InsertColumn(1, L"FILE NAME", LVCFMT_LEFT, 100);
        m_list.InsertColumn(2, L"FILE PATH", LVCFMT_LEFT, 200);
        m_list.InsertColumn(3, L"CREATION DATE", LVCFMT_LEFT, 100);
        m_list.InsertColumn(4, L"FILE SIZE", LVCFMT_LEFT, 100);
        m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
        DisplayDublicateRecordInList();
        // FALSE answers WM_INITDIALOG without asking the system to give the default control the
        // focus.
        return FALSE;
    });
}

// Appends one row per record in the order ReadReport returns them. The list is not emptied first,
// so a second call would add the rows again.
void CDublicateReport::DisplayDublicateRecordInList()
{
    Guarded({L"CDublicateReport::DisplayDublicateRecordInList()"}, [&] {
        const ReportFonts& fonts = SharedFonts();
        for (const auto& record : CDuplicateReportFile::ReadReport(m_strReportPath)) {
            // Column 0 gets no text; the record's four fields start at column 1, matching the
            // columns made in OnInitDialog.
            const int row = m_list.InsertItem(m_list.GetItemCount(), L"");
            m_list.SetItemText(row, 1, record.fileName);
            m_list.SetItemText(row, 2, record.filePath);
            m_list.SetItemText(row, 3, record.creationDate);
            m_list.SetItemText(row, 4, record.fileSize);
            m_list.SetItemBkColor(row, RGB(255, 255, 255), FALSE);
            m_list.SetItemTextColor(row, kRowTextColor, FALSE);
            m_list.SetItemFont(row, fonts.rows.get(), FALSE);
            m_list.SetItemStyle(row, LIS_TXTCOLOR | LIS_BGCOLOR, FALSE);
            m_list.RedrawItems(row, row);
        }
    });
}

// Runs at each paint, so the positions follow the current client area. The three moves go through
// one batch, whose size must match their number.
void CDublicateReport::AdjustControls(CDC*)
{
    Guarded({L"CDublicateReport::AdjustControls"}, [&] {
        CRect client;
        GetClientRect(&client);
        CRect cancel;
        // This rectangle is in screen coordinates, but only its width is used, so it needs no
        // conversion.
        m_cancelButton.GetWindowRect(&cancel);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(3);
        batch.Move(&m_title, nullptr, client.left + 10, client.top + 5, 0, 0, keep);
        batch.Move(&m_caption, nullptr, client.left + 255, client.top + 5, 0, 0, keep);
        // The button's right edge stays 35 pixels from the client edge: with a client width of 800
        // and a button 20 wide, x is 745. The zero sizes are ignored because of SWP_NOSIZE.
        batch.Move(&m_cancelButton, nullptr, client.right - 35 - cancel.Width(), client.top + 5, 0, 0, keep);
        batch.End();
    });
}

void CDublicateReport::OnPaint()
{
    Guarded({L"CDublicateReport::OnPaint"}, [&] {
        // The paint DC must be made even when there is no gradient to draw: it validates the
        // update region, without which WM_PAINT would keep coming.
        CPaintDC dc(this);
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
        AdjustControls(&dc);
    });
}

// OnPaint covers the surface itself, so erasing here would only add flicker.
BOOL CDublicateReport::OnEraseBkgnd(CDC*) { return FALSE; }

HBRUSH CDublicateReport::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CDublicateReport::OnCtlColor()"}, HBRUSH(nullptr), [&] {
        const int id = wnd ? wnd->GetDlgCtrlID() : 0;
        if (id == IDC_DUPLICATE_REPORT_TITLE || id == IDC_DUPLICATE_REPORT_CAPTION) {
            dc->SetBkMode(TRANSPARENT);
            // A null brush paints nothing behind the label. It is a stock object, so nobody has to
            // delete it.
            return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        }
        return CDialog::OnCtlColor(dc, wnd, ctlColor);
    });
}
