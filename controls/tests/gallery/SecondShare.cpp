/*
 * Shows the second group of controls in a modal dialog, with a message box over it on request. The
 * dialog binds the controls of its template, then creates the tab dialog and the HTML list in code
 * and fills everything from the constant tables. What needs a visible dialog, the tool tip and the
 * message box, waits for a message that the dialog posts to itself. ShowSecondShare returns when
 * the dialog has closed.
 */
#include "SecondShare.h"
#include "GalleryLook.h"
#include "SecondShareIds.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/DrivePickerListCtrl.h"
#include "controls/HTMLListCtrl.h"
#include "controls/KelFont.h"
#include "controls/ListCtrlStyled.h"
#include "controls/MessageBox.h"
#include "controls/TabDialog.h"
#include "controls/TGroupBox.h"
#include "controls/ToolTipCtrlEx.h"
#include "controls/xSkinButton.h"
#include "resources/AnimationIds.h"
#include "resources/ControlKitIds.h"
#include "resources/SkinButtonIds.h"
#include <memory>

namespace gallery {

namespace {

const UINT kShowExtras = WM_APP + 1;   // after the dialog is up: the tool tip, then the message box
// The tabs and the HTML list are created in code, so their places stand apart from kPlacements.
// The list's 212 to 380 leaves 12 pixels to the styled list above (ends at 200) and to the drive
// picker below (starts at 392).
const CRect kTabsPlace(16, 56, 356, 240);
const CRect kHtmlListPlace(372, 212, 744, 380);

const Placement kPlacements[] = {
    {IDC_STATICS_GROUP, CRect(16, 252, 356, 364)},
    {IDC_STATIC_TEXT_COLOUR, CRect(32, 282, 340, 304)},
    {IDC_STATIC_BACKGROUND, CRect(32, 318, 340, 348)},
    {IDC_BITMAP_GROUP, CRect(16, 376, 356, 504)},
    {IDC_BITMAP_NORMAL, CRect(32, 402, 0, 0)},
    {IDC_BITMAP_HOVER, CRect(190, 402, 0, 0)},
    {IDC_BITMAP_PRESSED, CRect(32, 452, 0, 0)},
    {IDC_BITMAP_DISABLED, CRect(190, 452, 0, 0)},
    {IDC_STYLED_LIST, CRect(372, 56, 744, 200)},
    {IDC_DRIVE_PICKER, CRect(372, 392, 744, 504)},
};

// A colour counts only if its bit is set in style; otherwise SetUpStyledList does not pass it on.
// The 0 in the background of "Green text" therefore does not mean black.
struct StyledRow {
    LPCWSTR name, size;
    DWORD style;
    COLORREF text, background;
};

const StyledRow kStyledRows[] = {
    {L"Plain row", L"12 KB", 0, 0, 0},
    {L"Coloured row", L"40 KB", LIS_TXTCOLOR | LIS_BGCOLOR, RGB(255, 255, 255), RGB(0xD0, 0x3B, 0x2F)},
    {L"Bold row", L"7 KB", LIS_BOLD, 0, 0},
    {L"Green text", L"3 KB", LIS_TXTCOLOR, RGB(0x3C, 0x9D, 0x4E), 0},
};

struct HtmlRow {
    LPCWSTR text;
    int kind;
};

// The first three rows are marked as HTML and carry tags; the last is a plain path, longer than
// the list is wide, and is marked as a path.
const HtmlRow kHtmlRows[] = {
    {L"<b>Bold</b> and <i>italic</i> words", HTMLLIST_KIND_HTML},
    {L"<font color=#D03B2F>Red</font> and <font color=#1D4F9A>blue</font> text", HTMLLIST_KIND_HTML},
    {L"A link: <font color=#0000FF><u>www.veltrix.example</u></font>", HTMLLIST_KIND_HTML},
    {L"C:\\Documents and Settings\\All Users\\Application Data\\Veltrix\\Backups\\Registry\\2026-12-27\\full.reg",
     HTMLLIST_KIND_PATH},
};

struct TabPage {
    LPCWSTR button, page;
    UINT tip;
};

// The number of rows here also sizes the dialog's page and button arrays, so a new tab needs a new
// row and free control IDs after the last page and the last button.
const TabPage kTabPages[] = {
    {L"Registry", L"Registry cleaner page", IDS_TAB_TIP_REGISTRY},
    {L"Privacy", L"Privacy cleaner page", IDS_TAB_TIP_PRIVACY},
    {L"Tune-up", L"Tune-up page", IDS_TAB_TIP_TUNE_UP},
};

// The second share's dialog. It owns everything it shows, including the tab pages and buttons that
// the tab dialog reaches through plain pointers.
class CSecondShareDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CSecondShareDialog(bool withMessageBox) : CDialog(IDD_GALLERY_SECOND), m_withMessageBox(withMessageBox) {}

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    LRESULT OnShowExtras(WPARAM, LPARAM);

private:
    void SetUpTabs();
    void SetUpStatics();
    void SetUpBitmapButtons();
    void SetUpStyledList();
    void SetUpHtmlList();
    void ShowToolTip();

