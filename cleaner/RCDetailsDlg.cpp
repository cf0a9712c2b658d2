/*
 * Shows either the recover list or the scan's findings, and lets the user restore checked entries,
 * with or without putting them on the ignore list. FillList picks the list and enables the actions
 * for the recover list alone. An action runs through RecoverEntries or IgnoreEntries, which leave
 * their outcome in m_lastTally and the restored records in m_restored; the user then sees a
 * message, and UpdateRemoveDB takes those records out of the stored list. m_bIgnoreMode decides
 * what the two action buttons do.
 */
#include "cleaner/RCDetailsDlg.h"
#include "foundation/state/ProgramState.h"
#include "classlib/DataExchange.h"
#include "cleaner/RegistryModuleKeys.h"
#include "cleaner/ScanCategoryRows.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "controls/PageLook.h"
#include "controls/UIFontSet.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "resources/RecoverDialogsIds.h"
#include "resources/RegistryCleanerIds.h"
#include <algorithm>

using namespace pagelook;

IMPLEMENT_DYNAMIC(CRCDetailsDlg, CRecoverListDialog)

BEGIN_MESSAGE_MAP(CRCDetailsDlg, CRecoverListDialog)
    ON_BN_CLICKED(IDC_RC_DETAILS_RECOVER, &CRCDetailsDlg::OnBnClickedBtnRecover)
    ON_BN_CLICKED(IDC_RC_DETAILS_IGNORE, &CRCDetailsDlg::OnBnClickedBtnIgnore)
    ON_BN_CLICKED(IDC_RC_DETAILS_IGNORE_MODE, &CRCDetailsDlg::OnBnClickedCheckIgnore)
    ON_BN_CLICKED(IDC_RC_DETAILS_SELECT_ALL, &CRCDetailsDlg::OnBnClickedSelAll)
END_MESSAGE_MAP()

namespace {

const wchar_t kTitle[] = L"Registry Cleaner Details - Kel Veltrix";
const wchar_t kIgnoreModeText[] = L"Ignore selected entires";
const wchar_t kSelectToIgnore[] = L"\n\n\nPlease select entries to Ignore.";
const wchar_t kSelectToRecover[] = L"\n\n\nPlease select entries to Recover";
const wchar_t kIgnored[] = L"\n\n\nEntries ignored successfully";
const wchar_t kRecovered[] = L"\n\n\nEntries recovered successfully";
constexpr CSkinnedDialog::FramePictures kFrameIds{};

// A "-" field is an empty one on the ignore list.
CString IgnoreField(const CString& field)
{
    return field == L"-" ? CString() : field;
}

} // namespace

// Keeps the pointer as given, so a scanner passed here must outlive the dialog's use of it. It may
// be null, in which case FillList leaves the list alone.
CRCDetailsDlg::CRCDetailsDlg(CVantorelScannerWrapper* scanner, CWnd* parent)
    : CRecoverListDialog(IDD_RC_DETAILS, parent, kFrameIds)
{
    m_pScanner = scanner;
}

void CRCDetailsDlg::DoDataExchange(CDataExchange* dx)
{
    CRecoverListDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RC_DETAILS_SELECT_ALL, m_selectAll);
    DDX_Control(dx, IDC_RC_DETAILS_RECOVER, m_recoverButton);
    DDX_Control(dx, IDC_RC_DETAILS_IGNORE, m_ignoreButton);
    DDX_Control(dx, IDC_RC_DETAILS_IGNORE_MODE, m_ignoreMode);
    DDX_Control(dx, IDC_RC_DETAILS_CLOSE, m_closeButton);
    DDX_Control(dx, IDC_RC_DETAILS_SELECT_ALL_LABEL, m_selectAllLabel);
    DDX_Control(dx, IDC_RC_DETAILS_IGNORE_MODE_LABEL, m_ignoreModeLabel);
}

