// The import slot __imp_GetTickCount64 is defined here rather than taken from
// kernel32's import library (the link forces this definition in): calls go to
// kernel32's function where it exists, else to GetTickCount with wrap-arounds
// counted, which holds as long as the count is read at least once in 49 days.
#include "foundation/xp/TickCount64.h"
#include "foundation/xp/LaterFunction.h"
#include <atomic>

namespace xp {

namespace {

using TickCount64Fn = ULONGLONG(WINAPI*)();

// Plain atomics without constructors: the thread run time may call in before
// any static object of ours is built.
std::atomic<TickCount64Fn> g_kernelFunction{nullptr};
std::atomic<bool> g_looked{false};
std::atomic<ULONGLONG> g_lastCount{0};

TickCount64Fn KernelFunction()
{
    if (!g_looked.load(std::memory_order_acquire)) {
        FARPROC address = FindInLoadedModule(L"kernel32.dll", "GetTickCount64");
        g_kernelFunction = reinterpret_cast<TickCount64Fn>(reinterpret_cast<void*>(address));
        g_looked.store(true, std::memory_order_release);
    }
    return XpPathsForced() ? nullptr : g_kernelFunction.load();
}

ULONGLONG CountedTickCount()
{
    const DWORD now = GetTickCount();
    ULONGLONG last = g_lastCount.load();
    for (;;) {
        const ULONGLONG next = last ? NextTickCount64(last, now) : now;
        if (next <= last || g_lastCount.compare_exchange_weak(last, next))
            return next;
    }
}

ULONGLONG WINAPI TickCount64()
{
    const TickCount64Fn kernel = KernelFunction();
    return kernel ? kernel() : CountedTickCount();
}

} // namespace

ULONGLONG NextTickCount64(ULONGLONG last, DWORD now)
{
    const LONG distance = LONG(now - DWORD(last));
    return last + LONGLONG(distance);
}

} // namespace xp

extern "C" {
ULONGLONG(WINAPI* __imp_GetTickCount64)() = xp::TickCount64;
}
