// ControlGallery.exe: every control of the kit in its states, for looking at
// (scripts/capture-gallery.sh takes its pictures). Without arguments it shows
// the first share's dialog; "second" shows the second share's, and
// "second message" the suite's message box over it.
#include "GalleryIds.h"
#include "GalleryLook.h"
#include "SecondShare.h"
#include "classlib/Afx.h"
#include "controls/KelFont.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "controls/PictureExLogo.h"
#include "controls/ProgressCtrlX.h"
#include "controls/TGroupBox.h"
#include "controls/xSkinButton.h"
#include "foundation/SortClass.h"
#include "resources/AnimationIds.h"
#include "resources/SkinButtonIds.h"
#include <memory>
#include <shellapi.h>

namespace {

using gallery::kCaptionText;
using gallery::kWhite;
using gallery::Placement;

// Where each control goes, in client pixels.
const Placement kPlacements[] = {
    {IDC_BUTTONS_GROUP, CRect(16, 56, 356, 240)},
    {IDC_PUSH, CRect(32, 82, 0, 0)},
    {IDC_PUSH_DISABLED, CRect(140, 82, 0, 0)},
    {IDC_CHECK_STARTUP, CRect(32, 124, 0, 0)},
    {IDC_CHECK_SYSTEM, CRect(32, 150, 0, 0)},
    {IDC_RADIO_QUICK, CRect(192, 124, 0, 0)},
    {IDC_RADIO_DEEP, CRect(192, 150, 0, 0)},
    {IDC_TAB_REGISTRY, CRect(32, 192, 0, 0)},
    {IDC_TAB_PRIVACY, CRect(140, 192, 0, 0)},
    {IDC_PROGRESS_GROUP, CRect(16, 252, 356, 364)},
    {IDC_PROGRESS_THIRD, CRect(32, 278, 340, 300)},
    {IDC_PROGRESS_TWO_THIRDS, CRect(32, 318, 340, 340)},
    {IDC_ANIMATION_GROUP, CRect(16, 376, 356, 504)},
    {IDC_SCANNING, CRect(40, 408, 0, 0)},
    {IDC_SPINNER, CRect(140, 416, 0, 0)},
    {IDC_TREE_FRAME, CRect(372, 56, 744, 300)},
    {IDC_SORTED_LIST, CRect(372, 316, 744, 504)},
};

// Scan results: a category row per severity (the level picks the badge and
// the icon), each with its entries.
struct ScanCategory {
    LPCWSTR name;
    // Handed to InsertParent for the category row and to InsertChild for its entries, so both
    // carry the same severity.
    int level;
    // Two entries per category is fixed by the array size; an initializer with one would leave
    // null strings that the fill loop still passes on.
    struct Entry {
        LPCWSTR key, value, data;
    } entries[2];
};

const ScanCategory kScanResults[] = {
    {L"Startup Entries", 0,
     {{L"HKLM\\...\\Run", L"Updater", L"C:\\gone\\update.exe"}, {L"HKCU\\...\\Run", L"Helper", L"C:\\old\\helper.exe"}}},
    {L"Shared DLLs", 1, {{L"HKLM\\...\\SharedDLLs", L"C:\\gone\\lib.dll", L"1"}, {L"HKLM\\...\\SharedDLLs", L"C:\\x\\y.dll", L"2"}}},
    {L"Empty Keys", 2, {{L"HKLM\\SOFTWARE\\Policies", L"", L""}, {L"HKLM\\SOFTWARE\\Clients", L"", L""}}},
};

struct ListRow {
    LPCWSTR name, size, date;
};

// The names are in neither rising nor falling order (x, x, a, s), so the sort at the end of
// SetUpSortedList has rows to move.
const ListRow kListRows[] = {
    {L"x10.log", L"10", L"1/5/2021"},
    {L"x9.log", L"9", L"12/25/2020"},
    {L"a1.tmp", L"300", L"3/1/2019"},
    {L"setup.tmp", L"42", L"7/14/2022"},
};

// The first share's dialog. Its controls come from the dialog template and are bound to the
// members in DoDataExchange; OnInitDialog then gives them skins, places, fonts and contents. The
// fonts and the brush are members because the controls and the paint handlers use them for as long
// as the dialog is up.
class CGalleryDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    CGalleryDialog() : CDialog(IDD_GALLERY) {}

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    void OnDestroy();

private:
    void SetUpButtons();
    void SetUpProgress();
    void SetUpAnimations();
    void SetUpSortedList();
    void SetUpScanResults();

