/*
 * Shows the stored schedule of the registry scan and writes a new one back. OnInitDialog builds
 * the list and the texts, then reads the registry into the check boxes and radio buttons; from
 * then on the controls hold the choice, and saving reads it from them. List rows stand for
 * category ids throughout, which ties the list to the stored text handled by ParseScanOption and
 * FormatScanOption. The dialog's result leaves through m_bSaved, which the runner at the end
 * returns to the scheduler page.
 */
#include "suite/modules/regdefrag/RegSchedularDlg.h"
#include "suite/frame/ScheduleDialogs.h"
#include "suite/foundation/ScheduleKey.h"
#include "classlib/DataExchange.h"
#include "suite/controls/MessageBox.h"
#include "suite/controls/StaticPicture.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SuiteStrings.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/modules/regdefrag/RegDefragIds.h"
#include "suite/modules/regdefrag/LanguageTexts.h"
#include "suite/modules/regdefrag/ScheduleChoice.h"

namespace suite {

using regdefrag::ControlText;
using regdefrag::LanguageText;
using regdefrag::SetLanguageTexts;

namespace {

// Fixed texts only. The details line is not listed because ShowCurrentSelection composes its text.
constexpr ControlText kTexts[] = {
    {IDC_SCHEDULE_TITLE, L"IDS_TAB_CHL_SCHEDULAR"},
    {IDC_SCHEDULE_OPTIONS_BOX, L"IDS_SCAN_OPTIONS_EN"},
    {IDC_SCHEDULE_TYPE_BOX, L"IDS_SCANTYPE_EN"},
    {IDC_SCHEDULE_SAVE, L"IDS_BTN_SAVE_EN"},
    {IDC_SCHEDULE_CANCEL_SCHEDULE, L"IDS_CANCEL_SCHEDULE_EN"},
    {IDC_SCHEDULE_SELECT_ALL, L"IDS_SELECTALL_EN"},
    {IDC_SCHEDULE_REPORT_ONLY, L"IDS_PRODUCTINFORMATION_AUTOSCANLOG_EN"},
    {IDC_SCHEDULE_DELETE, L"IDS_DELETE_EN"},
};

struct Picture {
    int control;
    UINT bitmap;
};
// Bitmap ids are looked up in the UI context's resource library. The four corner controls are also
// handed to the painter in OnPaint.
constexpr Picture kFramePictures[] = {
    {IDC_SCHEDULE_TOP_LEFT, 539},     {IDC_SCHEDULE_TOP_STRIP, 540},  {IDC_SCHEDULE_BOTTOM_LEFT, 614},
    {IDC_SCHEDULE_BOTTOM_RIGHT, 616}, {IDC_SCHEDULE_TOP_RIGHT, 589},  {IDC_SCHEDULE_CORNER2, 568},
    {IDC_SCHEDULE_CORNER4, 569},      {IDC_SCHEDULE_CORNER1, 570},    {IDC_SCHEDULE_CORNER3, 571},
};

// The schedule key, taken only inside the product's own key.
std::wstring ScheduleKey() { return CheckedADTScheduleKey(); }

// The down picture and the over colour each fill two slots, so a caller gives five picture ids.
// For the Save button these are 542 normal, 543 down, 548 disabled, 547 focus and 680 mask.
void SkinButton(CxSkinButton& button, UINT normal, UINT down, UINT disabled, UINT focus, UINT mask)
{
    const SuiteUiContext& context = UiContext();
    button.SetSkin(context.resourceLibrary, normal, down, down, disabled, focus, mask);
    const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
    button.SetTextColors(context.Colour(SuiteColour::InnerUiButtonTextAdt), over, over);
}

} // namespace

// The dialog's OnOK and OnCancel do not pass through this map; their overrides call the same Save
// and Close handlers, so both routes set m_bSaved.
BEGIN_MESSAGE_MAP(CRegSchedularDlg, CDialog)
    ON_BN_CLICKED(IDC_SCHEDULE_SAVE, &CRegSchedularDlg::OnBnClickedStartSchedule)
    ON_BN_CLICKED(IDC_SCHEDULE_SELECT_ALL, &CRegSchedularDlg::OnBnClickedCheckAll)
    ON_BN_CLICKED(IDC_SCHEDULE_CLOSE, &CRegSchedularDlg::OnBnClickedClose)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CRegSchedularDlg::CRegSchedularDlg(CWnd* parent)
    : CDialog(IDD_REG_SCHEDULE, parent),
      m_painter(std::make_unique<CLoomwatchDlgBitmaps>(this, IDC_SCHEDULE_TOP_LEFT, IDC_SCHEDULE_TOP_STRIP,
                                                       IDC_SCHEDULE_TOP_RIGHT, IDC_SCHEDULE_BOTTOM_LEFT,
                                                       IDC_SCHEDULE_BOTTOM_RIGHT))
{
}

CRegSchedularDlg::~CRegSchedularDlg() = default;

// Ties the members to their controls, so none of them can be used as a control before this has
// run. DDX_Radio counts from the first button of the group: 0 is report only, 1 is delete, the
// same numbers the registry value uses.
void CRegSchedularDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SCHEDULE_TITLE, m_title);
    DDX_Control(dx, IDC_SCHEDULE_OPTIONS_BOX, m_optionsBox);
    DDX_Control(dx, IDC_SCHEDULE_TYPE_BOX, m_typeBox);
    DDX_Control(dx, IDC_SCHEDULE_CATEGORIES, m_categories);
    DDX_Control(dx, IDC_SCHEDULE_SAVE, m_saveButton);
    DDX_Control(dx, IDC_SCHEDULE_CANCEL_SCHEDULE, m_cancelScheduleButton);
    DDX_Control(dx, IDC_SCHEDULE_CLOSE, m_closeButton);
    DDX_Control(dx, IDC_SCHEDULE_DETAILS, m_details);
    DDX_Radio(dx, IDC_SCHEDULE_REPORT_ONLY, m_scanType);
}

