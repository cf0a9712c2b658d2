// The duplicate finder page's runs: the search (FindDublicateFileThread, at
// the lowest priority) and the clean of the ticked files
// (CleanDublicateFileThread, at the highest), timer 50 that shows their
// progress, and what the page shows when each ends.
#include "app/mainwin/DuplicatePage.h"
#include "app/mainwin/DuplicatePageProgress.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowIds.h"
#include "controls/MessageBox.h"
#include "foundation/logs/Guard.h"

// Starts the one worker the page may have, after waiting for an earlier one and closing its
// handle. Returns false when no thread could be started; the caller then has to undo what it
// changed on the page.
bool CDuplicatePage::StartWorker(AFX_THREADPROC proc, int priority)
{
    EndWorker();
    // Without a handle to wait on, the worker does not run at all.
    m_busy = true;
    m_hWorker = AfxBeginOwnedThread(proc, this, priority);
    m_busy = m_hWorker != nullptr;
    // The done message is posted, so it is handled only when this thread is back in its message
    // loop, by which time the handle is stored.
    m_window.SetWorker(m_hWorker);
    return m_busy;
}

// Blocks until the thread has ended. In the done handlers the worker has already posted its last
// message, so the wait is short. The window's copy of the handle is cleared before the handle is
// closed.
void CDuplicatePage::EndWorker()
{
    if (!m_hWorker)
        return;
    WaitForSingleObject(m_hWorker, INFINITE);
    m_window.SetWorker(nullptr);
    CloseHandle(m_hWorker);
    m_hWorker = nullptr;
}

void CDuplicatePage::WritePercent(LPCWSTR format, int percent)
{
    CString text;
    text.Format(format, percent);
    m_progress.SetWindowText(text);
}

// Collects all the search needs while still on the window's thread. The worker reads m_request and
// not the controls, so later changes on the page cannot reach a running search.
void CDuplicatePage::StartSearch()
{
    if (m_busy)
        return;
    m_window.m_bCleanIdle = 1;
    m_window.m_bStopDuplicate = 0;
    m_sink->Reset();
    // The list must be filled before DriveRowTexts reads it; a folder dropped before the page was
    // ever shown would otherwise give no drive rows.
    FillDriveListOnce();
    m_finder.PrepareSearch(DriveRowTexts());
    m_resultList.DeleteAllItems();

    m_request = {};
    m_request.mode = m_sourceMode;
    m_request.selectedDrives = m_selectedDrives;
    m_folderEdit.GetWindowText(m_request.folder);
    m_request.excludeRows = ExcludeRowTexts();

    m_window.m_btnScan.ShowWindow(SW_HIDE);
    m_window.ShowRunAnimation(IDC_SCAN_ANIMATION, true);
    m_window.EnableControls(false);
    m_window.m_btnStop.EnableWindow(TRUE);
    m_window.m_btnStop.ShowWindow(SW_SHOW);
    m_window.GotoDlgCtrl(&m_window.m_btnStop);
    EnableDuplicateControls(false);
    const bool folderMode = m_sourceMode == DuplicateSourceMode::BrowsedFolder ||
                            m_sourceMode == DuplicateSourceMode::DroppedFolder;
    // Without drives or a folder there is no progress to show, yet the worker still starts, and
    // its outcome leads to the message.
    if (m_sourceMode == DuplicateSourceMode::Drives || (folderMode && !m_request.folder.IsEmpty())) {
        ShowStatistics();
        m_shownPercent = 0;
        // The figure climbs by one each 100 ms, so it takes about a second to reach 10. This is
        // set before the worker starts, because from then on the sink writes the target from the
        // search thread.
        m_window.m_nDupPercentTarget = 10;
        WritePercent(L"%d%%  ", 0);
        m_window.SetTimer(kDuplicatePercentTimer, 100, nullptr);
    }
    // A failed start goes through the normal end of a search, which stops the timer and gives the
    // controls back.
    if (!StartWorker(&CDuplicatePage::FindDublicateFileThread, THREAD_PRIORITY_LOWEST))
        OnSearchDone(DuplicateSearchOutcome::NothingChosen);
}

