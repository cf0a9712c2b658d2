#include "classlib/Thread.h"
#include "classlib/Exception.h"
#include "classlib/HandleMap.h"
#include <process.h>

namespace {

thread_local CWinThread* t_currentThread = nullptr;

// Frees the calling thread's temporary objects and forgets its object,
// deleting it when asked.
void ReleaseCurrentThread(BOOL deleteThread)
{
    AfxDeleteTempMaps();
    CWinThread* thread = t_currentThread;
    t_currentThread = nullptr;
    if (thread && deleteThread)
        thread->Delete();
}

} // namespace

CWinThread::~CWinThread()
{
    if (m_hThread)
        CloseHandle(m_hThread);
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

unsigned __stdcall CWinThread::ThreadEntry(void* thread)
{
    auto* self = static_cast<CWinThread*>(thread);
    t_currentThread = self;
    // The thread's boundary: an exception ends the procedure, not the process.
    UINT exitCode = 0;
    try {
        exitCode = self->m_pfnThreadProc(self->m_pThreadParams);
    } catch (CException* e) {
        e->Delete();
        AfxReportCaughtException(L"CWinThread::ThreadEntry");
    } catch (...) {
        AfxReportCaughtException(L"CWinThread::ThreadEntry");
    }
    ReleaseCurrentThread(TRUE);
    return exitCode;
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security)
{
    // Always created suspended: the handle and id are stored before the
    // thread can run (and, auto-deleting, delete this object).
    unsigned id = 0;
    uintptr_t handle = _beginthreadex(security, stackSize, &ThreadEntry, this, flags | CREATE_SUSPENDED, &id);
    if (!handle)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(handle);
    m_nThreadID = id;
    if (!(flags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security)
{
    auto* thread = new CWinThread(proc, param);
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

HANDLE AfxBeginOwnedThread(AFX_THREADPROC proc, LPVOID param, int priority, DWORD* threadId)
{
    CWinThread* thread = AfxBeginThread(proc, param, priority, 0, CREATE_SUSPENDED);
    if (!thread)
        return nullptr;
    HANDLE handle = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &handle, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)) {
        // Nobody could wait for it: the thread ends without running proc.
        thread->m_pfnThreadProc = [](LPVOID) -> UINT { return 0; };
        handle = nullptr;
    }
    if (threadId)
        *threadId = handle ? thread->m_nThreadID : 0;
    thread->ResumeThread();
    return handle;
}

void AfxEndThread(UINT exitCode, BOOL deleteThread)
{
    ReleaseCurrentThread(deleteThread);
    _endthreadex(exitCode);
}

CWinThread* AfxGetThread() { return t_currentThread; }
