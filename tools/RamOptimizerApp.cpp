#include "tools/RamOptimizerApp.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/MemoryStatus.h"
#include "tools/RamPause.h"
#include <atomic>
#include <cstring>

namespace {
std::atomic<DWORD> g_blockPauseMs{CRamOptimizerApp::kBlockPauseMs};
}

MemoryClaimPlan CRamOptimizerApp::PlanClaim(ULONGLONG megabytes, ULONGLONG availPhysBytes, ULONGLONG totalPhysBytes)
{
    MemoryClaimPlan plan;
    plan.targetBytes = megabytes * kBytesPerMegabyte + availPhysBytes;
    ULONGLONG cap = totalPhysBytes - totalPhysBytes / 10;
    if (plan.targetBytes > cap)
        plan.targetBytes = cap;
    plan.blockBytes = plan.targetBytes / kBlockCount;
    return plan;
}

DWORD CRamOptimizerApp::SetBlockPause(DWORD milliseconds)
{
    return g_blockPauseMs.exchange(milliseconds);
}

void CRamOptimizerApp::OptimizeMemory(ULONGLONG megabytes)
{
    Guarded({L"CRamOptimizerApp::OptimizeMemory"}, [&] { OnClean(megabytes); });
}

int CRamOptimizerApp::OnClean(ULONGLONG megabytes)
{
    void* blocks[kBlockCount] = {};
    int granted = 0;
    HANDLE heap = GetProcessHeap();
    auto giveBack = [&] {
        for (int i = 0; i < granted; ++i) {
            HeapFree(heap, 0, blocks[i]);
            blocks[i] = nullptr;
            RamPause(g_blockPauseMs.load());
        }
    };
    int claimed = Guarded({L"CRamOptimizerApp::OnClean"}, 0, [&] {
        MEMORYSTATUS status;
        ReadMemoryStatus(status);
        MemoryClaimPlan plan = PlanClaim(megabytes, status.dwAvailPhys, status.dwTotalPhys);
        for (int i = 0; i < kBlockCount && plan.blockBytes > 0; ++i) {
            blocks[i] = HeapAlloc(heap, 0, static_cast<SIZE_T>(plan.blockBytes));
            if (!blocks[i])
                break;
            ++granted;
            std::memset(blocks[i], 0, static_cast<size_t>(plan.blockBytes));
            RamPause(g_blockPauseMs.load());
        }
        return granted;
    });
    // Given back also when the claim was cut short by an exception.
    giveBack();
    return claimed;
}
