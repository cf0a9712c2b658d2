// CWinThread and AfxBeginThread: start, priority, exit code and the
// object's own deletion.
#include "classlib/Afx.h"
#include <gtest/gtest.h>
#include <atomic>

namespace {

// An upper bound for waits that should end much sooner, so a stuck thread fails the test instead
// of hanging it.
const DWORD WaitMs = 10000;

// What a procedure saw of its own thread.
struct Probe {
    // Set after the fields the procedure records, so a reader that sees true also sees those
    // values.
    std::atomic<bool> ran{false};
    DWORD threadId = 0;
    int priority = THREAD_PRIORITY_ERROR_RETURN;
    // Good for comparing only, unless the object's own deletion was turned off: otherwise it may
    // be gone once the thread ends.
    CWinThread* self = nullptr;
    UINT result = 0;
    HANDLE done = nullptr;  // set when there is no handle to wait on
};

UINT RecordAndReturn(LPVOID param)
{
    auto* probe = static_cast<Probe*>(param);
    probe->threadId = GetCurrentThreadId();
    probe->priority = GetThreadPriority(GetCurrentThread());
    probe->self = AfxGetThread();
    // The result is copied before the signals below because the probe lives on the test's stack
    // and may go as soon as done is set. Nothing may touch the probe after SetEvent.
    UINT result = probe->result;
    probe->ran = true;
    if (probe->done)
        SetEvent(probe->done);
    return result;
}

UINT ReturnFive(LPVOID) { return 5; }
// AfxEndThread does not come back, so no return follows. FALSE leaves the CWinThread object alive,
// and the starter has to delete it.
UINT EndWithSixKeepingTheObject(LPVOID) { AfxEndThread(6, FALSE); }
UINT EndWithSevenBeforeReturning(LPVOID) { AfxEndThread(7); }

DWORD ExitCode(HANDLE thread)
{
    // If the query fails, the code stays STILL_ACTIVE, which differs from the exit codes expected
    // in these tests.
    DWORD code = STILL_ACTIVE;
    GetExitCodeThread(thread, &code);
    return code;
}

} // namespace

TEST(AfxBeginThread, SuspendedThreadRunsOnlyWhenResumed)
{
    Probe probe;
    probe.result = 42;
    // Starting suspended gives time to clear m_bAutoDelete. A running thread could end and delete
    // its object before that line, leaving the pointer dangling.
    CWinThread* thread = AfxBeginThread(RecordAndReturn, &probe, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, thread->GetThreadPriority());
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(*thread, 200));
    EXPECT_FALSE(probe.ran);

    EXPECT_EQ(1u, thread->ResumeThread()) << "the previous suspend count";
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(*thread, WaitMs));
    EXPECT_TRUE(probe.ran);
    EXPECT_EQ(thread->m_nThreadID, probe.threadId);
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, probe.priority);
    EXPECT_EQ(thread, probe.self) << "AfxGetThread on the new thread";
    EXPECT_EQ(42u, ExitCode(thread->m_hThread));
    EXPECT_EQ(nullptr, AfxGetThread()) << "a thread AfxBeginThread did not start";
    // With m_bAutoDelete off the object belongs to the test, and it was needed until here for its
    // handle and id.
    delete thread;
}

TEST(AfxBeginThread, SetsThePriorityBeforeTheThreadRuns)
{
    const int priorities[] = {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                              THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                              THREAD_PRIORITY_TIME_CRITICAL};
    for (int priority : priorities) {
        Probe probe;
        // The thread runs at once and its object deletes itself, so the returned pointer cannot be
        // used to wait. The probe's own event takes its place.
        probe.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ASSERT_NE(nullptr, AfxBeginThread(RecordAndReturn, &probe, priority)) << "priority " << priority;
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(probe.done, WaitMs)) << "priority " << priority;
        EXPECT_EQ(priority, probe.priority);
        CloseHandle(probe.done);
    }
}

