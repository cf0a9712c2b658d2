/*
 * Shows the status of the internet settings without letting the user change it, next to an upright
 * bar with the share that is optimized. Setting the pictures and counting are one pass: SetStatus
 * walks the rows, and ChangeStatus sets a row's picture and adds to m_nOptimized. OnInitDialog
 * therefore clears the count, runs SetStatus and only then turns the count into the bar's position
 * through TunedPercent. Painting also lays out the controls, using the list rectangle kept from
 * OnInitDialog.
 */
#include "tools/InternetOptimizerDetails.h"
#include "classlib/DataExchange.h"
#include "controls/WindowPos.h"
#include "foundation/logs/Guard.h"
#include "resources/OptimizerIds.h"
#include "tools/InternetOptimizerStatus.h"
#include "tools/InternetSettings.h"
#include "tools/InternetStatusPictures.h"
#include "tools/OptimizerFonts.h"
#include "tools/OptimizerWindowParts.h"

namespace {
constexpr LPCWSTR kTitle = L"Internet Optimizer Details - Kel Veltrix";
} // namespace

// No button or list notification is handled here, as the rows offer nothing to choose.
BEGIN_MESSAGE_MAP(CInternetOptimizerDetails, COptimizerDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CInternetOptimizerDetails::CInternetOptimizerDetails(CWnd* parent)
    : COptimizerDialog(IDD_INTERNET_OPTIMIZER_DETAILS, parent, L"CInternetOptimizerDetails")
{
}

CInternetOptimizerDetails::~CInternetOptimizerDetails() = default;

void CInternetOptimizerDetails::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_WINDOW_CLOSE, m_close);
    DDX_Control(dx, IDC_WINDOW_TITLE, m_title);
    m_legend.Bind(dx);
    DDX_Control(dx, IDC_IOD_BAR, m_bar);
    DDX_Control(dx, IDC_IOD_PANEL_1, m_panel1070);
    DDX_Control(dx, IDC_IOD_PANEL_3, m_panel1072);
    DDX_Control(dx, IDC_IOD_PANEL_2, m_panel1071);
    DDX_Control(dx, IDC_IOD_PANEL_4, m_panel1073);
}

// The share of nine settings in whole percent, rounded down: 4 gives 400 / 9 = 44 and 9 gives 100.
// The divisor is fixed, so it has to change along with the number of entries in kInternetSettings.
int CInternetOptimizerDetails::TunedPercent(int count)
{
    if (count == 0)
        return 0;
    return static_cast<int>(static_cast<float>(count * 100) / 9.0f);
}

CString CInternetOptimizerDetails::RowText(const CString& title)
{
    CString text;
    text.Format(L"<font color=#820000><b>%s</b></font>", title.GetString());
    return text;
}