BOOL CRegSchedularDlg::OnInitDialog()
{
    // Must come first: it runs the data exchange that attaches the control members used below.
    CDialog::OnInitDialog();
    SuiteGuarded({L"CRegSchedularDlg::OnInitDialog"}, [&] {
        m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
        ApplyRegion();
        m_title.SetTextColor(RGB(255, 255, 255));
        // The button takes its picture's size only when the bitmaps were loaded; otherwise it
        // keeps the size of the template.
        if (m_closeButton.LoadBitmaps(UiContext().resourceLibrary, 11057, 11058, 11057))
            m_closeButton.SizeToContent();
        SkinButton(m_saveButton, 542, 543, 548, 547, 680);
        SkinButton(m_cancelScheduleButton, 544, 545, 551, 552, 546);
        // The order matters: ReadSettings ticks rows that must already exist, and
        // ShowCurrentSelection reads the radio buttons that ReadSettings sets.
        FillCategoryList();
        RefreshStrings();
        ReadSettings();
        ShowCurrentSelection();
        LoadFramePictures();
    });
    return TRUE;
}

// Cuts the window to its visible shape, square or with rounded corners. The region ends a few
// pixels inside the client size: for a client 400 wide, the square one is made with a right edge
// of 397.
void CRegSchedularDlg::ApplyRegion()
{
    CRect client;
    GetClientRect(&client);
    m_region.DeleteObject();
    if (CProductInfo().IsSquareCorners())
        m_region.CreateRectRgn(0, 0, client.Width() - 3, client.Height() - 3);
    else
        m_region.CreateRoundRectRgn(0, 0, client.Width() - 2, client.Height() - 2, 11, 11);
    // The window owns the region from here on.
    SetWindowRgn((HRGN)m_region.Detach(), TRUE);
}

// Adds the rows in id order, so that row number and category id are the same; ReadSettings and the
// Save handler index rows by id and rely on it. Column 0 carries only the check box, column 1 the
// name.
void CRegSchedularDlg::FillCategoryList()
{
    m_categories.InsertColumn(0, L"", LVCFMT_LEFT, 23);
    m_categories.InsertColumn(1, L"", LVCFMT_LEFT, 200);
    m_categories.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    for (int id = 0; id < kScheduleCategoryCount; ++id) {
        m_categories.InsertItem(id, L"");
        m_categories.SetItemText(id, 1, RegistryCategoryName(id));
    }
}

void CRegSchedularDlg::LoadFramePictures()
{
    for (const Picture& picture : kFramePictures)
        ShowStaticPicture(m_hWnd, picture.control, UiContext().resourceLibrary, picture.bitmap);
}