BOOL CRCDetailsDlg::OnInitDialog()
{
    return Guarded({L"CRCDetailsDlg::OnInitDialog"}, FALSE, [&] {
        CDialog::OnInitDialog();
        InitCommon(kTitle, IDB_CLEANER_CLOSE_HOVER);
        m_title.SetFont(&m_pDlgBitmaps->m_fontTitle);
        // Sets the flag and the picture together, so the dialog opens with the mode off and the
        // box clear.
        SetIgnoreMode(false);
        m_ignoreModeLabel.SetTextColor(RGB(9, 8, 8));
        m_ignoreModeLabel.SetFont(SharedUIFonts().m_pSize15Font);
        m_ignoreModeLabel.SetWindowText(kIgnoreModeText);
        SkinPushButton(m_ignoreButton, L"&Ignore");
        SkinPushButton(m_recoverButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 146, L"&Recover"));
        m_ignoreButton.SetFont(&m_pDlgBitmaps->m_fontHeading);
        m_recoverButton.SetFont(&m_pDlgBitmaps->m_fontHeading);
        if (g_bStopScan == 1)
            m_recoverButton.EnableWindow(FALSE);
        AdjustControls();
        PrepareTree({75, 0, 300, 100, 100, 0, 0}, L"FileName");
        CRect window, desktop;
        GetWindowRect(&window);
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        // Centres the window on the desktop, raised by 20 pixels. On a 1920 x 1080 desktop, a
        // window of 800 x 600 goes to 560, 220.
        SetWindowPos(nullptr, desktop.CenterPoint().x - window.Width() / 2,
                     desktop.CenterPoint().y - window.Height() / 2 - 20, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    });
}

void CRCDetailsDlg::FillList()
{
    Guarded({L"CRCDetailsDlg::FillList"}, [&] {
        DWORD findingsStored = 0;
        // A value that cannot be read counts as 0, which by itself does not keep the recover list
        // from being shown.
        if (!CProductRegistry().Get(kScanSettingsKey, kReportWrittenValue, findingsStored))
            findingsStored = 0;
        if (!m_pScanner)
            return;
        // Either flag being 1 is enough to show the scan's findings instead of the recover list.
        m_bRecoverList = g_bStopScan != 1 && findingsStored != 1;
        if (m_bRecoverList) {
            LoadRows(false);
        } else {
            m_pTreeCtrl->DeleteAllItems();
            // Emptied along with the tree, since the rows that follow are findings and have no
            // recover records behind them.
            m_records.clear();
            m_pScanner->FillResultTree(m_pTreeCtrl.get());
            m_pTreeCtrl->ResetScrollBar();
        }
        // Recovering and ignoring work on recover records, so the buttons and boxes are disabled
        // while findings are shown.
        EnableActions(m_bRecoverList, true);
    });
}

// The handlers pass false for boxesToo, which leaves the two tick boxes as they are during a run;
// FillList passes true and sets all four controls.
void CRCDetailsDlg::EnableActions(bool enable, bool boxesToo)
{
    m_recoverButton.EnableWindow(enable);
    m_ignoreButton.EnableWindow(enable);
    if (!boxesToo)
        return;
    m_selectAll.EnableWindow(enable);
    m_ignoreMode.EnableWindow(enable);
}

// The box is a button with a picture, so m_bIgnoreMode holds the real state. Changing one without
// the other would show the user the wrong mode.
void CRCDetailsDlg::SetIgnoreMode(bool on)
{
    m_bIgnoreMode = on ? 1 : 0;
    ShowBox(m_ignoreMode, on);
}

void CRCDetailsDlg::OnBnClickedCheckIgnore()
{
    Guarded({L"CRCDetailsDlg::OnBnClickedCheckIgnore"}, [&] { SetIgnoreMode(!m_bIgnoreMode); });
}

// Restores the checked rows and returns 1 if at least one was recovered. m_nRecovered and
// m_nNotRecovered add up over the dialog's runs, while m_lastTally holds this run alone for the
// message.
BYTE CRCDetailsDlg::RecoverEntries()
{
    return Guarded({L"CRCDetailsDlg::RecoverEntries"}, BYTE(0), [&]() -> BYTE {
        // Cleared before the work, so that an earlier run's answer is not taken for this one's.
        m_bSomeRowChecked = 0;
        RecoverTally tally =
            RecoverCheckedRows(*m_pTreeCtrl, m_records, m_pScanner, L"%s  : Not Recovered Successfully????");
        m_bSomeRowChecked = tally.anyChecked;
        m_nRecovered += tally.recovered;
        m_nNotRecovered += tally.notRecovered;
        // Added to, not replaced: records may still be waiting here from a removal that failed.
        m_restored.insert(m_restored.end(), tally.restored.begin(), tally.restored.end());
        LogTotals();
        m_lastTally = tally;
        return tally.recovered > 0;
    });
}