    CTGroupBox m_buttonsGroup, m_progressGroup, m_animationGroup;
    CxSkinButton m_push, m_pushDisabled, m_checkStartup, m_checkSystem, m_radioQuick, m_radioDeep;
    CxSkinButton m_tabRegistry, m_tabPrivacy;
    CProgressCtrlX m_progressThird, m_progressTwoThirds;
    CPictureExLogo m_scanning, m_spinner;
    CListCtrl m_sortedList;
    CStatic m_treeFrame;
    // Takes the address of m_treeFrame when the dialog is constructed, before either has a window.
    // Members are built in the order of their declaration, so the frame stays declared above the
    // tree.
    CLoomwatchTreeCtrl m_scanResults{&m_treeFrame};
    // Setting a font on a control does not hand over ownership, so these must outlive the windows
    // that use them. Both are empty until OnInitDialog fills them.
    std::unique_ptr<CKelFont> m_captionFont, m_textFont;
    // OnCtlColor returns this brush for each control it is asked about; a brush local to the
    // handler would be deleted before Windows painted with it.
    CBrush m_white{kWhite};
};

BEGIN_MESSAGE_MAP(CGalleryDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CGalleryDialog::DoDataExchange(CDataExchange* dx)
{
    // Binds the template's windows to the members. This runs from CDialog::OnInitDialog, and until
    // then the members have no window to work on. The scan results tree has no line here: it is
    // reached through its frame, m_treeFrame.
    DDX_Control(dx, IDC_BUTTONS_GROUP, m_buttonsGroup);
    DDX_Control(dx, IDC_PROGRESS_GROUP, m_progressGroup);
    DDX_Control(dx, IDC_ANIMATION_GROUP, m_animationGroup);
    DDX_Control(dx, IDC_PUSH, m_push);
    DDX_Control(dx, IDC_PUSH_DISABLED, m_pushDisabled);
    DDX_Control(dx, IDC_CHECK_STARTUP, m_checkStartup);
    DDX_Control(dx, IDC_CHECK_SYSTEM, m_checkSystem);
    DDX_Control(dx, IDC_RADIO_QUICK, m_radioQuick);
    DDX_Control(dx, IDC_RADIO_DEEP, m_radioDeep);
    DDX_Control(dx, IDC_TAB_REGISTRY, m_tabRegistry);
    DDX_Control(dx, IDC_TAB_PRIVACY, m_tabPrivacy);
    DDX_Control(dx, IDC_PROGRESS_THIRD, m_progressThird);
    DDX_Control(dx, IDC_PROGRESS_TWO_THIRDS, m_progressTwoThirds);
    DDX_Control(dx, IDC_SCANNING, m_scanning);
    DDX_Control(dx, IDC_SPINNER, m_spinner);
    DDX_Control(dx, IDC_SORTED_LIST, m_sortedList);
    DDX_Control(dx, IDC_TREE_FRAME, m_treeFrame);
}

BOOL CGalleryDialog::OnInitDialog()
{
    // The base class call runs DoDataExchange, so it has to come before anything that touches a
    // control.
    CDialog::OnInitDialog();
    // Sets language index 0 before the two font factories below are called.
    CKelFont::Initialize(0);
    m_captionFont.reset(CKelFont::CreateCaptionBoldFont());
    m_textFont.reset(CKelFont::CreateSize18Font());
    gallery::SizeClientArea(*this);
    SetUpButtons();   // first: the masks give the buttons their sizes
    // The buttons' entries have right 0 and keep the size they have at this moment. IDC_PUSH, for
    // example, is moved to (32, 82) with the width and height its mask gave it, so placing before
    // SetUpButtons would freeze the template's size instead.
    gallery::PlaceControls(*this, kPlacements, std::size(kPlacements), m_textFont.get());
    SetUpProgress();
    SetUpAnimations();
    SetUpSortedList();
    SetUpScanResults();
    // TRUE leaves the first keyboard focus to the dialog manager.
    return TRUE;
}

// Gives the buttons their bitmaps and colours from one table, then corrects the colours of those
// with a caption beside the box, and last sets states so that both faces of each kind can be seen.
void CGalleryDialog::SetUpButtons()
{
    // The button is held by reference, so SetSkin acts on the dialog's own member and not on a
    // copy.
    struct Skin {
        CxSkinButton& button;
        UINT normal, down, over, disabled, focus, mask;
    } skins[] = {
        {m_push, IDB_PUSH_NORMAL, IDB_PUSH_DOWN, IDB_PUSH_OVER, IDB_PUSH_DISABLED, IDB_PUSH_FOCUS, IDB_PUSH_MASK},
        {m_pushDisabled, IDB_PUSH_NORMAL, IDB_PUSH_DOWN, IDB_PUSH_OVER, IDB_PUSH_DISABLED, IDB_PUSH_FOCUS, IDB_PUSH_MASK},
        {m_checkStartup, IDB_CHECK_NORMAL, IDB_CHECK_DOWN, IDB_CHECK_OVER, IDB_CHECK_DISABLED, IDB_CHECK_FOCUS, IDB_CHECK_MASK},
        {m_checkSystem, IDB_CHECK_NORMAL, IDB_CHECK_DOWN, IDB_CHECK_OVER, IDB_CHECK_DISABLED, IDB_CHECK_FOCUS, IDB_CHECK_MASK},
        {m_radioQuick, IDB_RADIO_NORMAL, IDB_RADIO_DOWN, IDB_RADIO_OVER, IDB_RADIO_DISABLED, IDB_RADIO_FOCUS, IDB_RADIO_MASK},
        {m_radioDeep, IDB_RADIO_NORMAL, IDB_RADIO_DOWN, IDB_RADIO_OVER, IDB_RADIO_DISABLED, IDB_RADIO_FOCUS, IDB_RADIO_MASK},
        {m_tabRegistry, IDB_TAB_NORMAL, IDB_TAB_SELECTED, IDB_TAB_OVER, IDB_TAB_DISABLED, 0, IDB_TAB_MASK},
        {m_tabPrivacy, IDB_TAB_NORMAL, IDB_TAB_SELECTED, IDB_TAB_OVER, IDB_TAB_DISABLED, 0, IDB_TAB_MASK},
    };
    for (Skin& skin : skins) {
        // The tab rows put their selected bitmap in the down column and pass 0 for focus, as they
        // have no focus bitmap.
        skin.button.SetSkin(skin.normal, skin.down, skin.over, skin.disabled, skin.focus, skin.mask, 0, 0, 0);
        skin.button.SetTextColorA(kCaptionText, kWhite, kWhite);
    }
    // Check boxes and radio buttons: the caption right of the box.
    for (CxSkinButton* labelled : {&m_checkStartup, &m_checkSystem, &m_radioQuick, &m_radioDeep}) {
        labelled->SetTextFormat(DT_VCENTER);
        // These captions lie on the dialog's white background, where the white set in the loop
        // above could not be read, so all three colours become the caption colour.
        labelled->SetTextColorA(kCaptionText, kCaptionText, kCaptionText);
    }
    // One check box and one radio button are checked while their partners are left alone, which
    // puts both states side by side.
    m_checkStartup.SetCheck(BST_CHECKED);
    m_radioQuick.SetCheck(BST_CHECKED);
    m_tabRegistry.SetSelected(TRUE);
    m_tabRegistry.SetTextColor(kWhite);   // on the selected tab's dark face
    m_tabPrivacy.SetSelected(FALSE);
}

void CGalleryDialog::SetUpProgress()
{
    // The first bar blends two colours and stands at 1 of 3; the second runs through a list of
    // three colours and stands at 2 of 3, so more of its gradient is showing.
    m_progressThird.SetGradientColors(RGB(0x9C, 0xC3, 0xF5), RGB(0x1D, 0x4F, 0x9A));
    m_progressThird.SetRange(0, 3);
    m_progressThird.SetPos(1);
    const COLORREF stops[] = {RGB(0x3C, 0x9D, 0x4E), RGB(0xE8, 0xA3, 0x17), RGB(0xD0, 0x3B, 0x2F)};
    // The count has to match the number of entries in stops.
    m_progressTwoThirds.SetGradientColorList(3, stops);
    m_progressTwoThirds.SetRange(0, 3);
    m_progressTwoThirds.SetPos(2);
}

void CGalleryDialog::SetUpAnimations()
{
    // An animation that fails to load is simply not drawn; the other one and the rest of the
    // dialog still come up.
    if (m_scanning.Load(MAKEINTRESOURCEW(IDR_SCANNING), L"GIF"))
        m_scanning.Draw();
    if (m_spinner.Load(MAKEINTRESOURCEW(IDR_BUSY_SPINNER), L"GIF"))
        m_spinner.Draw();
}

void CGalleryDialog::SetUpSortedList()
{
    // The columns add up to 150 + 80 + 130 = 360 pixels, which fits the 372 pixels (744 - 372) the
    // list gets in kPlacements.
    m_sortedList.InsertColumn(0, L"Name", LVCFMT_LEFT, 150);
    m_sortedList.InsertColumn(1, L"Size", LVCFMT_LEFT, 80);
    m_sortedList.InsertColumn(2, L"Date", LVCFMT_LEFT, 130);
    for (int i = 0; i < (int)std::size(kListRows); ++i) {
        // InsertItem makes the row with its first column; the other two columns can be set only
        // once the row exists. Using i as the row number holds because nothing is sorted until the
        // loop is done.
        m_sortedList.InsertItem(i, kListRows[i].name);
        m_sortedList.SetItemText(i, 1, kListRows[i].size);
        m_sortedList.SetItemText(i, 2, kListRows[i].date);
    }
    // Sorts by column 0, the name. The sorter is a temporary that is gone at the end of the
    // statement, so later changes to the list are not sorted by it.
    CSortClass(&m_sortedList, 0).Sort(TRUE, CSortClass::SortText);
}

void CGalleryDialog::SetUpScanResults()
{
    // The order is tree, columns, category rows, entries: InsertChild needs the handle that
    // InsertParent returns.
    m_scanResults.InitializeTreeCtrl();
    m_scanResults.InsertColumn(0, L"Category", 0, 150);
    m_scanResults.InsertColumn(1, L"Key", 0, 150);
    m_scanResults.InsertColumn(2, L"Value", 0, 100);
    // The four columns take 150 + 150 + 100 + 150 = 550 pixels, more than the 372 pixels of the
    // frame, so the tree is wider than its view.
    m_scanResults.InsertColumn(3, L"Data", 0, 150);
    for (const ScanCategory& category : kScanResults) {
        HTREEITEM row = m_scanResults.InsertParent(category.name, category.level);
        for (const ScanCategory::Entry& entry : category.entries)
            m_scanResults.InsertChild(row, entry.key, entry.value, entry.data, L"", L"", 0, 0, category.level);
    }
    // The second category is left out of the clean, with its entries.
    m_scanResults.SetCheckAll(FALSE, m_scanResults.FindParentItem(kScanResults[1].name));
    // Comes last, when the columns and rows the scroll bar has to cover are all in.
    m_scanResults.ResetScrollBar();
}

// Paints the whole client area itself and returns TRUE, which tells Windows that no further
// erasing is needed. The caption font may still be null here; PaintBackground then keeps the font
// of the device context.
BOOL CGalleryDialog::OnEraseBkgnd(CDC* dc)
{
    gallery::PaintBackground(*this, dc, m_captionFont.get(), L"Veltrix control gallery");
    return TRUE;
}

// Gives all controls the dialog's white background and caption colour, whatever their kind. The
// brush stays owned by the dialog.
HBRUSH CGalleryDialog::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    dc->SetBkColor(kWhite);
    dc->SetTextColor(kCaptionText);
    return m_white;
}