void CRegSchedularDlg::RefreshStrings()
{
    SuiteGuarded({L"CRegSchedularDlg::RefreshStrings"}, [&] {
        SetLanguageTexts(m_hWnd, kTexts);
        // The window's own text, for the task list: the title's.
        SetWindowText(LanguageText(L"IDS_TAB_CHL_SCHEDULAR").c_str());
        const std::wstring heading = LanguageText(L"IDS_SCAN_OPTIONS_EN");
        LVCOLUMNW column{};
        // With only the text flag set, the column keeps the width FillCategoryList gave it. The
        // heading string has to stay alive until the message returns.
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<wchar_t*>(heading.c_str());
        m_categories.SendMessage(LVM_SETCOLUMNW, 1, (LPARAM)&column);
        if (HFONT font = UiContext().boldDialogFont)
            for (const int id : {IDC_SCHEDULE_TITLE, IDC_SCHEDULE_SAVE, IDC_SCHEDULE_CANCEL_SCHEDULE})
                SendDlgItemMessage(id, WM_SETFONT, (WPARAM)font, FALSE);
    });
}

// Carries the stored choice into the controls. Without a schedule key it leaves them as they are:
// no row ticked and the radio buttons as the data exchange set them.
void CRegSchedularDlg::ReadSettings()
{
    SuiteGuarded({L"CRegSchedularDlg::ReadSettings"}, [&] {
        const std::wstring key = ScheduleKey();
        CRegistry registry;
        if (key.empty() || !registry.KeyExists(key))
            return;
        DWORD type = 0;
        if (!registry.Get(key, kScanTypeValue, type, HKEY_LOCAL_MACHINE))
            type = 0;
        // Any value but 0 counts as delete, so a stored 7 becomes 1. A value that cannot be read
        // counts as report only.
        m_scanType = type ? 1 : 0;
        std::wstring list;
        if (!registry.Get(key, kScanOptionValue, list, HKEY_LOCAL_MACHINE))
            list.clear();
        // The parser returns only offered ids, so each one has a row. Rows are ticked here but
        // never cleared, which suits a list that was just filled.
        for (const int id : ParseScanOption(list))
            m_categories.SetCheck(id, TRUE);
        CheckRadioButton(IDC_SCHEDULE_REPORT_ONLY, IDC_SCHEDULE_DELETE,
                         m_scanType ? IDC_SCHEDULE_DELETE : IDC_SCHEDULE_REPORT_ONLY);
    });
}

// Asks the buttons themselves, since m_scanType does not follow the user's clicks. With neither
// button marked the answer is report only, so deleting needs an explicit mark.
int CRegSchedularDlg::CheckedScanType() const
{
    return IsDlgButtonChecked(IDC_SCHEDULE_DELETE) == BST_CHECKED ? 1 : 0;
}

// Composes the details line from the radio state, or empties it when there is no schedule key. It
// runs once, while the dialog opens, so the line describes the choice found then.
void CRegSchedularDlg::ShowCurrentSelection()
{
    SuiteGuarded({L"CRegSchedularDlg::ShowCurrentSelection"}, [&] {
        m_scanType = CheckedScanType();
        std::wstring details;
        const std::wstring key = ScheduleKey();
        if (!key.empty() && CRegistry().KeyExists(key))
            details = LanguageText(L"IDS_SCHEDULE_DETAILS_EN") + L" " + LanguageText(L"IDS_SCAN_TYPE_EN") + L"  " +
                      LanguageText(m_scanType ? L"IDS_DELETE_OPTION_EN" : L"IDS_LOG_ONLY_EN");
        m_details.SetWindowText(details.c_str());
    });
}

void CRegSchedularDlg::ShowMessage(const wchar_t* key)
{
    CMessageBox box(this);
    box.m_strMessage = LanguageText(key).c_str();
    box.DoModal();
}