// Runs the same recovery as RecoverEntries, with a callback that puts entries on the ignore list.
// The return value tells whether an entry was added there, not whether one was recovered;
// RunIgnore goes by m_bSomeRowChecked instead.
BYTE CRCDetailsDlg::IgnoreEntries()
{
    return Guarded({L"CRCDetailsDlg::IgnoreEntries"}, BYTE(0), [&]() -> BYTE {
        m_bSomeRowChecked = 0;
        const BYTE adminFlag = m_pScanner ? m_pScanner->GetShowAdminIgnoreDb() : 0;
        BYTE added = 0;
        RecoverTally tally = RecoverCheckedRows(
            *m_pTreeCtrl, m_records, m_pScanner, L"%s  : Not Recovered Successfully????",
            [&](const CRecoverRecord& record, const CString& shownKey) {
                const LPCWSTR name = ScanCategoryText(record.category);
                // An entry whose category has no name is not added to the ignore list. The "-" of
                // an empty field is turned back into an empty text on the way.
                if (name && *name &&
                    m_pScanner->AddEntryInIgnoreDB(shownKey, IgnoreField(record.value), IgnoreField(record.data),
                                                   0, name, adminFlag))
                    added = 1;
            });
        m_bSomeRowChecked = tally.anyChecked;
        m_nRecovered += tally.recovered;
        m_nNotRecovered += tally.notRecovered;
        m_restored.insert(m_restored.end(), tally.restored.begin(), tally.restored.end());
        m_lastTally = tally;
        return added;
    });
}

void CRCDetailsDlg::UpdateRemoveDB()
{
    Guarded({L"CRCDetailsDlg::UpdateRemoveDB"}, [&] {
        if (m_restored.empty())
            return;
        // The records are forgotten only once the stored list has been rewritten. After a failure
        // they stay in m_restored, and the next call tries them again.
        if (CRecoverDatabase::RemoveRecords(m_restored))
            m_restored.clear();
        else
            AddLogEntry(L"The recover list could not be rewritten: %s", CRecoverDatabase::NewDatabasePath());
    });
}

// Returns false only for an empty list. With rows present but none checked, the user gets the same
// request to select entries, yet the result is true.
bool CRCDetailsDlg::RunIgnore()
{
    if (m_pTreeCtrl->GetItemCount() == 0) {
        ShowMessage(kSelectToIgnore);
        return false;
    }
    IgnoreEntries();
    ClearSelectAll();
    // The message is modal, so the stored list still holds the restored records until the user
    // closes it and UpdateRemoveDB runs.
    ShowMessage(m_bSomeRowChecked ? RecoverResultText(kIgnored, m_lastTally) : CString(kSelectToIgnore));
    UpdateRemoveDB();
    return true;
}

void CRCDetailsDlg::OnBnClickedBtnRecover()
{
    Guarded({L"CRCDetailsDlg::OnBnClickedBtnRecover"}, [&] {
        EnableActions(false, false);
        // With ignore mode on, this button does what Ignore does and then switches the mode off.
        if (m_bIgnoreMode) {
            if (!RunIgnore())
                return;
            SetIgnoreMode(false);
        } else {
            if (m_pTreeCtrl->GetItemCount() == 0) {
                ShowMessage(kSelectToRecover);
                return;
            }
            RecoverEntries();
            ShowMessage(m_bSomeRowChecked ? RecoverResultText(kRecovered, m_lastTally) : CString(kSelectToRecover));
            UpdateRemoveDB();
            ClearSelectAll();
        }
        EnableActions(true, false);
    });
}

void CRCDetailsDlg::OnBnClickedBtnIgnore()
{
    Guarded({L"CRCDetailsDlg::OnBnClickedBtnIgnore"}, [&] {
        EnableActions(false, false);
        if (!m_bIgnoreMode) {
            ShowMessage(L"\n\n\nTo Ignore Entries Check Out the Ignore Entries Checkbox");
            // Nothing was restored in this branch; the call picks up records left over from an
            // earlier removal that failed.
            UpdateRemoveDB();
        } else {
            // The mode stays on afterwards, unlike after the Recover button. The result is not
            // needed, as the buttons are enabled again either way.
            RunIgnore();
        }
        EnableActions(true, false);
    });
}

