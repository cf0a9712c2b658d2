/*
 * Lets the person choose what the scheduled privacy run cleans and keeps the choice as one DWORD
 * mask in the registry under HKEY_LOCAL_MACHINE. Opening fills the category tree first and then
 * ticks it from the stored mask; saving reads the mask back from the ticks and writes it to the
 * same key and value. The flag m_bSaved carries the result out: the runner reads it after the
 * modal loop, so a path that ends the dialog must leave it right. A refused or failed save shows a
 * message and leaves the dialog open.
 */
#include "suite/modules/privacytools/PrivacyGuardSchDlg.h"
#include "suite/frame/ScheduleDialogs.h"
#include "suite/modules/privacytools/PrivacyToolsIds.h"
#include "suite/controls/MessageBox.h"
#include "suite/controls/MessageBoxIds.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/foundation/ResourceManager.h"
#include "suite/foundation/ScheduleKey.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteRegistry.h"
#include "classlib/DataExchange.h"

namespace suite {

namespace {

constexpr int kPainterIds[5] = {IDC_SUITE_MSG_TOP_LEFT, IDC_SUITE_MSG_TOP_STRIP, IDC_SUITE_MSG_TOP_RIGHT,
                                IDC_SUITE_MSG_BOTTOM_LEFT, IDC_SUITE_MSG_BOTTOM_RIGHT};

constexpr BoxButtonFaces kSaveFaces = {IDB_SUITE_YESNO_NORMAL, IDB_SUITE_YESNO_DOWN,  IDB_SUITE_YESNO_DOWN,
                                       IDB_SUITE_YESNO_DISABLED, IDB_SUITE_YESNO_FOCUS, IDB_SUITE_YESNO_MASK};

constexpr wchar_t kNoScheduleKeyText[] =
    L"The schedule settings cannot be stored: the product's settings name no schedule key of its own.";
constexpr wchar_t kWriteFailedText[] = L"The privacy schedule settings could not be stored. Nothing was changed.";

} // namespace

BEGIN_MESSAGE_MAP(CPrivacyGuardSchDlg, CSkinnedBox)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_PRIVACY_SCHEDULE_SAVE, &CPrivacyGuardSchDlg::OnSave)
    ON_BN_CLICKED(IDC_PRIVACY_SCHEDULE_SELECT_ALL, &CPrivacyGuardSchDlg::OnSelectAll)
END_MESSAGE_MAP()

bool RunPrivacyScheduleDialog(CWnd* parent)
{
    // The object outlives its window, so the flag can still be read once DoModal has returned.
    CPrivacyGuardSchDlg dialog(parent);
    dialog.DoModal();
    return dialog.m_bSaved;
}

SUITE_SCHEDULE_DIALOG(IDD_PRIVACY_GUARD_SCHEDULE, RunPrivacyScheduleDialog);

CPrivacyGuardSchDlg::CPrivacyGuardSchDlg(CWnd* parent)
    : CSkinnedBox(IDD_PRIVACY_SCHEDULE, parent, kPainterIds)
{
}

void CPrivacyGuardSchDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedBox::DoDataExchange(dx);
    DDX_Control(dx, IDC_PRIVACY_SCHEDULE_TREE, m_tree);
    DDX_Control(dx, IDC_PRIVACY_SCHEDULE_SELECT_ALL, m_selectAll);
    DDX_Control(dx, IDC_PRIVACY_SCHEDULE_SAVE, m_saveButton);
}

BOOL CPrivacyGuardSchDlg::OnInitDialog()
{
    const CResourceManager strings;
    // Set before the base class initialises, so that the base already finds the hint in
    // m_strMessage.
    m_strMessage = strings.GetString(L"IDS_PRIVACY_SCHEDULE_HINT").c_str();
    CSkinnedBox::OnInitDialog();
    SuiteGuarded({L"CPrivacyGuardSchDlg::OnInitDialog"}, [&] {
        ApplyRegion();
        m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
        SetUpCloseButton();
        const std::wstring title = strings.GetString(L"IDS_PRIVACY_GUARD_SCHEDULAR_TITLE");
        SetUpTitle(title);
        SetWindowText(title.c_str());
        SkinButton(m_saveButton, kSaveFaces, strings.GetString(L"IDS_BTN_SAVE_EN"));
        LoadStripPictures(kMessageBoxStrips, kMessageBoxStripCount);
        // The tree must have its items before LoadStoredChoice can tick them. The lambda lets the
        // tree fetch its captions by key from the same string source as the title.
        m_tree.FillPrivacyTree([&](const wchar_t* key) { return strings.GetString(key); });
        LoadStoredChoice();
    });
    return TRUE;
}