// Checks the list before writing anything, so a Save without a category leaves the registry
// untouched. With rows 0 and 3 ticked the stored list is "0,3,".
void CRegSchedularDlg::OnBnClickedStartSchedule()
{
    SuiteGuarded({L"CRegSchedularDlg::OnBnClickedStartSchedule"}, [&] {
        std::vector<bool> checked(kScheduleCategoryCount);
        for (int id = 0; id < kScheduleCategoryCount; ++id)
            checked[id] = m_categories.GetCheck(id) != FALSE;
        const std::wstring list = FormatScanOption(checked);
        if (list.empty()) {
            m_bSaved = 0;
            ShowMessage(L"IDS_SELECT_SCHEDULE_SCAN_OPTIONS_EN");
            return;
        }
        const bool typeWritten = SaveScheduleInfo();
        const std::wstring key = ScheduleKey();
        // This write is tried even when the scan type could not be written; the dialog ends only
        // if both succeeded.
        const bool listWritten = !key.empty() && CRegistry().Set(key, kScanOptionValue, list);
        if (!typeWritten || !listWritten) {
            m_bSaved = 0;
            ShowMessage(L"IDS_SCHEDULE_SAVE_FAILED_EN");
            return;
        }
        m_bSaved = 1;
        EndDialog(IDOK);
    });
}

// Brings m_scanType up to date from the buttons and stores it as a DWORD, 0 or 1. An empty
// schedule key counts as a failed write.
bool CRegSchedularDlg::SaveScheduleInfo()
{
    return SuiteGuarded({L"CRegSchedularDlg::SaveScheduleInfo"}, false, [&] {
        m_scanType = CheckedScanType();
        const std::wstring key = ScheduleKey();
        return !key.empty() && CRegistry().Set(key, kScanTypeValue, static_cast<DWORD>(m_scanType));
    });
}

// Copies the state of the box to every row, so clearing the box unticks them all. Ticking single
// rows does not change the box.
void CRegSchedularDlg::OnBnClickedCheckAll()
{
    SuiteGuarded({L"CRegSchedularDlg::OnBnClickedCheckAll"}, [&] {
        const BOOL all = IsDlgButtonChecked(IDC_SCHEDULE_SELECT_ALL) == BST_CHECKED;
        for (int id = 0; id < m_categories.GetItemCount(); ++id)
            m_categories.SetCheck(id, all);
    });
}

void CRegSchedularDlg::OnBnClickedClose()
{
    m_bSaved = 0;
    EndDialog(IDCANCEL);
}

void CRegSchedularDlg::OnPaint()
{
    // Created ahead of the guarded drawing, so the paint request is answered even if the drawing
    // is cut short.
    CPaintDC dc(this);
    SuiteGuarded({L"CRegSchedularDlg::OnPaint"}, [&] {
        m_painter->DoGradientFill(&dc);
        CRect client;
        GetClientRect(&client);
        m_painter->DrawInnerPanel(&dc, client, IDC_SCHEDULE_CORNER1, IDC_SCHEDULE_CORNER3, IDC_SCHEDULE_CORNER2,
                                  IDC_SCHEDULE_CORNER4);
        m_painter->OnSize();
    });
}

// Reports the background as erased, because OnPaint fills it; erasing here as well would make the
// window flicker.
BOOL CRegSchedularDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// Picks the background behind each control. The radio buttons, the title and the details line get
// an empty brush and transparent text, so the painted dialog shows through; everything else is
// white. The white brush is a member because Windows uses the handle after this returns.
HBRUSH CRegSchedularDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    const int id = control ? control->GetDlgCtrlID() : 0;
    // The colour statics choose their text colours first.
    CDialog::OnCtlColor(dc, control, kind);
    switch (id) {
    case IDC_SCHEDULE_REPORT_ONLY:
    case IDC_SCHEDULE_DELETE:
    case IDC_SCHEDULE_DETAILS:
    case IDC_SCHEDULE_TITLE:
        dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    case IDC_SCHEDULE_SELECT_ALL:
        dc->SetBkColor(RGB(255, 255, 255));
        return (HBRUSH)m_whiteBrush.m_hObject;
    default:
        return (HBRUSH)m_whiteBrush.m_hObject;
    }
}

namespace {

// The scheduler page opens the dialog by its id.
bool RunRegistryScheduleDialog(CWnd* parent)
{
    CRegSchedularDlg dialog(parent);
    dialog.DoModal();
    // The dialog object outlives its window, so the flag can still be read here.
    return dialog.m_bSaved != 0;
}

} // namespace

SUITE_SCHEDULE_DIALOG(IDD_REGISTRY_CLEANER_SCHEDULE, RunRegistryScheduleDialog);

} // namespace suite