    bool m_withMessageBox;
    CTGroupBox m_staticsGroup, m_bitmapGroup;
    CColorStatic m_textColour, m_background;
    CBitmapButtonXP m_bitmapNormal, m_bitmapHover, m_bitmapPressed, m_bitmapDisabled;
    CListCtrlStyled m_styledList;
    CHTMLListCtrl m_htmlList;
    // A member because the HTML list is given its address and goes on drawing after SetUpHtmlList
    // has returned.
    CImageList m_htmlImages;
    CDrivePickerListCtrl m_drivePicker;
    std::unique_ptr<CTabDialog> m_tabs;
    // AddPage gets raw pointers to these; ownership stays here. Members are destroyed in reverse
    // order, so the buttons and pages go before m_tabs.
    std::unique_ptr<CColorStatic> m_pages[std::size(kTabPages)];
    std::unique_ptr<CxSkinButton> m_tabButtons[std::size(kTabPages)];
    CToolTipCtrlEx m_tip;
    std::unique_ptr<CKelFont> m_captionFont, m_textFont;
    CBrush m_white{kWhite};
};

BEGIN_MESSAGE_MAP(CSecondShareDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(kShowExtras, &CSecondShareDialog::OnShowExtras)
END_MESSAGE_MAP()

void CSecondShareDialog::DoDataExchange(CDataExchange* dx)
{
    // Binds only the controls in the template. The tabs, the HTML list and the tool tip get their
    // windows later, from their own Create calls.
    DDX_Control(dx, IDC_STATICS_GROUP, m_staticsGroup);
    DDX_Control(dx, IDC_BITMAP_GROUP, m_bitmapGroup);
    DDX_Control(dx, IDC_STATIC_TEXT_COLOUR, m_textColour);
    DDX_Control(dx, IDC_STATIC_BACKGROUND, m_background);
    DDX_Control(dx, IDC_BITMAP_NORMAL, m_bitmapNormal);
    DDX_Control(dx, IDC_BITMAP_HOVER, m_bitmapHover);
    DDX_Control(dx, IDC_BITMAP_PRESSED, m_bitmapPressed);
    DDX_Control(dx, IDC_BITMAP_DISABLED, m_bitmapDisabled);
    DDX_Control(dx, IDC_STYLED_LIST, m_styledList);
    DDX_Control(dx, IDC_DRIVE_PICKER, m_drivePicker);
}

BOOL CSecondShareDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CKelFont::Initialize(0);
    m_captionFont.reset(CKelFont::CreateCaptionBoldFont());
    m_textFont.reset(CKelFont::CreateSize18Font());
    SizeClientArea(*this);
    SetUpBitmapButtons();   // first: the bitmaps give the buttons their sizes
    // The bitmap buttons have right 0 in kPlacements and keep the size that SizeToContent has just
    // given them.
    PlaceControls(*this, kPlacements, std::size(kPlacements), m_textFont.get());
    SetUpTabs();
    SetUpStatics();
    SetUpStyledList();
    SetUpHtmlList();
    m_drivePicker.InitList(16, DRIVEPICKER_FIXED | DRIVEPICKER_CDROM | DRIVEPICKER_REMOVABLE | DRIVEPICKER_REMOTE);
    // Posted, not sent: the handler runs from the message loop, after this function has returned.
    // A sent message would open the message box in the middle of the set-up.
    PostMessage(kShowExtras);
    m_drivePicker.SetFocus();   // the first bitmap button shows its normal face, not its focused one
    // FALSE keeps the focus set on the line above; with TRUE the dialog manager would move it to
    // the first control that takes it.
    return FALSE;
}

// Builds the tab dialog first, as it is the parent of the pages and buttons, then adds each pair,
// and calls InitTabs once all pairs are in.
void CSecondShareDialog::SetUpTabs()
{
    m_tabs = std::make_unique<CTabDialog>(IDD_GALLERY_TABS, this);
    m_tabs->Create(IDD_GALLERY_TABS, this);
    m_tabs->MoveWindow(&kTabsPlace, FALSE);
    for (size_t i = 0; i < std::size(kTabPages); ++i) {
        m_pages[i] = std::make_unique<CColorStatic>();
        m_pages[i]->Create(kTabPages[i].page, WS_CHILD, CRect(0, 0, 10, 10), m_tabs.get(), IDC_TAB_PAGE_FIRST + (UINT)i);
        m_pages[i]->SetTextColor(kCaptionText);
        m_pages[i]->SetBkColor(kWhite);
        m_tabButtons[i] = std::make_unique<CxSkinButton>();
        m_tabButtons[i]->Create(kTabPages[i].button, WS_CHILD | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 10, 10),
                                m_tabs.get(), IDC_TAB_BUTTON_FIRST + (UINT)i);
        m_tabButtons[i]->SetSkin(IDB_TAB_NORMAL, IDB_TAB_SELECTED, IDB_TAB_OVER, IDB_TAB_DISABLED, 0, IDB_TAB_MASK, 0);
        m_tabButtons[i]->SetTextColorA(kCaptionText, kWhite, kWhite);
        m_tabs->AddPage(m_pages[i].get(), m_tabButtons[i].get(), kTabPages[i].tip);
    }
    m_tabs->InitTabs();
    m_tabs->ShowWindow(SW_SHOWNOACTIVATE);
}

