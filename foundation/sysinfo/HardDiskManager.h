// CHardDiskManager: the free and total space of one drive, read by
// CheckFreeSpace and given in decimal gigabytes (1,000,000,000 bytes).
#pragma once
#include "classlib/Types.h"

class CHardDiskManager {
public:
    CHardDiskManager() = default;
    virtual ~CHardDiskManager() = default;

    // GetDiskFreeSpaceExW of a folder or drive ("C:", "C:\") into the counts.
    bool CheckFreeSpace(LPCWSTR folder);

    double GetFreeGBytesAvailable();      // free to the caller
    double GetTotalNumberOfGBytes();
    double GetTotalNumberOfFreeGBytes();

private:
    ULONGLONG m_freeBytesAvailable = 0;
    ULONGLONG m_totalNumberOfBytes = 0;
    ULONGLONG m_totalNumberOfFreeBytes = 0;
};