TEST(AfxBeginThread, ExitCodeIsTheResultOrAfxEndThreadsCode)
{
    struct Case { AFX_THREADPROC proc; DWORD exitCode; bool deletesItself; };
    const Case cases[] = {
        {ReturnFive, 5, true},
        {EndWithSixKeepingTheObject, 6, false},
        {EndWithSevenBeforeReturning, 7, true},
    };
    for (const Case& c : cases) {
        // m_bAutoDelete stays on: the handle is duplicated before the thread runs.
        CWinThread* thread = AfxBeginThread(c.proc, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, thread);
        EXPECT_TRUE(thread->m_bAutoDelete);
        HANDLE own = nullptr;
        // The thread closes its object's handle as it deletes itself, so waiting and reading the
        // exit code need a second handle, made while the thread is still suspended.
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &own, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS));
        HANDLE original = thread->m_hThread;
        thread->ResumeThread();
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(own, WaitMs));
        EXPECT_EQ(c.exitCode, ExitCode(own));
        DWORD flags;
        // The original is used here only as a number: the query fails once that handle is closed,
        // so success means that the object still exists.
        EXPECT_EQ(!c.deletesItself, GetHandleInformation(original, &flags) != FALSE)
            << "exit code " << c.exitCode << ": the object closes its handle when it deletes itself";
        if (!c.deletesItself)
            delete thread;
        CloseHandle(own);
    }
}

namespace {

// Written on the failing thread and read on this one. It keeps the pointer and not a copy, so the
// text must outlive the thread.
std::atomic<LPCWSTR> g_reportedAt{nullptr};

void RecordReport(LPCWSTR where) noexcept { g_reportedAt = where; }

UINT ThrowCException(LPVOID) { AfxThrowNotSupportedException(); }
UINT ThrowInt(LPVOID) { throw 3; }

} // namespace

TEST(AfxBeginThread, ExceptionEndsTheThreadNotTheProcessAndIsReported)
{
    AfxSetExceptionReporter(&RecordReport);
    for (AFX_THREADPROC proc : {ThrowCException, ThrowInt}) {
        // Cleared in each round, so the second exception cannot pass on the report left by the
        // first.
        g_reportedAt = nullptr;
        HANDLE thread = AfxBeginOwnedThread(proc, nullptr);
        ASSERT_NE(nullptr, thread);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, WaitMs));
        // An exception leaves no result from the procedure, and the thread then ends with code 0.
        EXPECT_EQ(0u, ExitCode(thread));
        ASSERT_NE(nullptr, g_reportedAt.load());
        EXPECT_STREQ(L"CWinThread::ThreadEntry", g_reportedAt.load());
        CloseHandle(thread);
    }
    // The reporter outlasts this test unless it is taken away, and later tests would then still
    // write to g_reportedAt.
    AfxSetExceptionReporter(nullptr);
}

TEST(AfxBeginOwnedThread, HandleOutlivesTheThreadsOwnObject)
{
    Probe probe;
    probe.result = 9;
    // The caller owns this handle and must close it. It serves for both the wait and the exit
    // code, so no suspended start is needed.
    HANDLE thread = AfxBeginOwnedThread(RecordAndReturn, &probe, THREAD_PRIORITY_BELOW_NORMAL);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, WaitMs));
    EXPECT_TRUE(probe.ran);
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, probe.priority);
    // The thread's object deleted itself and closed its handle; ours stays.
    EXPECT_EQ(9u, ExitCode(thread));
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(AfxBeginOwnedThread, GivesTheIdOfTheThreadItStarted)
{
    Probe probe;
    DWORD id = 0;
    HANDLE thread = AfxBeginOwnedThread(RecordAndReturn, &probe, THREAD_PRIORITY_NORMAL, &id);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, WaitMs));
    EXPECT_NE(0u, id);
    EXPECT_EQ(probe.threadId, id) << "the id handed back, the id the thread ran under";
    CloseHandle(thread);
}
