// The synchronisation objects, between this thread and others.
#include "classlib/Afx.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Runs work on a thread of its own to its end and gives its result.
template <class Work>
auto OnOtherThread(Work work)
{
    // The result type needs a default value, so work cannot return void. The join makes the
    // thread's write visible before the result is read.
    decltype(work()) result{};
    std::thread([&] { result = work(); }).join();
    return result;
}

} // namespace

TEST(CCriticalSection, KeepsTheOtherThreadOutWhileHeld)
{
    CCriticalSection section;
    std::atomic<bool> entered{false};
    // TRUE takes the section in the constructor, so this thread holds it before the other one
    // starts.
    CSingleLock held(&section, TRUE);
    EXPECT_TRUE(held.IsLocked());
    std::thread other([&] {
        CSingleLock lock(&section, TRUE);
        entered = true;
    });
    // The other thread waits once the section counts it (LockCount goes from
    // 0, held, to 1).
    const CRITICAL_SECTION* raw = section;
    // The loop is bounded, so a thread that never arrives fails the expectation below instead of
    // hanging the test.
    for (int i = 0; i < 10000 && raw->LockCount < 1; ++i)
        Sleep(1);
    // The checks up to the join must not return from the test: destroying a std::thread that is
    // still joinable ends the process.
    EXPECT_GE(raw->LockCount, 1) << "the other thread never came to the section";
    EXPECT_FALSE(entered) << "the other thread got in while the section was held";
    EXPECT_TRUE(held.Unlock());
    EXPECT_FALSE(held.IsLocked());
    other.join();
    EXPECT_TRUE(entered);
    // A critical section lets its owner enter again, so this proves something only because held
    // was unlocked above. A success must be paired with the Leave below.
    ASSERT_TRUE(TryEnterCriticalSection(section)) << "the other thread's lock let go when it ended";
    LeaveCriticalSection(section);

    // Plain integers suffice because the section guards them. If both threads were ever inside
    // together, inside could reach 2 and count as an overlap; lost updates could also leave total
    // short of 2 * 20000 = 40000.
    int inside = 0, overlaps = 0, total = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CSingleLock lock(&section);
            lock.Lock(0);  // a critical section waits whatever the timeout
            if (++inside != 1)
                ++overlaps;
            ++total;
            --inside;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(0, overlaps);
    EXPECT_EQ(40000, total);
}

TEST(CEvent, StartsAndResetsAsAsked)
{
    // The four results are those of zero-timeout waits, two before SetEvent and two after. An
    // auto-reset event is used up by the first successful wait, so the second fails; a
    // manual-reset event keeps letting waits through.
    struct Case { BOOL initiallyOwn, manualReset; bool first, second, afterSet, againAfterSet; };
    const Case cases[] = {
        {FALSE, FALSE, false, false, true, false},
        {TRUE, FALSE, true, false, true, false},
        {FALSE, TRUE, false, false, true, true},
        {TRUE, TRUE, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "initiallyOwn " << c.initiallyOwn << " manualReset " << c.manualReset);
        CEvent event(c.initiallyOwn, c.manualReset);
        ASSERT_NE(nullptr, event.m_hObject);
        EXPECT_EQ(c.first, event.Lock(0) != FALSE);
        EXPECT_EQ(c.second, event.Lock(0) != FALSE);
        EXPECT_TRUE(event.SetEvent());
        EXPECT_EQ(c.afterSet, event.Lock(0) != FALSE);
        EXPECT_EQ(c.againAfterSet, event.Lock(0) != FALSE);
        EXPECT_TRUE(event.ResetEvent());
        EXPECT_TRUE(event.PulseEvent());
        EXPECT_FALSE(event.Lock(0)) << "a pulse with no waiter leaves the event reset";
    }
}

