/*
 * Runs a page's long work on a second thread while a timer on the window's thread follows it. The
 * two meet in the atomic m_bRunning: the worker clears it last, and the next tick sees that, waits
 * for the thread to end and lets the page finish.
 */
#include "cleaner/CleanerWorkerPage.h"
#include "classlib/Thread.h"
#include "foundation/logs/Guard.h"

IMPLEMENT_DYNAMIC(CCleanerWorkerPage, CCleanerPage)

BEGIN_MESSAGE_MAP(CCleanerWorkerPage, CCleanerPage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCleanerWorkerPage::CCleanerWorkerPage(UINT templateId, CWnd* parent, LPCWSTR workerSite)
    : CCleanerPage(templateId, parent), m_workerSite(workerSite)
{
}

CCleanerWorkerPage::~CCleanerWorkerPage()
{
    Guarded({L"CCleanerWorkerPage::~CCleanerWorkerPage"}, [&] { WaitForWorker(); });
}

bool CCleanerWorkerPage::StartWorker()
{
    WaitForWorker();
    // Set before the thread exists; set afterwards, it could overwrite the worker's own false and
    // the run would never end.
    m_bRunning = true;
    SetTimer(kProgressTimer, 10, nullptr);
    m_hWorker = AfxBeginOwnedThread(WorkerEntry, this);
    if (!m_hWorker)
        m_bRunning = false;
    return m_hWorker != nullptr;
}

UINT CCleanerWorkerPage::WorkerEntry(LPVOID param)
{
    auto* page = static_cast<CCleanerWorkerPage*>(param);
    Guarded({page->m_workerSite}, [&] {
        ::Sleep(200);
        page->DoWork();
    });
    page->m_bRunning = false;
    return 0;
}

void CCleanerWorkerPage::WaitForWorker()
{
    if (!m_hWorker)
        return;
    ::WaitForSingleObject(m_hWorker, INFINITE);
    ::CloseHandle(m_hWorker);
    m_hWorker = nullptr;
}

void CCleanerWorkerPage::OnTimer(UINT_PTR id)
{
    Guarded({L"CCleanerWorkerPage::OnTimer"}, [&] {
        if (id != kProgressTimer)
            return;
        if (m_bRunning) {
            OnWorkerTick();
            return;
        }
        // Stopped first, since OnWorkerDone may open a modal box whose message loop would deliver
        // further ticks.
        KillTimer(kProgressTimer);
        WaitForWorker();
        OnWorkerDone();
    });
}

CString CCleanerWorkerPage::WithReason(const CString& alone, const CString& reason)
{
    if (reason.IsEmpty())
        return alone;
    // For example, "\n\nFailed." with the reason "disk full" gives "\nFailed.\nDisk full."
    CString why = reason;
    why.SetAt(0, static_cast<wchar_t>(::towupper(why[0])));
    return (alone.Left(1) == L"\n" ? alone.Mid(1) : alone) + L"\n" + why + L".";
}
