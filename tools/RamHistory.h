// CRamHistory: the memory samples recorded during a boost run (one every
// 500 ms, appended on the UI thread) that the RAM optimizer window replays
// later. Every access holds the history's lock, so the worker thread that
// clears it and the UI thread that appends to and reads it never meet halfway.
#pragma once
#include "foundation/sysinfo/MemoryStatus.h"
#include <mutex>
#include <vector>

class CRamHistory {
public:
    void Append(const MemorySample& sample);
    void Clear();
    // The number of recorded samples.
    int Count() const;
    // Sample index into sample; false (sample unchanged) outside the history.
    bool At(int index, MemorySample& sample) const;

private:
    mutable std::mutex m_lock;
    std::vector<MemorySample> m_samples;
};
