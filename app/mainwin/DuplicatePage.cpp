// The main window's entries of the duplicate finder's page: Scan and Clean on
// the page, its commands, the ends of its workers and the file drop, all
// handed to the page object (DuplicatePage.h).
#include "app/mainwin/DuplicatePage.h"
#include "app/mainwin/MainWindowControls.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include <shellapi.h>

CDuplicatePage& CVantorelDlg::DuplicatePage()
{
    // The page's controls, fonts, skins and exclude list are set up on first
    // use, not while the main window starts.
    if (!m_pDuplicatePage) {
        // Its runs show the boost run's animations beside Stop.
        EnsureBoostPage();
        // Init binds the page to these controls, so they have to be made before it runs.
        EnsureDuplicatePageControls();
        // The pointer is set before Init, so a list notification arriving while Init fills the
        // drive list already finds the page.
        m_pDuplicatePage = std::make_unique<CDuplicatePage>(*this, CCPUInfo().GetInstallPath());
        m_pDuplicatePage->Init();
    }
    return *m_pDuplicatePage;
}

// Does not create the page: until it has been opened, there is nothing to search and the call does
// nothing.
void CVantorelDlg::StartDuplicateSearch()
{
    if (m_pDuplicatePage)
        m_pDuplicatePage->StartSearch();
}

void CVantorelDlg::StartDuplicateClean()
{
    if (m_pDuplicatePage)
        m_pDuplicatePage->StartClean();
}

// Clearing the boost mode also lets OnDropFiles accept folders, which it refuses while that mode
// is 1. The other pages' controls are hidden before the page is fetched, and the fetch builds it
// on the first visit.
void CVantorelDlg::OnFindDuplicate()
{
    Guarded({L"CVantorelDlg::OnFindDuplicate"}, [&] {
        m_bBoostMode = 0;
        HideHomePageControls();
        HideBoostControls();
        ShowReportsControls(false);
        DuplicatePage().OnFindDuplicate();
    });
}

void CVantorelDlg::OnDriveListItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    Guarded({L"CVantorelDlg::OnDriveListItemChanged"}, [&] {
        if (m_pDuplicatePage)
            m_pDuplicatePage->OnDriveListItemChanged();
    });
}

// Needs the page to exist, as do the four command handlers after it: their controls are made only
// when the page is first opened.
void CVantorelDlg::OnBrowseScanFolder()
{
    Guarded({L"CVantorelDlg::OnBrowseScanFolder"}, [&] { m_pDuplicatePage->OnBrowseScanFolder(); });
}

void CVantorelDlg::OnAddExcludeFolder()
{
    Guarded({L"CVantorelDlg::OnAddExcludeFolder"}, [&] { m_pDuplicatePage->OnAddExcludeFolder(); });
}

void CVantorelDlg::OnRecoverExcludeFolders()
{
    Guarded({L"CVantorelDlg::OnRecoverExcludeFolders"}, [&] { m_pDuplicatePage->OnRecoverExcludeFolders(); });
}

void CVantorelDlg::OnSelectAllDuplicates()
{
    Guarded({L"CVantorelDlg::OnSelectAllDuplicates"}, [&] { m_pDuplicatePage->OnSelectAllDuplicates(); });
}

void CVantorelDlg::OnSelectAllExcludes()
{
    Guarded({L"CVantorelDlg::OnSelectAllExcludes"}, [&] { m_pDuplicatePage->OnSelectAllExcludes(); });
}

// Without a page nothing is lost by skipping this, since Init loads the exclude list itself.
void CVantorelDlg::ReadExcludeDB()
{
    if (m_pDuplicatePage)
        m_pDuplicatePage->ReadExcludeDB();
}

LRESULT CVantorelDlg::OnDuplicateSearchDone(WPARAM outcome, LPARAM)
{
    Guarded({L"CVantorelDlg::OnDuplicateSearchDone"},
            [&] { m_pDuplicatePage->OnSearchDone(static_cast<DuplicateSearchOutcome>(outcome)); });
    // A close requested while the worker ran is carried out here, after the page has handled the
    // end of its run. The test stands outside Guarded so that an exception in the page does not
    // keep the window from closing.
    if (m_bCloseRequested)
        EndAfterWorker();
    return 0;
}

LRESULT CVantorelDlg::OnDuplicateCleanDone(WPARAM, LPARAM)
{
    Guarded({L"CVantorelDlg::OnDuplicateCleanDone"}, [&] { m_pDuplicatePage->OnCleanDone(); });
    if (m_bCloseRequested)
        EndAfterWorker();
    return 0;
}

// The clean thread sends this message and waits for the answer, so its path stays valid while the
// question is open. If asking fails, the fallback 0 means the file is not deleted for good.
LRESULT CVantorelDlg::OnDuplicateAskDelete(WPARAM, LPARAM path)
{
    return Guarded({L"CVantorelDlg::OnDuplicateAskDelete"}, LRESULT(0), [&]() -> LRESULT {
        return m_pDuplicatePage->AskDeleteForGood(*reinterpret_cast<const CString*>(path)) ? 1 : 0;
    });
}

LRESULT CVantorelDlg::OnDropFiles(WPARAM wParam, LPARAM)
{
    Guarded({L"CVantorelDlg::OnDropFiles"}, [&] {
        AddLogEntry(L"Inside OnDropFiles ");
        const HDROP drop = HDROP(wParam);
        if (m_bBoostMode == 1) {
            AddLogEntry(L"REturn ");
        } else {
            wchar_t path[MAX_PATH + 1] = {};
            // Index 0 takes just the first dropped item; others in the same drop are ignored. A
            // result of 0 means no path was copied, and then no search starts.
            if (DragQueryFileW(drop, 0, path, MAX_PATH) > 0)
                DuplicatePage().OnDroppedFolder(path);
        }
    });
    // Frees the drop's memory, which the receiver of the message owns. It stands outside Guarded
    // so that a refused drop or an exception releases it too.
    DragFinish(HDROP(wParam));
    return 0;
}
