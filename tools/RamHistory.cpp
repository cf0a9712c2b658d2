/*
 * Keeps samples in the order they were appended, behind one mutex. Count and At lock separately,
 * so after a Clear in between, At returns false for an index that Count had allowed.
 */
#include "tools/RamHistory.h"

void CRamHistory::Append(const MemorySample& sample)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_samples.push_back(sample);
}

void CRamHistory::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_samples.clear();
}

int CRamHistory::Count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_samples.size());
}

bool CRamHistory::At(int index, MemorySample& sample) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_samples.size()))
        return false;
    sample = m_samples[index];
    return true;
}
