/*
 * Lets the user edit a list of address rules that is held twice: as rows in the list control and
 * as records in m_rules. A row's number is the key of its record, so each handler changes both
 * sides in step. Add, Edit and Delete change only memory; Save writes the file and then has the
 * firewall object apply the rules. The network block switch goes its own way, through a request
 * sent as soon as it is clicked.
 */
#include "suite/modules/netblock/BlockedCompDlg.h"
#include "suite/controls/MessageBox.h"
#include "suite/controls/YesNoMsgBoxDlg.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/frame/MainFrame.h"
#include "suite/modules/netblock/EditBlockedCompDlg.h"
#include "suite/modules/netblock/NetBlockIds.h"
#include "suite/modules/netblock/NetworkBlockRequest.h"
#include <commctrl.h>
#include <cstdio>
#include <ctime>

namespace suite {

SUITE_MODULE_PAGE(ID_PAGE_BLOCKED, CBlockedCompDlg);

namespace {

constexpr UINT kButtons[] = {IDC_BLOCKED_ADD, IDC_BLOCKED_EDIT, IDC_BLOCKED_DELETE, IDC_BLOCKED_SAVE};

// Gives the moment a row is put in the list. A rule's record has no field for a time, so loading
// the rules again shows new times.
std::wstring ListedTime()
{
    const std::time_t now = std::time(nullptr);
    wchar_t text[64] = {};
    std::wcsftime(text, 64, L"%d %b, %Y [%H:%M:%S]", std::localtime(&now));
    return text;
}

// A folder at the path counts as well, since only the attributes are asked for.
bool FileExists(const std::wstring& path)
{
    return !path.empty() && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The language text with its one "%d" replaced by the number (the text is
// never used as a format).
std::wstring WithCount(std::wstring text, size_t count)
{
    // "Delete %d rules?" with 3 becomes "Delete 3 rules?"; a text without "%d" comes back
    // unchanged.
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(count));
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CBlockedCompDlg, CModulePage)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_BLOCKED_ADD, &CBlockedCompDlg::OnBnClickedAdd)
    ON_BN_CLICKED(IDC_BLOCKED_EDIT, &CBlockedCompDlg::OnBnClickedEdit)
    ON_BN_CLICKED(IDC_BLOCKED_DELETE, &CBlockedCompDlg::OnBnClickedDelete)
    ON_BN_CLICKED(IDC_BLOCKED_SAVE, &CBlockedCompDlg::OnBnClickedSave)
    ON_BN_CLICKED(IDC_BLOCKED_NETWORK_BLOCK, &CBlockedCompDlg::OnBnClickedEnableNetworkBlock)
END_MESSAGE_MAP()

CBlockedCompDlg::CBlockedCompDlg() = default;

// The window is destroyed here, while the members its messages use are still alive. The brush
// follows, as OnCtlColor can hand it out until the window is gone.
CBlockedCompDlg::~CBlockedCompDlg()
{
    if (m_hWnd)
        DestroyWindow();
    if (m_whiteBrush)
        ::DeleteObject(m_whiteBrush);
}

// The list view class has to be registered before the dialog is made, or its creation fails. The
// internet classes hold the IP address control, which the dialog for a single rule needs.
BOOL CBlockedCompDlg::CreatePage(CWnd* view)
{
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES};
    ::InitCommonControlsEx(&classes);
    return Create(IDD_BLOCKED_COMPUTERS, view);
}

// m_buttons follows the order of kButtons, so m_buttons[0] is Add and m_buttons[3] is Save. A new
// button needs a place in both arrays and a higher limit here.
void CBlockedCompDlg::DoDataExchange(CDataExchange* dx)
{
    CModulePage::DoDataExchange(dx);
    for (int i = 0; i < 4; ++i)
        DDX_Control(dx, kButtons[i], m_buttons[i]);
}

BOOL CBlockedCompDlg::OnInitDialog()
{
    // The base call comes first, as its data exchange attaches m_buttons to the controls that are
    // skinned below.
    CModulePage::OnInitDialog();
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
    HWND list = List();
    LVCOLUMNW column{LVCF_FMT | LVCF_TEXT | LVCF_WIDTH, LVCFMT_CENTER, 100};
    const wchar_t* headings[] = {L"Address", L"Time", L"Action"};
    for (int i = 0; i < 3; ++i) {
        column.pszText = const_cast<wchar_t*>(headings[i]);
        ::SendMessageW(list, LVM_INSERTCOLUMNW, i, (LPARAM)&column);
    }
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const SuiteUiContext& context = UiContext();
    const COLORREF text = context.Colour(SuiteColour::InnerUiButtonTextAdt);
    const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
    for (CxSkinButton& button : m_buttons) {
        button.SetSkin(context.resourceLibrary, 145, 149, 149, 146, 147, 148);
        button.SetTextColors(text, over, over);
    }
    // The switch starts from the registry value: 0 leaves the box unchecked and the four buttons
    // disabled, any other number checks it and enables them.
    DWORD block = 0;
    CRegistry().Get(kNetworkBlockKey, kNetworkBlockValue, block, HKEY_LOCAL_MACHINE);
    ::CheckDlgButton(m_hWnd, IDC_BLOCKED_NETWORK_BLOCK, block ? BST_CHECKED : BST_UNCHECKED);
    EnableButtons(block != 0);
    std::wstring installFolder;
    CRegistry().Get(CProductInfo().GetProductRegKey(), L"AppFolder", installFolder, HKEY_LOCAL_MACHINE);
    // The backslash is added only where it is lacking, so "C:\Suite" and "C:\Suite\" both lead to
    // "C:\Suite\FWDATA\NetBlocker.DB".
    if (!installFolder.empty() && installFolder.back() != L'\\')
        installFolder += L'\\';
    m_rulesPath = installFolder + L"FWDATA\\NetBlocker.DB";
    // Comes last, because the rows need the three columns and Load needs m_rulesPath.
    LoadRules();
    return TRUE;
}

void CBlockedCompDlg::RefreshStrings()
{
    struct ControlText {
        UINT id;
        const wchar_t* key;
    };
    const ControlText texts[] = {{IDC_PAGE_TITLE_STATIC, L"IDS_ENABLE_FIREWALL_EN"},
                                 {IDC_BLOCKED_NETWORK_BLOCK, L"IDS_ENABLE_NETWORK_BLOCK_EN"},
                                 {IDC_BLOCKED_ADD, L"IDS_BUTTON_ADD_EN"},
                                 {IDC_BLOCKED_EDIT, L"IDS_BTN_EDIT_EN"},
                                 {IDC_BLOCKED_DELETE, L"IDS_BTN_DELETE_EN"},
                                 {IDC_BLOCKED_SAVE, L"IDS_BTN_SAVE_EN"}};
    for (const ControlText& text : texts)
        ::SetDlgItemTextW(m_hWnd, text.id, TheArdentisApp().GetString(text.key).c_str());
    // The context keeps ownership of the font; WM_SETFONT only lends it to the controls.
    if (HFONT font = UiContext().boldDialogFont)
        for (UINT id : {IDC_PAGE_TITLE_STATIC, UINT{IDC_BLOCKED_SAVE}})
            ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, (WPARAM)font, TRUE);
}

