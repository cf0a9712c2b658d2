// The service link worker's wait for its next request, on kernel objects of
// the test's own.
#include "service/LinkWorker.h"
#include "foundation/handles/KernelHandle.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Bounds a broken test only: every wait here ends at once when all is well.
constexpr DWORD kHangGuardMs = 20000;

} // namespace

// A worker that holds what its pause gives back must not wait for the link's
// mutex while another worker holds that mutex and waits for what the pause
// gives back: the pause comes first, and the request is then served. A
// request that finds the mutex free is served without a pause.
TEST(LinkWorker, APauseComesBeforeAWaitForAMutexAnotherWorkerHolds)
{
    KernelHandle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    KernelHandle request(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    KernelHandle paused(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    KernelHandle otherHolds(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<int> pauses{0};
    const LinkQuiet quiet{[&] {
                              ++pauses;
                              SetEvent(paused.Get());
                          },
                          {}};

    // The other worker takes the mutex, a request comes, and the other waits
    // for this worker's pause.
    DWORD otherSawPause = WAIT_FAILED;
    std::thread other([&] {
        WaitForSingleObject(mutex.Get(), INFINITE);
        SetEvent(request.Get());
        SetEvent(otherHolds.Get());
        otherSawPause = WaitForSingleObject(paused.Get(), kHangGuardMs);
        ReleaseMutex(mutex.Get());
    });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(otherHolds.Get(), kHangGuardMs));
    const bool served = NextLinkRequest(request.Get(), mutex.Get(), quiet);
    other.join();
    EXPECT_TRUE(served);
    EXPECT_EQ(WAIT_OBJECT_0, otherSawPause) << "the worker waited for the mutex before its pause";
    EXPECT_EQ(1, pauses.load());
    ReleaseMutex(mutex.Get());

    // A request with the mutex free: taken at once.
    pauses = 0;
    SetEvent(request.Get());
    EXPECT_TRUE(NextLinkRequest(request.Get(), mutex.Get(), quiet));
    EXPECT_EQ(0, pauses.load());
    ReleaseMutex(mutex.Get());
}
