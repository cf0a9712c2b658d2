// The processor and the memory.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/SystemInfoText.h"

namespace {

// Describes the processor and the memory as texts. Vendor, identifier and speed come from this
// registry key, which belongs to processor 0, so on a machine with several processors they speak
// for the first one only. The count and the name come from GetSystemInfo, the memory figures from
// GlobalMemoryStatus.
const LPCWSTR kProcessorKey = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

} // namespace

CString CCPUInfo::GetVendorID()
{
    return Guarded({L"CCPUInfo::GetVendorID"}, CString(), [&] {
        CString vendor;
        m_objRegistry.Get(kProcessorKey, L"VendorIdentifier", vendor, HKEY_LOCAL_MACHINE);
        return vendor.Trim();
    });
}

CString CCPUInfo::GetProcessorIdentifier()
{
    return Guarded({L"CCPUInfo::GetProcessorIdentifier"}, CString(), [&] {
        CString identifier;
        m_objRegistry.Get(kProcessorKey, L"Identifier", identifier, HKEY_LOCAL_MACHINE);
        return identifier.Trim();
    });
}

CString CCPUInfo::GetProcessorSpeed()
{
    return Guarded({L"CCPUInfo::GetProcessorSpeed"}, CString(), [&] {
        DWORD megahertz = 0;
        CString speed;
        // A value of 2400 gives "2400 MHz"; when it cannot be read the text stays empty instead of
        // showing 0 MHz.
        if (m_objRegistry.Get(kProcessorKey, L"~MHz", megahertz, HKEY_LOCAL_MACHINE))
            speed.Format(L"%lu MHz", megahertz);
        return speed.Trim();
    });
}

CString CCPUInfo::GetProcessorsCount()
{
    return Guarded({L"CCPUInfo::GetProcessorsCount"}, CString(), [&] {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        CString count;
        // These are logical processors: one chip with four cores and two threads per core counts
        // as 8.
        count.Format(L"%lu", info.dwNumberOfProcessors);
        return count;
    });
}

CString CCPUInfo::GetProcessorName()
{
    return Guarded({L"CCPUInfo::GetProcessorName"}, CString(), [&] {
        SYSTEM_INFO info{};
        // A 32-bit process on 64-bit Windows is told of the emulated x86 processor here, not the
        // native one.
        GetSystemInfo(&info);
        return FormatProcessorName(info);
    });
}

CString CCPUInfo::GetRAMStatus()
{
    return Guarded({L"CCPUInfo::GetRAMStatus"}, CString(), [&] {
        MEMORYSTATUS status{};
        status.dwLength = sizeof(status);
        GlobalMemoryStatus(&status);
        // The first two figures are byte counts, the last is the percentage of memory in use.
        return FormatMemoryStatus(status.dwTotalPhys, status.dwAvailPhys, status.dwMemoryLoad);
    });
}