BOOL CInternetOptimizerDetails::OnInitDialog()
{
    return Guarded({L"CInternetOptimizerDetails::OnInitDialog"}, FALSE, [&] {
        COptimizerDialog::OnInitDialog();
        SetWindowText(kTitle);
        FillStatusPictures(m_images, 25);
        // The list's rectangle is kept because AdjustControls makes the bar as tall as the list.
        m_listRect = CreateSettingsList(*this, m_list, m_images, {27, 52, 65, 117},
                                        HTMLLIST_STYLE_GRIDLINES | HTMLLIST_STYLE_IMAGES);
        FillDisplayList();
        SkinCloseButton(m_close);
        m_title.SetFont(SharedOptimizerFonts().size12Bold.get());
        m_title.SetTextColor(RGB(255, 255, 255));
        m_title.SetWindowText(kTitle);
        // The angles are in tenths of a degree, so 900 turns the text by 90 degrees to run up the
        // bar. The bar is given the address of m_barFont, which is why the font is a member and
        // not a local.
        m_barFont.CreateFont(12, 0, 900, 900, 50, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial");
        m_bar.SetTextFont(&m_barFont);
        // ChangeStatus only adds to the count, so it has to start from zero before the rows are
        // walked.
        m_nOptimized = 0;
        SetStatus(1);
        m_bar.SetRange(0, 100);
        m_bar.SetStep(1);
        m_bar.SetTextFormat(L"%d%%", 0x100);
        m_bar.SetGradientColors(RGB(0, 153, 0), RGB(0, 204, 0));
        m_bar.SetBkColor(RGB(240, 240, 240));
        // Set last, when the range is 0 to 100 and the rows have been counted.
        m_bar.SetPos(TunedPercent(m_nOptimized));
        return TRUE;
    });
}

// Row i has to be entry i of kInternetSettings, because SetStatus uses one index for both.
void CInternetOptimizerDetails::FillDisplayList()
{
    Guarded({L"CInternetOptimizerDetails::FillDisplayList"}, [&] {
        for (const InternetSetting& setting : kInternetSettings)
            m_list.InsertItem(RowText(OptimizerText(setting.titleId)), kPictureNotScanned, HTMLLIST_KIND_HTML, 0);
    });
}

// Goes through all the rows, as there are no boxes to select by. Another call without clearing
// m_nOptimized first would count the optimized settings twice.
void CInternetOptimizerDetails::SetStatus(BYTE mode)
{
    Guarded({L"CInternetOptimizerDetails::SetStatus"}, [&] {
        for (int i = 0; i < static_cast<int>(kInternetSettings.size()); ++i)
            ChangeStatus(kInternetSettings[i].statusKey, i, mode);
    });
}

void CInternetOptimizerDetails::ChangeStatus(const CString& key, int index, BYTE mode)
{
    Guarded({L"CInternetOptimizerDetails::ChangeStatus"}, [&] {
        const HTMLLIST_ITEM* item = m_list.GetItem(index);
        int current = item ? item->nImage : kPictureNotScanned;
        // One status object answers both questions, whether the setting counts for the bar and
        // which picture its row gets.
        CInternetOptimizerStatus status;
        if (status.IsOptimized(key))
            ++m_nOptimized;
        m_list.SetItemImage(index, status.PictureFor(key, 1, current));
    });
}

// The background is left to OnPaint, so it is not drawn twice.
BOOL CInternetOptimizerDetails::OnEraseBkgnd(CDC*) { return FALSE; }

void CInternetOptimizerDetails::OnPaint()
{
    Guarded({L"CInternetOptimizerDetails::OnPaint"}, [&] {
        CPaintDC dc(this);
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
        AdjustControls(&dc);
    });
}

// Places the controls in one batch and then paints the white field between the corner panels on
// dc, which must therefore be the DC of the current paint.
void CInternetOptimizerDetails::AdjustControls(CDC* dc)
{
    Guarded({L"CInternetOptimizerDetails::AdjustControls"}, [&] {
        CRect client;
        GetClientRect(&client);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(40);
        CSize close = WindowSize(m_close);
        batch.Move(&m_close, nullptr, client.right - close.cx - 12, client.top + 5, 0, 0, keep);
        CSize panel = WindowSize(m_panel1071);
        batch.Move(&m_panel1070, nullptr, 26, client.bottom - 80, 0, 0, keep);
        batch.Move(&m_panel1072, nullptr, 26, client.bottom - 34, 0, 0, keep);
        batch.Move(&m_panel1071, nullptr, client.right - 34 - panel.cx, client.bottom - 80, 0, 0, keep);
        // The lower right panel subtracts its own width, so its right edge lines up with that of
        // the upper one, 34 px before the client edge.
        batch.Move(&m_panel1073, nullptr, client.right - 34 - WindowSize(m_panel1073).cx, client.bottom - 34, 0, 0, keep);

        CSize tick = WindowSize(m_legend.pictureOptimized);
        CSize cross = WindowSize(m_legend.pictureNotOptimized);
        m_legend.Place(batch, client.right, client.bottom - 60, {53, 4, tick.cx - 5, 5, cross.cx - 5, 4});
        // The bar is as wide as the tick picture. With tick and cross both 16 wide, it starts 38
        // px before the right edge and ends 22 px before it.
        batch.Move(&m_bar, nullptr, client.right - (6 + tick.cx + cross.cx), client.top + 52, tick.cx,
                   m_listRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        batch.End();
        CWindowPos::AdjustForOS(&m_title);
        // In a client area of 600 by 400 with a panel 10 wide, the field runs from 26 to 565
        // across and from 320 to 375 down. It is drawn after OnPaint's gradient, which would
        // otherwise cover it.
        dc->FillSolidRect(CRect(26, client.bottom - 80, client.right - 25 - panel.cx, client.bottom - 25),
                          RGB(255, 255, 255));
    });
}

HBRUSH CInternetOptimizerDetails::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CInternetOptimizerDetails::OnCtlColor"}, HBRUSH(nullptr), [&] {
        // This brush stays in use for controls that get none from SeeThroughBrush.
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        HBRUSH seeThrough = SeeThroughBrush(dc, wnd, {1043, 1044, 1045, 1048});
        return seeThrough ? seeThrough : brush;
    });
}

// Drops the pictures and rows that OnInitDialog created, so that another opening starts with an
// empty list.
void CInternetOptimizerDetails::OnDestroy()
{
    Guarded({L"CInternetOptimizerDetails::OnDestroy"}, [&] {
        CDialog::OnDestroy();
        ReleaseStatusPictures(m_images);
        m_list.DeleteAllItems();
    });
}
