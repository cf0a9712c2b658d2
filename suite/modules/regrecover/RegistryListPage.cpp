/*
 * Builds and drives a dialog page around one tree-list, leaving the reading of the list and the
 * work of the buttons to the derived page. Set-up makes the columns, disables the buttons and
 * starts two timers; the read timer then calls FillList, and clicks on the page's buttons arrive
 * at OnButton. A run given PageRunLinks serves window messages on its own thread, so timers and
 * clicks can be handled while it is still on the stack.
 */
#include "RegistryListPage.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/ChildView.h"
#include "suite/frame/MainFrame.h"
#include <algorithm>

namespace suite::regrecover {

namespace {

struct Column {
    const wchar_t* key;
    int width;
};
// The last three columns have width 0: they get a header text like the others but take no room on
// screen.
const Column kColumns[] = {
    {L"IDS_COL_SECTION_EN", 75},     {L"IDS_COL_TYPE_EN", 100},        {L"IDS_LISTHEADER_KEY_EN", 300},
    {L"IDS_LISTHEADER_VALUE_EN", 100}, {L"IDS_COL_INVALID_EN", 100},   {L"IDS_LISTHEADER_DISPNAME_EN", 0},
    {L"IDS_COL_ISCHILD_EN", 0},      {L"IDS_COL_ADMIN_EN", 0},
};

// The skin of the pages' buttons in the resource library.
constexpr UINT kButtonNormal = 542, kButtonDown = 543, kButtonOver = 543, kButtonDisabled = 548,
               kButtonFocus = 547, kButtonMask = 680;

// Both corners are turned from screen into page coordinates; a control that does not exist gives
// an empty rectangle at 0,0.
RECT ChildRect(HWND page, UINT id)
{
    RECT rect{};
    if (HWND child = ::GetDlgItem(page, id)) {
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

} // namespace

BEGIN_MESSAGE_MAP(CRegistryListPage, CModulePage)
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CRegistryListPage::CRegistryListPage(UINT templateId, const wchar_t* className, std::vector<UINT> buttons)
    : m_templateId(templateId), m_className(className), m_buttons(std::move(buttons))
{
    // Auto-reset and signalled from the start: a wait made before anything resets it returns at
    // once, and takes the signal away.
    m_doneEvent.Reset(::CreateEventW(nullptr, FALSE, TRUE, nullptr));
    m_white = ::CreateSolidBrush(RGB(255, 255, 255));
    if (!UiContext().boldDialogFont)
        TheArdentisApp().CreateFonts();
}

CRegistryListPage::~CRegistryListPage()
{
    // The window goes first, while the tree-list, the controls and the brush still exist; left to
    // a base destructor, it would outlive them.
    if (m_hWnd)
        DestroyWindow();
    m_doneEvent.Close();
    if (m_white)
        ::DeleteObject(m_white);
}

void CRegistryListPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_RC_TREE_PLACEHOLDER, m_placeholder);
    DDX_Control(dx, IDC_RC_TITLE, m_title);
    for (size_t i = 0; i < m_buttons.size() && i < std::size(m_skinned); ++i)
        DDX_Control(dx, static_cast<int>(m_buttons[i]), m_skinned[i]);
}

BOOL CRegistryListPage::OnInitDialog()
{
    CModulePage::OnInitDialog();
    Guarded(L"OnInitDialog", [&] {
        const SuiteUiContext& ui = UiContext();
        for (size_t i = 0; i < m_buttons.size() && i < std::size(m_skinned); ++i) {
            m_skinned[i].SetSkin(ui.resourceLibrary, kButtonNormal, kButtonDown, kButtonOver, kButtonDisabled,
                                 kButtonFocus, kButtonMask);
            m_skinned[i].SetTextColors(ui.Colour(SuiteColour::InnerUiButtonTextAdt),
                                       ui.Colour(SuiteColour::InnerUiButtonOverTextAdt),
                                       ui.Colour(SuiteColour::InnerUiButtonOverTextAdt));
        }
        m_tree.InitializeTreeCtrl();
        for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
            m_tree.InsertColumn(i, L"", 0, kColumns[i].width);
        CNewHeaderCtrl& header = m_tree.GetTreeCtrl().GetHeader();
        for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
            const std::wstring text = TheArdentisApp().GetString(kColumns[i].key);
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.pszText = const_cast<wchar_t*>(text.c_str());
            // The header copies the text during the call, so the local string need not outlive
            // this pass.
            header.SendMessage(HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        m_tree.ResetScrollBar();
        // Nothing in this class enables them again; that is left to the derived page.
        EnableButtons(false);
        // Repeats every second, while the read timer below is ended at its first tick.
        SetTimer(kLayoutTimer, 1000, nullptr);
        SetTimer(kReadTimer, FirstReadDelay(), nullptr);
    });
    return TRUE;
}

BOOL CRegistryListPage::OnCmdMsg(UINT id, UINT code, void* extra)
{
    if (code == BN_CLICKED && id == IDC_RC_SELECT_ALL) {
        Guarded(L"OnBnClickedCheckSelAll", [&] {
            m_tree.SetCheckAll(::IsDlgButtonChecked(m_hWnd, IDC_RC_SELECT_ALL) == BST_CHECKED);
            m_tree.GetTreeCtrl().Invalidate();
        });
        return TRUE;
    }
    // The button ids come with the constructor, so they are matched here and not in the message
    // map.
    if (code == BN_CLICKED && std::find(m_buttons.begin(), m_buttons.end(), id) != m_buttons.end()) {
        OnButton(id);
        return TRUE;
    }
    return CModulePage::OnCmdMsg(id, code, extra);
}

// The emptied tree-list also clears the select-all box. Setting a timer that is still pending
// restarts it, so two quick calls lead to one read.
void CRegistryListPage::ReloadList(UINT delayMs)
{
    Guarded(L"ReloadList", [&] {
        m_tree.DeleteAllItems();
        UpdateSelectAll();
        SetTimer(kReadTimer, delayMs, nullptr);
    });
}

void CRegistryListPage::SetStopFlag(bool stop)
{
    if (stop)
        m_stop.Request();
    else
        m_stop.Clear();
}

ScannerRunLinks CRegistryListPage::PageRunLinks()
{
    ScannerRunLinks links;
    links.send = [](const RCPipeRecord& request) { return TheArdentisApp().SendToScanner(&request, sizeof request); };
    links.pump = [] { PumpWaitingMessages(); };
    return links;
}

void CRegistryListPage::OnTimer(UINT_PTR id)
{
    Guarded(L"OnTimer", [&] {
        if (id == kReadTimer) {
            // Ended before the read, so that a read which serves messages is not entered again by
            // the same timer, and one set during the read survives.
            KillTimer(kReadTimer);
            FillList();
        } else if (id == kLayoutTimer) {
            m_tree.OnSize();
        } else {
            OnPageTimer(id);
        }
    });
    CModulePage::OnTimer(id);
}

void CRegistryListPage::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    Guarded(L"OnHScroll", [&] { m_tree.OnHScroll(code, pos, bar); });
    CModulePage::OnHScroll(code, pos, bar);
}

HBRUSH CRegistryListPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT)
{
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    // These two draw no background of their own, so what the page painted shows behind their text;
    // the rest get the white brush, which the page keeps and deletes.
    if (id == IDC_RC_TITLE || id == IDC_RC_SELECT_ALL_LABEL) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return m_white;
}