// WM_DESTROY reaches the dialog before its child windows are destroyed, so both animations are
// stopped while their windows still exist.
void CGalleryDialog::OnDestroy()
{
    m_scanning.Stop();
    m_spinner.Stop();
}

// Chooses the dialog from the command line and runs it to its end inside InitInstance.
class CGalleryApp : public CWinApp {
public:
    CGalleryApp() : CWinApp(L"Veltrix control gallery") {}
    BOOL InitInstance() override
    {
        // The list, tree and progress window classes must be registered before a dialog template
        // that uses them is opened.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        // args[0] is the program, so the first word is args[1]. Case does not matter. "message"
        // counts only after "second"; alone it leaves both flags false and the first dialog opens.
        // Both flags are worked out before LocalFree, which releases the strings together with the
        // array.
        const bool second = count > 1 && ::lstrcmpiW(args[1], L"second") == 0;
        const bool message = second && count > 2 && ::lstrcmpiW(args[2], L"message") == 0;
        ::LocalFree(args);
        if (second) {
            gallery::ShowSecondShare(message);
            return FALSE;
        }
        CGalleryDialog dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        // The dialog lives on the stack, so the pointer is cleared before it goes out of scope.
        m_pMainWnd = nullptr;
        // FALSE ends the program without entering the main message loop; DoModal has already run a
        // loop of its own.
        return FALSE;
    }
};

CGalleryApp theApp;

} // namespace