UINT CDuplicatePage::FindDublicateFileThread(LPVOID param)
{
    auto* page = static_cast<CDuplicatePage*>(param);
    // This value stands unless the search returns one of its own.
    auto outcome = DuplicateSearchOutcome::NothingChosen;
    Guarded({L"CDublicateFileFinding::FindDublicateFileThread"},
            [&] { outcome = page->m_finder.FindDublicateFiles(page->m_request); });
    // Posted and not sent: the window's handler waits for this thread to end, so the thread must
    // not wait for the handler.
    page->m_window.PostMessage(WM_VELTRIX_DUPLICATE_SEARCH_DONE, WPARAM(outcome), 0);
    return 0;
}

void CDuplicatePage::OnPercentTimer()
{
    // Passes a stop on even while the engine reports nothing, as the sink does so only at a
    // report.
    if (m_busy && m_window.m_bStopDuplicate)
        m_finder.RequestStop();
    const std::pair<CColorStatic*, int> counters[] = {{&m_duplicatesCount, m_sink->m_duplicates},
                                                      {&m_filesCount, m_sink->m_files},
                                                      {&m_foldersCount, m_sink->m_folders}};
    for (const auto& [figure, value] : counters) {
        CString text;
        text.Format(L": %d  ", value);
        figure->SetWindowText(text);
    }
    if (m_shownPercent < m_window.m_nDupPercentTarget)
        WritePercent(L"%d%%  ", ++m_shownPercent);
}

void CDuplicatePage::ShowChoiceAgain()
{
    m_window.m_btnStop.ShowWindow(SW_HIDE);
    m_window.EnableControls(true);
    m_window.m_btnStop2.ShowWindow(SW_HIDE);
    m_window.ShowRunAnimation(IDC_SCAN_ANIMATION, false);
    m_window.m_btnScan.ShowWindow(SW_SHOW);
}

// Runs on the window's thread. The outcomes without a search return to the choice; the others turn
// the page over to the results.
void CDuplicatePage::OnSearchDone(DuplicateSearchOutcome outcome)
{
    // Comes first, so the worker is done with the finder before its rows are read here.
    EndWorker();
    m_busy = false;
    // One last call by hand, as counts reported since the last tick would be lost once the timer
    // is gone.
    OnPercentTimer();
    m_window.KillTimer(kDuplicatePercentTimer);
    switch (outcome) {
    case DuplicateSearchOutcome::NothingChosen:
        ShowChoiceAgain();
        EnableDuplicateControls(true);
        ShowMessage(L"\n\n\n\nPlease Insert File Path First.");
        return;
    case DuplicateSearchOutcome::Excluded:
        ShowChoiceAgain();
        ShowControls({&m_duplicatesCountLabel, &m_filesCountLabel, &m_foldersCountLabel, &m_duplicatesCount,
                      &m_filesCount, &m_foldersCount, &m_progressLabel, &m_progress}, SW_HIDE);
        EnableDuplicateControls(true);
        ShowMessage(L"\n\n\n\nThis path is excluded.");
        return;
    case DuplicateSearchOutcome::SearchedLastExcluded:
    case DuplicateSearchOutcome::Searched:
        break;
    }
    m_title.SetWindowText(L"Duplicate File History");
    m_window.m_btnStop.ShowWindow(SW_HIDE);
    m_window.m_btnStop2.ShowWindow(SW_HIDE);
    m_window.ShowRunAnimation(IDC_SCAN_ANIMATION, false);
    m_window.m_btnScan.ShowWindow(SW_SHOW);
    m_window.m_btnScan.EnableWindow(FALSE);
    m_window.m_btnClean.ShowWindow(SW_SHOW);
    m_window.m_btnClean.Invalidate();
    FillResultList();
    ShowControls({&m_resultList, &m_resultSelectAll, &m_resultSelectAllLabel, &m_hintSelected, &m_hintClean}, SW_SHOW);
    ShowControls({&m_driveList, &m_excludeList, &m_excludeSelectAll, &m_excludeSelectAllLabel, &m_recoverButton,
                  &m_folderEdit, &m_dropZonePicture, &m_browseButton, &m_addExcludeButton, &m_deleteFileButton,
                  &m_folderHeading}, SW_HIDE);
    m_window.EnableControls(true);
    EnableDuplicateControls(true);
    // The shown figure may lag behind: at 40 with a target of 100 it goes straight to 100 here.
    WritePercent(L"%d%% ", m_window.m_nDupPercentTarget);
    if (outcome == DuplicateSearchOutcome::SearchedLastExcluded)
        ShowMessage(L"\n\n\n\nThis path is excluded.");
}