void CSecondShareDialog::SetUpStatics()
{
    // These colours show only because OnCtlColor leaves the two statics out of the dialog's own
    // colouring.
    m_textColour.SetTextColor(RGB(0xD0, 0x3B, 0x2F));
    m_textColour.SetBkColor(kWhite);
    m_background.SetTextColor(kWhite);
    m_background.SetBkColor(RGB(0x3C, 0x9D, 0x4E));
}

// Loads the same four faces into all four buttons, then puts two of them into a state that
// otherwise needs the mouse, so that a still picture can show it.
void CSecondShareDialog::SetUpBitmapButtons()
{
    HINSTANCE module = ::GetModuleHandleW(nullptr);
    for (CBitmapButtonXP* button : {&m_bitmapNormal, &m_bitmapHover, &m_bitmapPressed, &m_bitmapDisabled}) {
        button->LoadBitmaps(module, IDB_PUSH_NORMAL, IDB_PUSH_DOWN, IDB_PUSH_FOCUS, IDB_PUSH_DISABLED);
        button->SizeToContent();
    }
    // Attach makes the button's bitmap object the owner of the loaded handle. Only this button
    // gets a hover face, as it is the only one put into that state here.
    m_bitmapHover.m_bmpHover.Attach(::LoadBitmapW(module, MAKEINTRESOURCEW(IDB_PUSH_OVER)));
    m_bitmapHover.m_bHover = TRUE;
    // Sets the pushed look without a click, so no command is sent to the dialog.
    m_bitmapPressed.SetState(TRUE);
}

void CSecondShareDialog::SetUpStyledList()
{
    m_styledList.InsertColumn(0, L"Name", LVCFMT_LEFT, 200);
    m_styledList.InsertColumn(1, L"Size", LVCFMT_LEFT, 120);
    for (int i = 0; i < (int)std::size(kStyledRows); ++i) {
        // The row has to exist before its size text, colours and style can be set by its index.
        const StyledRow& row = kStyledRows[i];
        m_styledList.InsertItem(i, row.name);
        m_styledList.SetItem(i, 1, LVIF_TEXT, row.size, 0, 0, 0, 0);
        if (row.style & LIS_TXTCOLOR)
            m_styledList.SetItemTextColor(i, row.text, FALSE);
        if (row.style & LIS_BGCOLOR)
            m_styledList.SetItemBkColor(i, row.background, FALSE);
        m_styledList.SetItemStyle(i, row.style, FALSE);
    }
}