void CRCDetailsDlg::AdjustControls()
{
    Guarded({L"CRCDetailsDlg::AdjustControls"}, [&] {
        // Does nothing as long as the controls have no windows to measure.
        if (!m_recoverButton.m_hWnd)
            return;
        // Apart from client, these are screen rectangles. Only their widths and heights are used
        // below, so they need no conversion.
        CRect client, title, close, recover, ignore, box, ignoreBox;
        GetClientRect(&client);
        m_title.GetWindowRect(&title);
        m_closeButton.GetWindowRect(&close);
        m_recoverButton.GetWindowRect(&recover);
        m_ignoreButton.GetWindowRect(&ignore);
        m_selectAll.GetWindowRect(&box);
        m_ignoreMode.GetWindowRect(&ignoreBox);
        m_pDlgBitmaps->OnSize();
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        const UINT place = SWP_NOZORDER | SWP_NOACTIVATE;
        const int treeTop = client.top + 2 * title.Height();
        // Leaves 60 pixels for the row of buttons and boxes, which starts 20 below the tree: with
        // a client height of 500, the tree ends at 440 and the row begins at 460.
        const int treeBottom = client.bottom - 60;
        const int rowTop = treeBottom + 20;
        const int boxLeft = client.left + 20;
        // Leaves room for the select-all label. With a box 16 wide, that label runs from 41 to 102
        // and the ignore box starts at 136.
        const int ignoreBoxLeft = boxLeft + box.Width() + 100;
        // The 8 is the number of windows moved below; a further Move should raise it.
        CDeferWindowPos batch(8);
        batch.Move(&m_closeButton, nullptr, client.right - close.Width() - 12, client.top + 5, 0, 0, keep);
        // The fourth and fifth values are a width and a height, not edges: a client width of 800
        // gives 800 - 23 - 20 = 757.
        batch.Move(&m_treeFrame, nullptr, client.left + 20, treeTop, client.right - 23 - (client.left + 20),
                   treeBottom - treeTop, place);
        batch.Move(&m_recoverButton, nullptr, client.right - 23 - recover.Width(), rowTop, 0, 0, keep);
        batch.Move(&m_ignoreButton, nullptr, client.right - ignore.Width() - 150, rowTop, 0, 0, keep);
        batch.Move(&m_selectAll, nullptr, boxLeft, rowTop, 0, 0, keep);
        batch.Move(&m_selectAllLabel, nullptr, boxLeft + 21, rowTop, box.Width() + 45, box.Height(), place);
        batch.Move(&m_ignoreMode, nullptr, ignoreBoxLeft, rowTop, 0, 0, keep);
        // At least as wide as its text, which is wider than the box's 110 pixels at most DPI.
        CClientDC dc(&m_ignoreModeLabel);
        // The label's own font must be selected for the measurement to fit, and the previous one
        // goes back before the device context is released.
        CFont* previous = dc.SelectObject(SharedUIFonts().m_pSize15Font);
        const int textWidth = dc.GetTextExtent(kIgnoreModeText).cx + 4;
        dc.SelectObject(previous);
        batch.Move(&m_ignoreModeLabel, nullptr, ignoreBoxLeft + 21, rowTop,
                   std::max(ignoreBox.Width() + 110, textWidth), ignoreBox.Height(), place);
        // Ends the batch, so that the new places take effect together.
        batch.End();
    });
}

// Tells the base class what lies behind a control: white for the two box pictures, see-through for
// the title and the box labels, and the default for the rest. A new text on the page needs its id
// here to be see-through.
CRecoverListDialog::Backdrop CRCDetailsDlg::BackdropOf(int controlId) const
{
    switch (controlId) {
    case IDC_RC_DETAILS_SELECT_ALL:
    case IDC_RC_DETAILS_IGNORE_MODE:
        return Backdrop::White;
    case IDC_RECOVER_TITLE:
    case IDC_RC_DETAILS_SELECT_ALL_LABEL:
    case IDC_RC_DETAILS_IGNORE_MODE_LABEL:
        return Backdrop::Transparent;
    default:
        return Backdrop::Default;
    }
}
