// CCPUInfo: what the programs ask about the installation, the Windows version
// and the machine. Make one on the stack, call a getter, drop it. Getters give
// texts or plain values, the empty text / false / 0 after a failure.
//
// Two roots, never mixed: the install folder (HKLM SOFTWARE\Veltrix AppFolder,
// written by the installer) finds the other programs and the program log; the
// program folder (the running executable's) holds the data that travels with
// the program. Both end with a backslash.
#pragma once
#include "foundation/registry/Registry.h"
#include <winioctl.h>

class CCPUInfo {
public:
    CCPUInfo();
    ~CCPUInfo();

    CString GetRCInstallPath();
    CString GetProductVersion();
    CString GetInstallPath();
    CString GetScanLogPath();
    CString GetWindowsDir();
    CString GetSystemDir();
    CString GetProgramFilesDir();
    CString GetAPPDataPath();
    CString GetLocalAPPDataPath();
    CString GetAllUserAppDataPath();
    CString GetRootDrive();
    SYSTEMTIME GetCurrSystemTime();
    CString GetDate();
    CString GetMonthName(int month);

    // "Windows 98" ... "Windows 8" (see OsVersionTag in SystemInfoText.h);
    // cached per process once Windows has answered.
    CString GetOSVerTag();
    CString GetOSVersion();
    CString GetServicePack();
    bool isOS64bit();
    bool _IsWinNT();
    bool IsSafeModeBoot();
    bool IsVistaNormalBoot();
    // The answer of Calderin.dll in the program folder (false without it);
    // always true on Windows 98 and ME.
    bool IsAdmin();
    // LogPixels of the user's desktop on Windows 7 and 8, of the hardware
    // profile's fonts elsewhere (DPIPhysicalX on 98/ME); 96 when unreadable.
    int GetDpiValue();
    // The same for a given version tag (the 2016 suite names its versions
    // in a table of its own).
    static int DpiValueOfTag(CString tag);

    CString GetUserLocaleInfo();
    CString GetPCName();
    // The host name's first IPv4 address, "0.0.0.0" when there is none.
    CString GetIPAddress();
    CString GetVendorID();
    CString GetProcessorIdentifier();
    CString GetProcessorSpeed();
    CString GetProcessorsCount();
    CString GetProcessorName();
    CString GetRAMStatus();
    CString GetHardDiskStatus();
    double GetFreeSystemDiskSpace();
    CString GetVolumeSerialNo();
    CString GetHardwareGUID();
    CString GetHardWareProfileName();
    // The fixed disks' serial numbers joined with "$"; empty when no disk
    // device opens (without administrator rights).
    CString GetDiskSerialNo();

private:
    // The disk serial walk (DiskSerial.cpp). identify: the 256 words of a
    // drive's IDENTIFY data.
    bool _GetHardDriveComputerID();
    bool _ReadPhysicalDriveInNT();
    bool _ReadIdeDriveAsScsiDriveInNT();
    bool _ReadIdeDriveOnScsiPort(int port);
    bool _ReadDrivePortsInWin9X();
    bool _DoIDENTIFY(HANDLE device, SENDCMDINPARAMS* request, SENDCMDOUTPARAMS* answer, BYTE command,
                     BYTE driveNumber, DWORD* bytesReturned);
    void _PrintIdeInfo(const WORD* identify);
    CString _ConvertToString(const WORD* identify, int firstWord, int lastWord);

    POSVERSIONINFOEXW m_pOSVersion = nullptr;
    CRegistry m_objRegistry;
    CString m_strDiskSerials;
    CString m_strLastDiskSerial;
};