// The title gets a hollow brush, so what is painted behind it shows through. The check box only
// has its text drawn transparent and keeps the white brush.
HBRUSH CBlockedCompDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT)
{
    const int id = wnd ? ::GetDlgCtrlID(wnd->m_hWnd) : 0;
    if (id == static_cast<int>(IDC_PAGE_TITLE_STATIC)) {
        ::SetBkMode(dc->m_hDC, TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    if (id == IDC_BLOCKED_NETWORK_BLOCK)
        ::SetBkMode(dc->m_hDC, TRANSPARENT);
    return m_whiteBrush;
}

// In a client area of 640 x 480 at (0, 0) the list is 600 x 363 at (21, 64), with columns of 280,
// 170 and 150 that add up to its width. The buttons stand 10 below it, at 437. If they are 90
// wide, Add, Edit and Delete start at 21, 121 and 221, and Save at 531, flush with the list's
// right edge.
void CBlockedCompDlg::PlaceControls(HDWP& batch, const RECT& client)
{
    const int width = client.right - client.left - 40, height = client.bottom - client.top - 117;
    const int left = client.left + 21, top = client.top + 64;
    // GetWindowRect gives screen coordinates, but only the differences are used, so the control
    // keeps its size and nothing has to be converted.
    RECT box{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_BLOCKED_NETWORK_BLOCK), &box);
    Place(batch, IDC_BLOCKED_NETWORK_BLOCK, left, client.top + 42, box.right - box.left, box.bottom - box.top);
    Place(batch, IDC_BLOCKED_LIST, left, top, width, height);
    HWND list = List();
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, width / 2 - 20);
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, width / 4 + 20);
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, width / 4);
    RECT add{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_BLOCKED_ADD), &add);
    const int buttonWidth = add.right - add.left, buttonHeight = add.bottom - add.top;
    const int buttonTop = top + height + 10;
    Place(batch, IDC_BLOCKED_ADD, left, buttonTop, buttonWidth, buttonHeight);
    Place(batch, IDC_BLOCKED_EDIT, left + buttonWidth + 10, buttonTop, buttonWidth, buttonHeight);
    Place(batch, IDC_BLOCKED_DELETE, left + 2 * (buttonWidth + 10), buttonTop, buttonWidth, buttonHeight);
    Place(batch, IDC_BLOCKED_SAVE, left + width - buttonWidth, buttonTop, buttonWidth, buttonHeight);
}