void CDuplicatePage::StartClean()
{
    if (m_busy)
        return;
    // A stop pressed during the search is not meant for the search after the clean.
    m_window.m_bStopDuplicate = 0;
    // The user's ticks exist only in the list until now, and the cleaner works from the finder's
    // rows; the list is emptied below.
    TakeTicksFromList();
    Guarded({L"CVantorelDlg::CreateDuplicateReportName"}, [&] { m_cleaner.PrepareClean(CTime::GetCurrentTime()); });
    m_window.EnableControls(false);
    m_window.ShowRunAnimation(IDC_CLEAN_ANIMATION, true);
    if (!StartWorker(&CDuplicatePage::CleanDublicateFileThread, THREAD_PRIORITY_HIGHEST)) {
        m_window.ShowRunAnimation(IDC_CLEAN_ANIMATION, false);
        m_window.EnableControls(true);
        return;
    }
    // Only after the worker has started, so a failed start leaves the rows and their ticks in
    // view.
    m_resultList.DeleteAllItems();
}

UINT CDuplicatePage::CleanDublicateFileThread(LPVOID param)
{
    auto* page = static_cast<CDuplicatePage*>(param);
    // Stored before the message is posted and read only after EndWorker, so the two threads do not
    // use it at the same time.
    page->m_cleanResult = page->m_cleaner.CleanDublicateFiles();
    page->m_window.PostMessage(WM_VELTRIX_DUPLICATE_CLEAN_DONE, 0, 0);
    return 0;
}

void CDuplicatePage::OnCleanDone()
{
    EndWorker();
    m_busy = false;
    m_window.ShowRunAnimation(IDC_CLEAN_ANIMATION, false);
    // Nothing was ticked: the rows stay as they were, to be ticked.
    FillResultList();
    if (!m_cleanResult.nothingTicked) {
        ShowControls({&m_resultList}, SW_SHOW);
        ShowControls({&m_driveList, &m_dropHint, &m_markPicture, &m_dropZonePicture, &m_folderEdit, &m_browseButton,
                      &m_addExcludeButton, &m_folderHeading}, SW_HIDE);
    }
    m_window.m_btnScan.ShowWindow(SW_SHOW);
    m_window.EnableControls(true);
    // This text stands only if something was ticked and nothing failed; with three files left over
    // the message is "3 file(s) could not be deleted."
    CString message = L"\n\n\n\nFile deleted.";
    if (m_cleanResult.nothingTicked)
        message = L"\n\n\n\nPlease select the option(s) to delete.";
    else if (!m_cleanResult.notCleaned.empty())   // never told as deleted
        message.Format(L"\n\n\n\n%d file(s) could not be deleted.", int(m_cleanResult.notCleaned.size()));
    ShowMessage(message);
}

// Runs on the clean thread and blocks until the window has answered, so the pointer to the path
// stays valid meanwhile. Any answer but 1 counts as no.
bool CDuplicatePage::AskFromWorker(const CString& path)
{
    return m_window.SendMessage(WM_VELTRIX_DUPLICATE_ASK_DELETE, 0, LPARAM(&path)) == 1;
}

bool CDuplicatePage::AskDeleteForGood(const CString& path)
{
    CMessageBox box(&m_window);
    box.m_strMessage = L"\n\n" + path + L"\nlies on a drive without a Recycle Bin.\nDelete it for good?";
    box.SetOkCancel();
    return box.DoModal() == IDOK;
}
