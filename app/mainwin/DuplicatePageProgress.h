// The duplicate search's counters and progress target as the page's timer
// 50 shows them: the engine reports them on the search thread.
#pragma once
#include "app/mainwin/DuplicatePage.h"

// The search's counters and progress target, kept for timer 50; a stop
// pressed on the page reaches the engine at its next report.
class CDuplicatePage::ProgressSink : public IDuplicateSearchSink {
public:
    ProgressSink(CVantorelDlg& window, CDuplicateFinder& finder) : m_window(window), m_finder(finder) {}
    void OnFileCount(int files) override { Count(m_files, files); }
    void OnDuplicateCount(int duplicates) override { Count(m_duplicates, duplicates); }
    void OnFolderCount(int folders) override { Count(m_folders, folders); }
    void OnProgressTarget(int percent) override
    {
        m_window.m_nDupPercentTarget = percent;
        PassStop();
    }
    void Reset() { m_files = m_duplicates = m_folders = 0; }

    std::atomic<int> m_files{0}, m_duplicates{0}, m_folders{0};

private:
    void Count(std::atomic<int>& counter, int value)
    {
        counter = value;
        PassStop();
    }
    void PassStop()
    {
        if (m_window.m_bStopDuplicate && !m_finder.StopRequested())
            m_finder.RequestStop();
    }
    CVantorelDlg& m_window;
    CDuplicateFinder& m_finder;
};