void CBlockedCompDlg::EnableButtons(bool enable)
{
    for (UINT id : kButtons)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CBlockedCompDlg::ShowMessage(const wchar_t* key)
{
    CMessageBox box(this);
    box.m_strMessage = TheArdentisApp().GetString(key).c_str();
    box.DoModal();
}

// Load replaces the store while the rows are added after those already listed. Rows and keys
// therefore agree only if the list is empty at the call.
void CBlockedCompDlg::LoadRules()
{
    if (!m_rules.Load(m_rulesPath)) {
        AddLogEntry(L"Failed to load AntiBannerUser DB: %s", m_rulesPath.c_str());
        return;
    }
    int row = ListView_GetItemCount(List());
    for (const BlockedComputerRule& rule : m_rules.Rules())
        InsertRuleRow(row++, rule);
}

void CBlockedCompDlg::InsertRuleRow(int row, const BlockedComputerRule& rule)
{
    HWND list = List();
    std::wstring texts[3] = {AddressText(rule.address), ListedTime(), rule.block ? L"Block" : L"Allow"};
    LVITEMW item{LVIF_TEXT};
    item.iItem = row;
    item.pszText = texts[0].data();
    // The list answers with the index it gave the row, and the other two columns are set on that
    // one. The control copies the texts, so the local strings may end with this method.
    row = static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&item));
    for (int column = 1; column < 3; ++column) {
        LVITEMW sub{LVIF_TEXT};
        sub.iItem = row;
        sub.iSubItem = column;
        sub.pszText = texts[column].data();
        ::SendMessageW(list, LVM_SETITEMTEXTW, row, (LPARAM)&sub);
    }
    wchar_t debug[32];
    std::swprintf(debug, 32, L">>>>> %X", rule.address);
    ::OutputDebugStringW(debug);
}

// Compares the shown texts. Every row gets its text from AddressText, as does the dialog's entry,
// so equal addresses have equal texts. A skipRow of -1 skips nothing, since rows start at 0.
bool CBlockedCompDlg::Listed(const CString& address, int skipRow) const
{
    HWND list = List();
    const int rows = ListView_GetItemCount(list);
    for (int row = 0; row < rows; ++row) {
        wchar_t text[64] = {};
        ListView_GetItemText(list, row, 0, text, 64);
        if (row != skipRow && _wcsicmp(text, address) == 0)
            return true;
    }
    return false;
}