TEST(CEvent, SecondObjectOfTheSameNameOpensTheFirst)
{
    CString name = testsupport::UniqueName(L"VeltrixTestEvent");
    // The last error is cleared so that an older ERROR_ALREADY_EXISTS cannot be taken for the
    // result of the first creation.
    SetLastError(ERROR_SUCCESS);
    CEvent first(FALSE, TRUE, name);
    ASSERT_NE(nullptr, first.m_hObject);
    EXPECT_NE(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());

    // Both arguments are the opposite of the first's, so the waits below show whose settings
    // count.
    CEvent second(TRUE, FALSE, name);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    ASSERT_NE(nullptr, second.m_hObject);
    EXPECT_FALSE(second.Lock(0)) << "the existing event's state, not the second's arguments";
    first.SetEvent();
    EXPECT_TRUE(second.Lock(0));
    EXPECT_TRUE(second.Lock(0)) << "manual reset, as the first made it";
    second.ResetEvent();
    EXPECT_FALSE(first.Lock(0));
}

TEST(CMutex, NamedMutexExcludesOtherThreadsUntilUnlocked)
{
    CString name = testsupport::UniqueName(L"VeltrixTestMutex");
    CMutex owner(TRUE, name);
    ASSERT_NE(nullptr, owner.m_hObject);

    struct Attempt { DWORD createError; bool acquired; bool locked; ULONGLONG waitedMs; };
    auto attempt = [&](DWORD timeout) {
        // The attempt needs another thread because a mutex lets its owner lock it again; from this
        // thread it would succeed even while held.
        return OnOtherThread([&] {
            CMutex other(FALSE, name);
            // The error is read right after the creation, before another call can overwrite it.
            Attempt result{GetLastError(), false, false, 0};
            CSingleLock lock(&other);
            ULONGLONG start = GetTickCount64();
            result.acquired = lock.Lock(timeout);
            result.waitedMs = GetTickCount64() - start;
            result.locked = lock.IsLocked();
            return result;  // the lock lets go here
        });
    };

    Attempt held = attempt(150);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), held.createError);
    EXPECT_FALSE(held.acquired);
    EXPECT_FALSE(held.locked);
    // The tick count advances in steps of roughly 10 to 16 ms, so a full 150 ms wait can measure a
    // little short; 130 leaves room for that.
    EXPECT_GE(held.waitedMs, 130u) << "Lock(150) gave up early";

    EXPECT_TRUE(owner.Unlock());
    Attempt released = attempt(0);
    EXPECT_TRUE(released.acquired);
    EXPECT_TRUE(released.locked);
    // Had the other thread ended while holding the mutex, this wait would give WAIT_ABANDONED. The
    // wait also takes the mutex, which is why the first Unlock below succeeds and the second
    // fails.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(owner, 0)) << "released by CSingleLock, not abandoned";
    EXPECT_TRUE(owner.Unlock());
    EXPECT_FALSE(owner.Unlock()) << "not held any more";
}

TEST(CMutex, AbandonedMutexCountsAsAcquired)
{
    CMutex mutex;
    // Nothing unlocks the mutex on that thread, so its end abandons it. The next Lock still gets
    // ownership and must report TRUE.
    EXPECT_TRUE(OnOtherThread([&] { return mutex.Lock(0) != FALSE; })) << "the thread ends holding it";
    EXPECT_TRUE(mutex.Lock(0));
    EXPECT_TRUE(mutex.Unlock());
}

TEST(CSemaphore, CountsDownAndBackUpToItsMaximum)
{
    CSemaphore semaphore(2, 2);
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_FALSE(semaphore.Lock(0));
    LONG previous = -1;
    // Two locks have brought the count from 2 to 0, so previous is 0 and the count is now 1. The
    // scoped lock takes that one and gives it back, and the plain Unlock then restores 2; one more
    // would exceed the maximum and fails.
    EXPECT_TRUE(semaphore.Unlock(1, &previous));
    EXPECT_EQ(0, previous);
    {
        CSingleLock lock(&semaphore, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_FALSE(semaphore.Lock(0));
    }
    EXPECT_TRUE(semaphore.Unlock());
    EXPECT_FALSE(semaphore.Unlock()) << "past its maximum";
}
