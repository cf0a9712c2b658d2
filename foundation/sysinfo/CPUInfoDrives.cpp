// The drives: free space and the Windows volume's serial number.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/HardDiskManager.h"
#include "foundation/sysinfo/SystemInfoText.h"

// Reports on the drives through CHardDiskManager and the volume API. GetHardDiskStatus joins one
// text per drive letter present, while the other two look at a single volume: the system folder's
// drive for free space, the Windows folder's for the serial number. A failed query gives 0 or the
// empty text.
CString CCPUInfo::GetHardDiskStatus()
{
    return Guarded({L"CCPUInfo::GetHardDiskStatus"}, CString(), [&] {
        CString status;
        DWORD drives = GetLogicalDrives();
        if (drives == 0) {
            MessageBoxW(nullptr, L"_getdrives() failed to detect drive name", nullptr, MB_OK);
            return status;
        }
        // Bit 0 of the mask is A: and bit 25 is Z:, so a mask of 0xC gives C: and D:.
        for (int letter = 0; letter < 26; ++letter) {
            if (!(drives & (1u << letter)))
                continue;
            const wchar_t drive[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\0'};
            CHardDiskManager space;
            if (space.CheckFreeSpace(drive))
                status += FormatDriveSpace(drive, space.GetFreeGBytesAvailable(), space.GetTotalNumberOfGBytes(),
                                           space.GetTotalNumberOfFreeGBytes());
        }
        return status;
    });
}

double CCPUInfo::GetFreeSystemDiskSpace()
{
    return Guarded({L"CCPUInfo::GetFreeSystemDiskSpace"}, 0.0, [&] {
        CHardDiskManager space;
        // GetRootDrive gives "C:", which alone would mean the current folder of that drive; the
        // backslash makes it the root.
        return space.CheckFreeSpace(GetRootDrive() + L"\\") ? space.GetTotalNumberOfFreeGBytes() : 0.0;
    });
}

CString CCPUInfo::GetVolumeSerialNo()
{
    return Guarded({L"CCPUInfo::GetVolumeSerialNo"}, CString(), [&] {
        CString windowsFolder = GetWindowsDir();
        DWORD serial = 0;
        // "C:\Windows" is cut to "C:\", the root with the closing backslash that the call
        // requires.
        if (windowsFolder.IsEmpty() ||
            !GetVolumeInformationW(windowsFolder.Left(3), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
            return CString();
        return FormatVolumeSerial(serial).Trim();
    });
}