// In a client area of 800 by 600 at 0,0 the tree is 755 by 490 at 30,50, so it ends at 785,540. A
// first button 100 wide goes to 685,552 and the next one ends at 680. The lower bound of 0 keeps a
// very small window from giving negative sizes.
void CRegistryListPage::PlaceControls(HDWP& batch, const RECT& client)
{
    const int treeLeft = client.left + 30, treeTop = client.top + 50;
    const int treeWidth = std::max(0, int(client.right) - 45), treeHeight = std::max(0, int(client.bottom) - 110);
    Place(batch, IDC_RC_TREE_PLACEHOLDER, treeLeft, treeTop, treeWidth, treeHeight);
    const int treeRight = treeLeft + treeWidth, treeBottom = treeTop + treeHeight;
    int right = treeRight;
    for (UINT id : m_buttons) {
        const RECT button = ChildRect(m_hWnd, id);
        const int width = button.right - button.left, height = button.bottom - button.top;
        Place(batch, id, right - width, treeBottom + 12, width, height);
        right -= width + 5;
    }
    const RECT box = ChildRect(m_hWnd, IDC_RC_SELECT_ALL), label = ChildRect(m_hWnd, IDC_RC_SELECT_ALL_LABEL);
    const int boxWidth = box.right - box.left;
    Place(batch, IDC_RC_SELECT_ALL, treeLeft, treeBottom + 5, boxWidth, box.bottom - box.top);
    Place(batch, IDC_RC_SELECT_ALL_LABEL, treeLeft + boxWidth + 3, treeBottom + 5 + 1, label.right - label.left,
          label.bottom - label.top);
}

