#include "tools/RamHistory.h"

void CRamHistory::Append(const MemorySample& sample)
{
    CSingleLock lock(&m_lock, TRUE);
    m_samples.push_back(sample);
}

void CRamHistory::Clear()
{
    CSingleLock lock(&m_lock, TRUE);
    m_samples.clear();
}

int CRamHistory::Count() const
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_samples.size());
}

bool CRamHistory::At(int index, MemorySample& sample) const
{
    CSingleLock lock(&m_lock, TRUE);
    if (index < 0 || index >= static_cast<int>(m_samples.size()))
        return false;
    sample = m_samples[index];
    return true;
}