// The search starts before the first row and goes down, so the rows come in ascending order, which
// OnBnClickedDelete relies on.
std::vector<int> CBlockedCompDlg::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = ListView_GetNextItem(List(), -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(List(), row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CBlockedCompDlg::OnBnClickedAdd()
{
    for (;;) {
        // Each turn makes a new dialog, so an entry that was refused is not kept. Only cancelling
        // or an accepted rule ends the loop.
        CEditBlockedCompDlg dialog(this);
        if (dialog.DoModal() != IDOK)
            return;
        if (dialog.m_addressText.IsEmpty()) {
            ShowMessage(L"IDS_DOMAIN_NAME_IS_EMPTY");
            continue;
        }
        if (Listed(dialog.m_addressText, -1)) {
            ShowMessage(L"IDS_THIS_RULE_ALREADY_EXISTS");
            continue;
        }
        const BlockedComputerRule rule = MakeRule(dialog.m_address, dialog.m_actionIndex != 0);
        // The row is counted before the insertion and equals the key Append picks, the number of
        // rules so far. If Append fails, no row is added.
        const int row = ListView_GetItemCount(List());
        if (m_rules.Append(rule))
            InsertRuleRow(row, rule);
        UpdateData(FALSE);
        return;
    }
}

void CBlockedCompDlg::OnBnClickedEdit()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.size() >= 2)
        return ShowMessage(L"IDS_STARTUPLIST_SELECTSINGLEENTRYMSG_EN");
    if (selected.empty())
        return ShowMessage(L"IDS_SELECT_RULES_FROM_LIST");
    const int row = selected[0];
    // The row number serves as the key. The stored rule, not the row's text, fills the dialog,
    // again on each turn after a refused entry.
    BlockedComputerRule stored{};
    if (!m_rules.Find(static_cast<uint32_t>(row), stored))
        return;
    for (;;) {
        CEditBlockedCompDlg dialog(this);
        dialog.m_address = stored.address;
        dialog.m_actionIndex = stored.block ? 1 : 0;
        if (dialog.DoModal() != IDOK)
            return;
        if (dialog.m_addressText.IsEmpty()) {
            ShowMessage(L"IDS_DOMAIN_NAME_IS_EMPTY");
            continue;
        }
        // The edited row is left out of the search, so a change from allow to block with the same
        // address is accepted.
        if (Listed(dialog.m_addressText, row)) {
            ShowMessage(L"IDS_THIS_RULE_ALREADY_EXISTS");
            continue;
        }
        const BlockedComputerRule rule = MakeRule(dialog.m_address, dialog.m_actionIndex != 0);
        // The row is taken out and put back at the same index, so the rows below keep their
        // numbers and their keys.
        ListView_DeleteItem(List(), row);
        InsertRuleRow(row, rule);
        m_rules.Replace(static_cast<uint32_t>(row), rule);
        UpdateData(FALSE);
        return;
    }
}

void CBlockedCompDlg::OnBnClickedDelete()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return ShowMessage(L"IDS_SELECT_THE_RULE");
    CYesNoMsgBoxDlg question(this);
    question.m_strMessage = WithCount(TheArdentisApp().GetString(L"IDS_FIREWALL_ONDELETE_MESSAGE"), selected.size()).c_str();
    if (question.DoModal() != IDOK)
        return;
    // The store takes all keys at once and renumbers the rest by itself.
    std::vector<uint32_t> keys(selected.begin(), selected.end());
    m_rules.Remove(keys);
    // Rows go from the bottom up, because each deletion moves the rows below it. With 1 and 3
    // selected, 3 goes first; the other way round, old row 4 would stand at 3 and be deleted
    // instead.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row)
        ListView_DeleteItem(List(), *row);
}

void CBlockedCompDlg::OnBnClickedSave()
{
    UpdateData(TRUE);
    // The folder is made if it is not there yet. The result is not looked at, since the call also
    // fails for a folder that exists.
    const size_t slash = m_rulesPath.rfind(L'\\');
    if (slash != std::wstring::npos)
        ::CreateDirectoryW(m_rulesPath.substr(0, slash).c_str(), nullptr);
    // Without a written file the firewall object is not asked to apply anything.
    if (!m_rules.Save(m_rulesPath))
        return;
    auto* frame = static_cast<CMainFrame*>(TheArdentisApp().m_pMainWnd);
    if (frame && frame->Firewall().Interface()) {
        // Cleared before ApplyRules, so that a value set during the call is not wiped afterwards.
        frame->m_firewallResultShown = 0;
        frame->Firewall().ApplyRules();
    }
}

void CBlockedCompDlg::OnBnClickedEnableNetworkBlock()
{
    // Without the firewall program the check mark is taken back and no request is sent; the
    // buttons stay as they were.
    if (!FileExists(CProductInfo().GetFirewallAppPath())) {
        ::CheckDlgButton(m_hWnd, IDC_BLOCKED_NETWORK_BLOCK, BST_UNCHECKED);
        return ShowMessage(L"IDS_INSTALL_FIREWALL_FIRST");
    }
    EnableButtons(true);
    SendNetworkBlockRequest(::IsDlgButtonChecked(m_hWnd, IDC_BLOCKED_NETWORK_BLOCK) == BST_CHECKED);
}

} // namespace suite