void CSecondShareDialog::SetUpHtmlList()
{
    m_htmlList.Create(this, kHtmlListPlace, IDC_HTML_LIST);
    m_htmlImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
    HINSTANCE module = ::GetModuleHandleW(nullptr);
    // The order of adding gives the image numbers: 0 for the startup icon and 1 for the shared DLL
    // icon. The image list keeps its own copy of the picture, and icons loaded with LR_SHARED are
    // not to be destroyed by the program.
    for (UINT icon : {IDI_CATEGORY_STARTUP, IDI_CATEGORY_SHARED_DLL})
        m_htmlImages.Add((HICON)::LoadImageW(module, MAKEINTRESOURCEW(icon), IMAGE_ICON, 16, 16, LR_SHARED));
    m_htmlList.SetImageList(&m_htmlImages);
    m_htmlList.SetExtendedStyle(HTMLLIST_STYLE_CHECKBOX | HTMLLIST_STYLE_IMAGES);
    // The images alternate through i % 2 as 0, 1, 0, 1, and each row is checked except the second
    // (i = 1). The check goes to the index that InsertItem returns.
    for (int i = 0; i < (int)std::size(kHtmlRows); ++i)
        m_htmlList.SetItemCheck(m_htmlList.InsertItem(kHtmlRows[i].text, i % 2, kHtmlRows[i].kind), i != 1);
}

// The tip of the coloured text, shown as a user brings it up: the cursor on
// the static and a mouse move there relayed to the tip.
void CSecondShareDialog::ShowToolTip()
{
    m_tip.Create(this);
    m_tip.AddTool(&m_textColour, L"A static in the colours it is given");
    // With no initial delay the tip need not wait for the cursor to rest on the static.
    m_tip.SetDelayTime(TTDT_INITIAL, 0);
    m_tip.Activate(TRUE);
    CRect place;
    m_textColour.GetWindowRect(&place);
    ::SetCursorPos(place.left + 20, place.CenterPoint().y);
    // The message names the same point as the cursor, but in the static's own coordinates: 20 from
    // the left and half the height down, which is 11 for the 22 pixels from 282 to 304. Time and
    // cursor position are filled in as they would be in a message from the queue.
    MSG move{m_textColour.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, place.Height() / 2)};
    move.time = ::GetTickCount();
    ::GetCursorPos(&move.pt);
    m_tip.RelayEvent(&move);
}

// Runs once, for the message posted by OnInitDialog. The tip comes first because DoModal of the
// message box does not return until the box is closed.
LRESULT CSecondShareDialog::OnShowExtras(WPARAM, LPARAM)
{
    ShowToolTip();
    if (m_withMessageBox) {
        CMessageBox box(this);
        box.m_strMessage = L"\n\n\n\nThe scan found 12 problems. Repair them now?";   // below the band
        box.SetOkCancel();
        box.DoModal();
        // Ends the gallery whichever button closed the box. Without a message box the dialog stays
        // open until the user closes it.
        EndDialog(IDOK);   // the gallery shown for the box ends with it
    }
    return 0;
}

BOOL CSecondShareDialog::OnEraseBkgnd(CDC* dc)
{
    PaintBackground(*this, dc, m_captionFont.get(), L"Veltrix control gallery, second share");
    return TRUE;
}

HBRUSH CSecondShareDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    // The window handles are compared, not the object addresses, so it does not matter which CWnd
    // object stands for the static. A null control falls through to the dialog's white.
    if (control && (control->m_hWnd == m_textColour.m_hWnd || control->m_hWnd == m_background.m_hWnd))
        return CDialog::OnCtlColor(dc, control, kind);   // their own colours
    dc->SetBkColor(kWhite);
    dc->SetTextColor(kCaptionText);
    return m_white;
}

} // namespace

void ShowSecondShare(bool withMessageBox)
{
    CSecondShareDialog dialog(withMessageBox);
    // The application points to a dialog on the stack only while DoModal runs; the pointer is
    // cleared before the dialog is destroyed.
    AfxGetApp()->m_pMainWnd = &dialog;
    dialog.DoModal();
    AfxGetApp()->m_pMainWnd = nullptr;
}

} // namespace gallery