void CPrivacyGuardSchDlg::LoadStoredChoice()
{
    const std::wstring key = CheckedADTScheduleKey();
    DWORD stored = 0;
    // An empty key short-circuits the read. A missing key or value falls back to 0, which ticks
    // nothing, so a first opening starts with an empty choice.
    if (key.empty() || !CRegistry().Get(key, kPrivacyScanTypeValue, stored, HKEY_LOCAL_MACHINE))
        stored = 0;
    // Every stored choice is shown, whichever groups it holds.
    m_tree.SetPrivacySetting(stored);
    if (HTREEITEM first = m_tree.GetRootItem())
        m_tree.EnsureVisible(first);
}

void CPrivacyGuardSchDlg::OnSave()
{
    SuiteGuarded({L"CPrivacyGuardSchDlg::OnSave"}, [&] {
        const DWORD mask = m_tree.GetPrivacySetting();
        m_bSaved = false;
        // An empty choice is refused before the registry is touched, so this dialog does not store
        // 0 and an earlier choice stays as it was.
        if (mask == 0) {
            Notify(CResourceManager().GetString(L"IDS_PRIVACY_MSG"));
            return;
        }
        const std::wstring key = CheckedADTScheduleKey();
        if (key.empty()) {
            AddLogEntry(L"CPrivacyGuardSchDlg::OnSave: no schedule key of the product's own; nothing stored");
            Notify(kNoScheduleKeyText);
            return;
        }
        if (!CRegistry().Set(key, kPrivacyScanTypeValue, mask, HKEY_LOCAL_MACHINE)) {
            AddLogEntry(L"CPrivacyGuardSchDlg::OnSave: PrivacyScanType could not be written");
            Notify(kWriteFailedText);
            return;
        }
        // The flag is set only after the write succeeded. EndDialog is called directly because
        // OnOK is overridden to do nothing, which also keeps the Enter key from closing the dialog
        // without a save.
        m_bSaved = true;
        EndDialog(IDOK);
    });
}

void CPrivacyGuardSchDlg::OnCancel()
{
    m_bSaved = false;
    CSkinnedBox::OnCancel();
}

void CPrivacyGuardSchDlg::OnSelectAll()
{
    try {
        // Works both ways: ticking the box ticks the whole tree, clearing it clears the tree,
        // including ticks set one by one.
        m_tree.SetCheckAll(m_selectAll.GetCheck() == BST_CHECKED);
    } catch (...) {
        AddLogEntry(L"Exception caught in  CPrivacyGuardDlg::OnBnClickedCheckSelectAll");
    }
}

void CPrivacyGuardSchDlg::Notify(const std::wstring& text)
{
    CMessageBox box(this);
    box.m_strMessage = text.c_str();
    box.DoModal();
}

HDWP CPrivacyGuardSchDlg::PlaceButtons(HDWP positions)
{
    CRect client, save, close;
    GetClientRect(&client);
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // DeferWindowPos returns null when it fails, and the batch must then be given up, so each step
    // tests positions again. The window test skips a button that is not created yet.
    if (positions && m_saveButton.m_hWnd) {
        m_saveButton.GetWindowRect(&save);
        // Keeps the button 25 pixels from the right and bottom edges: in a 600 x 400 client area
        // an 80 x 24 button goes to 495, 351. GetWindowRect gives screen coordinates, but only
        // width and height are used, so no conversion is needed.
        positions = ::DeferWindowPos(positions, m_saveButton.m_hWnd, nullptr, client.right - 25 - save.Width(),
                                     client.bottom - 25 - save.Height(), 0, 0, flags);
    }
    if (positions && m_closeButton.m_hWnd) {
        m_closeButton.GetWindowRect(&close);
        positions = ::DeferWindowPos(positions, m_closeButton.m_hWnd, nullptr, client.right - 12 - close.Width(), 7,
                                     0, 0, flags);
    }
    return positions;
}

HBRUSH CPrivacyGuardSchDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    if (control && control->m_hWnd == m_selectAll.m_hWnd) {
        dc->SetBkColor(RGB(255, 255, 255));
        // The brush is a member because Windows paints with it after this handler returns; a local
        // one would be gone by then.
        return static_cast<HBRUSH>(m_whiteBrush.m_hObject);
    }
    return CSkinnedBox::OnCtlColor(dc, control, kind);
}

} // namespace suite
