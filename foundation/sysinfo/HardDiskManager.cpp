/*
 * Takes one reading of a volume's space and hands it out in gigabytes. CheckFreeSpace has to
 * succeed first, as the getters convert the stored counts and do not ask Windows again; before
 * that they give 0.
 */
#include "foundation/sysinfo/HardDiskManager.h"
#include "foundation/logs/Guard.h"

namespace {

double Gigabytes(ULONGLONG bytes) { return static_cast<double>(bytes) / 1000000000.0; }

} // namespace

bool CHardDiskManager::CheckFreeSpace(LPCWSTR folder)
{
    return Guarded({L"CHardDiskManager::CheckFreeSpace"}, false, [&] {
        // The call fills locals, so a failed one leaves the counts of the last successful reading
        // in place.
        ULARGE_INTEGER available{}, total{}, totalFree{};
        if (!GetDiskFreeSpaceExW(folder, &available, &total, &totalFree))
            return false;
        m_freeBytesAvailable = available.QuadPart;
        m_totalNumberOfBytes = total.QuadPart;
        m_totalNumberOfFreeBytes = totalFree.QuadPart;
        return true;
    });
}

double CHardDiskManager::GetFreeGBytesAvailable()
{
    return Guarded({L"CHardDiskManager::GetFreeGBytesAvailable"}, 0.0, [&] { return Gigabytes(m_freeBytesAvailable); });
}

double CHardDiskManager::GetTotalNumberOfGBytes()
{
    return Guarded({L"CHardDiskManager::GetTotalNumberOfGBytes"}, 0.0, [&] { return Gigabytes(m_totalNumberOfBytes); });
}

double CHardDiskManager::GetTotalNumberOfFreeGBytes()
{
    return Guarded({L"CHardDiskManager::GetTotalNumberOfFreeGBytes"}, 0.0,
                   [&] { return Gigabytes(m_totalNumberOfFreeBytes); });
}
