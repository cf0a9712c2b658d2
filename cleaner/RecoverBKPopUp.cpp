/*
 * Runs the modal dialog that restores entries from the backup index files named in the scan
 * driver's two lists. The scanner is handed over before the dialog runs; initialisation then lays
 * out the controls and prepares the tree, whose rows come from FillRecoverList. A Recover click
 * first restores the checked rows, then takes what came back out of the recover databases, and
 * last looks for index files that are no longer needed. That order matters, since the later steps
 * work from the result of the restore.
 */
#include "cleaner/RecoverBKPopUp.h"
#include "foundation/state/ProgramState.h"
#include "classlib/DataExchange.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "controls/DialogRectHolder.h"
#include "controls/PageLook.h"
#include "controls/UIFontSet.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/backups/RecoverFile.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "resources/RecoverDialogsIds.h"
#include "resources/RegistryCleanerIds.h"

using namespace pagelook;

BEGIN_MESSAGE_MAP(CRecoverBKPopUp, CRecoverListDialog)
    ON_BN_CLICKED(IDC_RECOVER_POPUP_RECOVER, &CRecoverBKPopUp::OnBnClickedRecover)
    ON_BN_CLICKED(IDC_RECOVER_POPUP_SELECT_ALL, &CRecoverBKPopUp::OnBnClickedSelAll)
    ON_BN_CLICKED(IDC_RECOVER_POPUP_CANCEL, &CRecoverBKPopUp::OnCancel)
    ON_BN_CLICKED(IDC_RECOVER_POPUP_CLOSE, &CRecoverBKPopUp::OnCancel)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const wchar_t kTitle[] = L"Recover Backup";
constexpr CSkinnedDialog::FramePictures kFrameIds{0, IDC_RECOVER_FRAME_CAPTION, 0, 0, 0, IDC_RECOVER_FRAME_CLOSE,
                           IDC_RECOVER_FRAME_BOTTOM_LEFT, IDC_RECOVER_FRAME_BOTTOM_RIGHT, 0, 0};

} // namespace

void ShowRecoverBackupPopUp(CVantorelScannerWrapper& scanner, CWnd*)
{
    // DoModal returns only when the dialog has closed, so the borrowed scanner has to live just as
    // long as this call. It is set first because the Recover handler uses it.
    Guarded({L"CRecoverBKPopUp::DoModal()"}, [&] {
        CRecoverBKPopUp popUp;
        popUp.SetScanner(&scanner);
        popUp.DoModal();
    });
}

CRecoverBKPopUp::CRecoverBKPopUp(CWnd* parent) : CRecoverListDialog(IDD_RECOVER_POPUP, parent, kFrameIds) {}

void CRecoverBKPopUp::DoDataExchange(CDataExchange* dx)
{
    CRecoverListDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RECOVER_POPUP_CANCEL, m_cancelButton);
    DDX_Control(dx, IDC_RECOVER_POPUP_RECOVER, m_recoverButton);
    DDX_Control(dx, IDC_RECOVER_POPUP_SELECT_ALL, m_selectAll);
    DDX_Control(dx, IDC_RECOVER_POPUP_CLOSE, m_closeButton);
    DDX_Control(dx, IDC_RECOVER_POPUP_SELECT_ALL_LABEL, m_selectAllLabel);
}

BOOL CRecoverBKPopUp::OnInitDialog()
{
    return Guarded({L"CRecoverBKPopUp::OnInitDialog()"}, FALSE, [&] {
        // The base call runs DoDataExchange, which attaches the button members to their windows;
        // skinning, fonts and layout below need those windows.
        CDialog::OnInitDialog();
        InitCommon(kTitle, IDB_CLEANER_CLOSE_HOVER);
        m_title.SetFont(SharedUIFonts().m_pSize12BoldFont);
        SkinPushButton(m_cancelButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, IDS_CLEANER_CANCEL, L"&Cancel"));
        SkinPushButton(m_recoverButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 146, L"&Recover"));
        m_cancelButton.SetFont(&m_pDlgBitmaps->m_fontHeading);
        m_recoverButton.SetFont(&m_pDlgBitmaps->m_fontHeading);
        // The layout sizes the tree's frame before the tree's columns are prepared in it.
        AdjustControls();
        PrepareTree({75, 0, 300, 100, 75, 0, 0}, L"File Name");
        return TRUE;
    });
}

void CRecoverBKPopUp::FillRecoverList()
{
    Guarded({L"CRecoverBKPopUp::FillRecoverList()"}, [&] { LoadRows(true); });
}

void CRecoverBKPopUp::OnBnClickedRecover()
{
    Guarded({L"CRecoverBKPopUp::OnBnClickedRecover()"}, [&] {
        if (m_pTreeCtrl->GetItemCount() == 0) {
            ShowMessage(L"\n\n\nThere are no entries to Recover");
            return;
        }
        // Stays disabled until the run is over, so a second click cannot start another run over
        // the same rows.
        m_recoverButton.EnableWindow(FALSE);
        RecoverTally tally =
            RecoverCheckedRows(*m_pTreeCtrl, m_records, m_pScanner, L"%s  :   Not Recovered Successfully????");
        // The members feed LogTotals below and are set back to zero at the end, so each click logs
        // its own run.
        m_nRecovered += tally.recovered;
        m_nNotRecovered += tally.notRecovered;
        // The recover databases record the same removals: what came back
        // leaves them too, so that it is not offered again.
        if (!tally.restored.empty() && !CRecoverDatabase::RemoveRecords(tally.restored))
            AddLogEntry(L"The recover list could not be rewritten: %s", CRecoverDatabase::NewDatabasePath());
        ClearSelectAll();
        // With no row checked the user is asked to select some. Otherwise the text is built from
        // the tally, so a run in which some entries failed goes through RecoverResultText as well.
        ShowMessage(tally.anyChecked ? RecoverResultText(L"\n\n\nEntries recovered successfully", tally)
                                     : CString(L"\n\n\nPlease select the entries to Recover"));
        // Runs after the restore, so that CanStillRestore judges the entries as they stand now.
        // Without a scanner there are no lists of index names, and no file is looked at.
        if (m_pScanner) {
            const CString folder = CCPUInfo().GetInstallPath();
            CleanUpStores(folder + L"BackupDB\\", m_pScanner->m_arrOldBackupDBNames, true);
            CleanUpStores(folder + L"NewBackupDB\\", m_pScanner->m_arrNewBackupDBNames, false);
        }
        LogTotals();
        m_recoverButton.EnableWindow(TRUE);
        m_nRecovered = m_nNotRecovered = 0;
    });
}

