/*
 * Claims heap memory in blocks, writes to every byte, then frees it all. OnClean reads the memory
 * status, lets PlanClaim size the blocks, and fills and pauses block by block through Fill and
 * Pause. Both return false on a stop, which ends the claiming. Freeing runs afterwards, whatever
 * ended the claim.
 */
#include "tools/RamOptimizerApp.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/MemoryStatus.h"
#include "tools/RamPause.h"
#include <atomic>
#include <cstring>

namespace {
// Atomic, since SetBlockPause may be called while a claim runs on another thread; a pause reads it
// once, at its start.
std::atomic<DWORD> g_blockPauseMs{CRamOptimizerApp::kBlockPauseMs};

// A null stop means the caller can't cancel, so it counts as not asked.
bool StopAsked(const CStopToken* stop)
{
    return stop && stop->IsRequested();
}

// The block pause, in slices when a stop can cut it short; false when one did.
bool Pause(const CStopToken* stop)
{
    if (!stop) {
        RamPause(g_blockPauseMs.load());
        return true;
    }
    for (DWORD left = g_blockPauseMs.load(); left > 0;) {
        if (StopAsked(stop))
            return false;
        const DWORD slice = left < CRamOptimizerApp::kPauseSliceMs ? left : CRamOptimizerApp::kPauseSliceMs;
        RamPause(slice);
        left -= slice;
    }
    // Looks once more, so that a stop during the last slice, or with a pause of 0, still counts.
    return !StopAsked(stop);
}

// Zero-fills the block in slices; false when a stop cut it short.
bool Fill(void* block, ULONGLONG bytes, const CStopToken* stop)
{
    auto* at = static_cast<unsigned char*>(block);
    for (ULONGLONG done = 0; done < bytes;) {
        if (StopAsked(stop))
            return false;
        const ULONGLONG slice =
            bytes - done < CRamOptimizerApp::kFillSliceBytes ? bytes - done : CRamOptimizerApp::kFillSliceBytes;
        std::memset(at + done, 0, static_cast<size_t>(slice));
        done += slice;
    }
    return true;
}

} // namespace

MemoryClaimPlan CRamOptimizerApp::PlanClaim(ULONGLONG megabytes, ULONGLONG availPhysBytes, ULONGLONG totalPhysBytes)
{
    MemoryClaimPlan plan;
    // With 800 MB asked, 200 MB available and 1000 MB in total, the target of 1000 MB is capped to
    // 900 MB, and a block is 56.25 MB.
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

void CRamOptimizerApp::OptimizeMemory(ULONGLONG megabytes, const CStopToken* stop)
{
    Guarded({L"CRamOptimizerApp::OptimizeMemory"}, [&] { OnClean(megabytes, stop); });
}

int CRamOptimizerApp::OnClean(ULONGLONG megabytes, const CStopToken* stop)
{
    // The blocks and their count stay outside the guarded lambda, so giveBack still knows them
    // after an exception.
    void* blocks[kBlockCount] = {};
    int granted = 0;
    HANDLE heap = GetProcessHeap();
    auto giveBack = [&] {
        for (int i = 0; i < granted; ++i) {
            HeapFree(heap, 0, blocks[i]);
            blocks[i] = nullptr;
            if (!StopAsked(stop))
                Pause(stop);
        }
    };
    int claimed = Guarded({L"CRamOptimizerApp::OnClean"}, 0, [&] {
        MEMORYSTATUS status;
        ReadMemoryStatus(status);
        MemoryClaimPlan plan = PlanClaim(megabytes, status.dwAvailPhys, status.dwTotalPhys);
        // A block size of 0 claims nothing.
        for (int i = 0; i < kBlockCount && plan.blockBytes > 0 && !StopAsked(stop); ++i) {
            blocks[i] = HeapAlloc(heap, 0, static_cast<SIZE_T>(plan.blockBytes));
            if (!blocks[i])
                break;
            // Counted before the fill, so a block whose fill is cut short is freed too.
            ++granted;
            if (!Fill(blocks[i], plan.blockBytes, stop) || !Pause(stop))
                break;
        }
        return granted;
    });
    // Given back also when the claim was cut short by an exception.
    giveBack();
    return claimed;
}
