// Calls a worker hands to the thread of the windows: they run there, in the
// order posted, from the thread's message loop; never inside Post.
#include "classlib/WindowThreadCalls.h"
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Pumps the calling thread's messages until done() or the time is up.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 5000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

} // namespace

TEST(WindowThreadCalls, CallsOfAWorkerRunOnTheOwnerThreadInTheirOrder)
{
    CWindowThreadCalls calls;
    std::vector<int> ran;
    std::vector<DWORD> threads;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(calls.Post([&, i] {
                ran.push_back(i);
                threads.push_back(::GetCurrentThreadId());
            }));
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the owner's loop does";
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 200; })) << ran.size();
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(i, ran[i]);
        EXPECT_EQ(::GetCurrentThreadId(), threads[i]);
    }
}

TEST(WindowThreadCalls, APostOnTheOwnerThreadWaitsForTheLoopAndAFailingCallSparesTheRest)
{
    CWindowThreadCalls calls;
    std::vector<int> ran;
    calls.Post([&] { ran.push_back(1); });
    calls.Post([] { throw 7; });
    calls.Post([&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ((std::vector<int>{1, 3}), ran);
}

TEST(WindowThreadCalls, CallsStillQueuedWhenTheObjectGoesNeverRun)
{
    bool ran = false;
    {
        CWindowThreadCalls calls;
        calls.Post([&] { ran = true; });
    }
    PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(ran);
}

// A worker that outlives the object posts through its token: while the
// object exists its calls run; once it is gone they are dropped, even when
// the object goes while the worker posts without pause.
TEST(WindowThreadCalls, PostsThroughTheTokenAfterTheObjectIsGoneAreDropped)
{
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ran{0}, refused{0};
        std::atomic<bool> first{false};
        HANDLE posting = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread worker;
        {
            auto calls = std::make_unique<CWindowThreadCalls>();
            const COwnerToken<CWindowThreadCalls> token = calls->Token();
            worker = std::thread([token, posting, &ran, &refused, &first] {
                while (refused == 0) {
                    if (!CWindowThreadCalls::PostTo(token, [&ran] { ++ran; }))
                        ++refused;
                    if (!first.exchange(true))
                        ::SetEvent(posting);
                }
            });
            ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(posting, 10000));
            ASSERT_TRUE(PumpUntil([&] { return ran > 0; }));
            calls.reset();
        }
        worker.join();
        ::CloseHandle(posting);
        EXPECT_EQ(1, refused.load());
    }
}