// Deletes an index file only when it loads, holds nothing but records, and has no record that can
// still be restored. A file that fails one of these tests is passed over and the loop goes on with
// the next name. For example, with three records of which the second can still be restored, the
// file stays and the third record is not checked.
void CRecoverBKPopUp::CleanUpStores(const CString& folder, const CStringArray& names, bool oldFormat)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString path = folder + names[i];
        // The two formats differ in both record length and line ending: five lines ending in LF
        // for the old one, six ending in CR LF for the new one. The flag must therefore match the
        // folder and list passed in.
        CRecoverFile index(path, oldFormat ? CRecoverDatabase::Format::Old5Lines : CRecoverDatabase::Format::New6Lines,
                           oldFormat ? L"\n" : L"\r\n");
        {
            // The inner scope ends the lock once the index is loaded; continue releases it as
            // well. The checks below work on the records held by index.
            CRecoverDatabaseLock lock(CRecoverDatabase::MutexName());
            if (index.Load() != CRecoverFile::State::Loaded)
                continue;
        }
        // Lines that are no record were not understood: the file stays.
        if (!index.IsWhole())
            continue;
        bool needed = false;
        for (const CRecoverRecord& record : index.Records())
            if (m_pScanner->CanStillRestore(record)) {
                needed = true;
                break;
            }
        // A whole index without records also ends up here with needed still false and is deleted.
        if (!needed)
            DeleteFileW(path);
    }
}

void CRecoverBKPopUp::AdjustControls()
{
    Guarded({L"CRecoverBKPopUp::AdjustControls()"}, [&] {
        // A layout call can come before the controls are attached; there is nothing to measure
        // then.
        if (!m_recoverButton.m_hWnd)
            return;
        CRect client, title, close, cancel, recover, box;
        // These rectangles are in screen coordinates, so only their widths and heights are used
        // below. Positions are computed from the client rectangle.
        GetClientRect(&client);
        m_title.GetWindowRect(&title);
        m_closeButton.GetWindowRect(&close);
        m_cancelButton.GetWindowRect(&cancel);
        m_recoverButton.GetWindowRect(&recover);
        m_selectAll.GetWindowRect(&box);
        m_pDlgBitmaps->OnSize();
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        // Seven windows are moved in one batch. Keep this number in step with the Move calls
        // below.
        CDeferWindowPos batch(7);
        batch.Move(&m_title, nullptr, client.left + 20, client.top + 7, 0, 0, keep);
        batch.Move(&m_closeButton, nullptr, client.right - close.Width() - 7, client.top + 5, 0, 0, keep);
        batch.Move(&m_cancelButton, nullptr, client.right - cancel.Width() - 23,
                   client.bottom - cancel.Height() - 23, 0, 0, keep);
        // Placed from the Cancel button's width: its right edge is at client.right -
        // cancel.Width() - 33, which leaves 10 pixels before Cancel, whose left edge is at
        // client.right - cancel.Width() - 23.
        batch.Move(&m_recoverButton, nullptr, client.right - cancel.Width() - recover.Width() - 33,
                   client.bottom - recover.Height() - 23, 0, 0, keep);
        const int treeTop = client.top + title.Height() + 30;
        // The frame is the one control here that is resized. In a client 600 wide it runs from 20
        // to 577, a width of 557, and its bottom stays 17 pixels above the Recover button.
        batch.Move(&m_treeFrame, nullptr, client.left + 20, treeTop, client.right - 23 - (client.left + 20),
                   client.bottom - recover.Height() - 40 - treeTop, SWP_NOZORDER | SWP_NOACTIVATE);
        const int boxTop = client.bottom - box.Height() - 25;
        batch.Move(&m_selectAll, nullptr, client.left + 20, boxTop, 0, 0, keep);
        batch.Move(&m_selectAllLabel, nullptr, client.left + 20 + box.Width() + 5, boxTop, 0, 0, keep);
        batch.End();
    });
}

BOOL CRecoverBKPopUp::OnEraseBkgnd(CDC* dc)
{
    // The base handler is not called, so its background brush does not cover the painted band.
    return Guarded({L"CRecoverBKPopUp::OnEraseBkgnd()"}, FALSE, [&] {
        CDialogRectHolder(this).PaintDialogBand(dc);
        return FALSE;
    });
}

CRecoverListDialog::Backdrop CRecoverBKPopUp::BackdropOf(int controlId) const
{
    // The check box and its label share the white backdrop so that they look like one piece; an id
    // not listed here gets the default.
    switch (controlId) {
    case IDC_RECOVER_POPUP_SELECT_ALL:
    case IDC_RECOVER_POPUP_SELECT_ALL_LABEL:
        return Backdrop::White;
    case IDC_RECOVER_TITLE:
        return Backdrop::Transparent;
    default:
        return Backdrop::Default;
    }
}