void CRegistryListPage::PaintContent(HDC, const RECT&)
{
    // The tree-list follows its placeholder once it moved.
    const RECT placeholder = ChildRect(m_hWnd, IDC_RC_TREE_PLACEHOLDER);
    if (!::EqualRect(&placeholder, &m_laidOut) && m_tree.IsInitialized()) {
        // Stored before the layout, so a paint that the layout causes finds the rectangle
        // unchanged and does not lay out again.
        m_laidOut = placeholder;
        m_tree.OnSize();
    }
}

void CRegistryListPage::SetText(UINT id, const wchar_t* key)
{
    HWND control = ::GetDlgItem(m_hWnd, id);
    if (!control)
        return;
    if (HFONT font = UiContext().boldDialogFont)
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ::SetWindowTextW(control, TheArdentisApp().GetString(key).c_str());
}

void CRegistryListPage::EnableNavigation(bool enable)
{
    CChildView* view = dynamic_cast<CChildView*>(GetParent());
    CMainFrame* frame = view ? dynamic_cast<CMainFrame*>(view->GetParent()) : nullptr;
    if (frame)
        frame->EnableOutlookControl(enable);
}

void CRegistryListPage::EnableButtons(bool enable)
{
    for (UINT id : m_buttons)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CRegistryListPage::ShowMessage(const wchar_t* key)
{
    CMessageBox box(this);
    box.m_strMessage = TheArdentisApp().GetString(key).c_str();
    box.DoModal();
}

void CRegistryListPage::UpdateSelectAll()
{
    ::CheckDlgButton(m_hWnd, IDC_RC_SELECT_ALL, m_tree.GetItemCount() > 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CRegistryListPage::UncheckSelectAll() { ::CheckDlgButton(m_hWnd, IDC_RC_SELECT_ALL, BST_UNCHECKED); }

// A group that exists keeps the image it was made with; groupImage counts only for a new one.
HTREEITEM CRegistryListPage::GroupRow(const CString& name, int groupImage)
{
    HTREEITEM group = m_tree.FindParentItem(name);
    return group ? group : m_tree.InsertParent(name, groupImage);
}

// Only the entry rows' own boxes count, so a checked group without checked entries adds nothing.
// Messages are served once per group to keep the window responsive in a long walk.
std::vector<HTREEITEM> CRegistryListPage::CheckedEntryRows()
{
    std::vector<HTREEITEM> rows;
    for (HTREEITEM group = m_tree.GetRootItem(); group; group = m_tree.GetNextItem(group, TVGN_NEXT)) {
        PumpWaitingMessages();
        for (HTREEITEM row = m_tree.GetChildItem(group); row; row = m_tree.GetNextItem(row, TVGN_NEXT))
            if (m_tree.GetCheck(row))
                rows.push_back(row);
    }
    return rows;
}

// Takes entry rows, each once: deleting a group row would delete its children too and leave their
// handles invalid.
void CRegistryListPage::DeleteRows(const std::vector<HTREEITEM>& rows)
{
    for (HTREEITEM row : rows)
        m_tree.DeleteItem(row);
    for (HTREEITEM group = m_tree.GetRootItem(); group;) {
        // Fetched first, because a deleted group can no longer be asked for its neighbour.
        HTREEITEM next = m_tree.GetNextItem(group, TVGN_NEXT);
        if (!m_tree.GetChildItem(group))
            m_tree.DeleteItem(group);
        group = next;
    }
    m_tree.ResetScrollBar();
    m_tree.GetTreeCtrl().Invalidate();
}

} // namespace suite::regrecover
