// Worker threads of the class library: CWinThread owns a thread started with
// _beginthreadex and its handle; AfxBeginThread runs a procedure on one.
#pragma once
#include "classlib/Types.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

// With m_bAutoDelete (the default) the object deletes itself, closing
// m_hThread, when its thread ends; the thread may end, and the object be
// gone, before AfxBeginThread returns. A caller that waits on m_hThread or
// reads the exit code therefore either starts the thread suspended, sets
// m_bAutoDelete = FALSE, resumes it, and deletes the object when done, or
// duplicates m_hThread before resuming it.
class CWinThread {
public:
    CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread (flags: CREATE_SUSPENDED, STACK_SIZE_PARAM_IS_A_RESERVATION).
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);

    // The previous suspend count, or (DWORD)-1.
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
    operator HANDLE() const { return m_hThread; }

    // Called when the thread ends: deletes the object when m_bAutoDelete.
    virtual void Delete();

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

private:
    static unsigned __stdcall ThreadEntry(void* thread);
};

// A new thread running proc(param), its exit code proc's result. The
// priority is set before the thread runs; with CREATE_SUSPENDED in flags the
// thread waits for ResumeThread. Null when the thread cannot be started.
// An exception proc lets out is reported (AfxReportCaughtException) and ends
// the thread with exit code 0; the thread's temporary objects (CWnd::FromHandle
// and the like) are freed when it ends.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// A worker: a new thread running proc(param) at priority, and a handle of it
// the caller owns (waits on and closes); threadId, when given, receives its id
// before it runs. Null when proc does not run: then no thread is left running it.
HANDLE AfxBeginOwnedThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           DWORD* threadId = nullptr);

// Ends the calling thread at once with exitCode (no destructors of its frames
// run), deleting its CWinThread when deleteThread and m_bAutoDelete.
[[noreturn]] void AfxEndThread(UINT exitCode, BOOL deleteThread = TRUE);

// The CWinThread of the calling thread; null on a thread AfxBeginThread did not start.
CWinThread* AfxGetThread();
