// CRamOptimizerApp: the memory claim itself. It claims the megabytes to free
// on top of the memory already available (at most 90 % of physical memory) in
// 16 equal blocks, each zero-filled, with a pause after each, then gives the
// blocks back in the same order with the same pauses. Windows has to page out
// or drop other memory to grant the claim, so more is available afterwards.
// A stop asked during the claim is seen within a fraction of a second: at
// every slice of a block's fill and of each pause; the blocks already
// claimed are then given back at once, without the pauses.
#pragma once
#include "classlib/Types.h"
#include "foundation/state/StopToken.h"

// What one claim asks for, from the memory status read when it starts.
struct MemoryClaimPlan {
    ULONGLONG targetBytes = 0;
    ULONGLONG blockBytes = 0;
};

class CRamOptimizerApp {
public:
    static constexpr int kBlockCount = 16;
    static constexpr DWORD kBlockPauseMs = 500;

    // Target = megabytes x 1048576 + available bytes, capped at total - total / 10;
    // block = target / 16 (the remainder is not claimed).
    static MemoryClaimPlan PlanClaim(ULONGLONG megabytes, ULONGLONG availPhysBytes, ULONGLONG totalPhysBytes);

    // The bytes zero-filled between two looks at the stop.
    static constexpr ULONGLONG kFillSliceBytes = 32ull * 1024 * 1024;
    // The longest wait between two looks at the stop during a pause.
    static constexpr DWORD kPauseSliceMs = 50;

    // OnClean inside the catch-all.
    static void OptimizeMemory(ULONGLONG megabytes, const CStopToken* stop = nullptr);
    // The claim; the number of blocks that were granted (claiming stops at the
    // first refusal or at a stop, and all granted blocks are given back).
    static int OnClean(ULONGLONG megabytes, const CStopToken* stop = nullptr);

    // The pause after each block (tests shorten it); the one it replaces.
    static DWORD SetBlockPause(DWORD milliseconds);
};
