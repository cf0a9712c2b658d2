/*
 * Turns raw Windows records and numbers into the texts of the system report, with no system
 * queries and no state, so equal input gives equal text. OsVersionTag splits by platform and then
 * by product type, and hands the record to one of three helpers that look at version numbers and
 * suite bits. The other functions stand alone. Their blanks, tabs and line breaks are part of the
 * result, and tests compare several of them exactly.
 */
#include "foundation/sysinfo/SystemInfoText.h"
#include <string>

namespace {

CString NtWorkstationTag(const OSVERSIONINFOEXW& version)
{
    switch (version.dwMajorVersion) {
    case 6:
        switch (version.dwMinorVersion) {
        case 0: return L"Windows Vista";
        case 1: return L"Windows 7";
        case 2: return L"Windows 8";
        default: return CString();
        }
    case 5:
        switch (version.dwMinorVersion) {
        case 2: return L"Windows XP 64 bit";
        case 1: return CString(L"Windows XP") +
                       ((version.wSuiteMask & VER_SUITE_PERSONAL) ? L" Home Edition" : L" Professional Edition");
        case 0: return L"Windows 2000";
        default: return CString();
        }
    default:
        return L"Windows NT 4.0";
    }
}

CString NtServerTag(const OSVERSIONINFOEXW& version)
{
    if (version.dwMajorVersion < 5)
        return CString(L"Windows NT 4.0") + L" Server";
    CString tag = version.dwMinorVersion == 2 ? L"Windows .Net" : L"Windows 2000";
    // The first match wins, so the order matters: a mask with both the data center and the
    // enterprise bit gives "DataCenter Server".
    if (version.wSuiteMask & VER_SUITE_DATACENTER)
        return tag + L" DataCenter Server";
    if (version.wSuiteMask & VER_SUITE_ENTERPRISE)
        return tag + L" Enterprise Server";
    if (version.wSuiteMask == VER_SUITE_BLADE)
        return tag + L" Web Server";
    return tag + L" Server";
}

CString Windows9xTag(const OSVERSIONINFOEXW& version)
{
    // The limits lie just below the real minor versions: Windows 98 reports 10 and Windows ME
    // reports 90, so 9 and 89 are the last values of the tag before.
    if (version.dwMinorVersion <= 9)
        return L"Windows 95";
    return version.dwMinorVersion <= 89 ? L"Windows 98" : L"Windows ME";
}

} // namespace

CString OsVersionTag(const OSVERSIONINFOEXW& version)
{
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return Windows9xTag(version);
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return CString();
    switch (version.wProductType) {
    case VER_NT_WORKSTATION: return NtWorkstationTag(version);
    case VER_NT_SERVER: return NtServerTag(version);
    default: return CString();
    }
}

CString FormatDateStamp(const SYSTEMTIME& time)
{
    CString clock, stamp;
    clock.Format(L"%02u-%02u-%02u", time.wHour, time.wMinute, time.wSecond);
    stamp.Format(L"[%d/%d/%d %s]", time.wMonth, time.wDay, time.wYear, clock.GetString());
    return stamp;
}

CString MonthName(int month)
{
    static const LPCWSTR names[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                    L"July",    L"August",   L"September", L"October", L"November", L"December"};
    return month >= 1 && month <= 12 ? CString(names[month - 1]) : CString();
}

CString FormatVolumeSerial(DWORD serial)
{
    CString text;
    text.Format(L"[%04X-%04X]", HIWORD(serial), LOWORD(serial));
    return text;
}

CString FormatProcessorName(const SYSTEM_INFO& info)
{
    // The blank before "Level" belongs to the names, and not all of them have one: 0 gives "Intel
    // Level = 6", 9 gives "AMD 64Level = 6". A value outside the list leaves the name empty.
    LPCWSTR architecture = L"";
    switch (info.wProcessorArchitecture) {
    case 0: architecture = L"Intel "; break;
    case 1: architecture = L"MIPS "; break;
    case 2: architecture = L"ALPHA"; break;
    case 3: architecture = L"PPC "; break;
    case 4: architecture = L"SHx "; break;
    case 5: architecture = L"ARM "; break;
    case 6: architecture = L"IA 64"; break;
    case 7: architecture = L"ALPHA 64"; break;
    case 8: architecture = L"MSIL "; break;
    case 9: architecture = L"AMD 64"; break;
    case 10: architecture = L"IA32 on WIN64"; break;
    case 0xFFFF: architecture = L"Unknown"; break;
    }
    CString text;
    text.Format(L"%sLevel = %u Revision = %u", architecture, info.wProcessorLevel, info.wProcessorRevision);
    return text;
}

CString FormatMemoryStatus(SIZE_T totalPhysical, SIZE_T availablePhysical, DWORD memoryLoad)
{
    CString text;
    // Both divisions drop the remainder, and the units differ: installed memory is in megabytes,
    // available memory in kilobytes.
    text.Format(L"\nInstalled RAM:\t %ldMB", static_cast<long>(totalPhysical / (1024 * 1024)));
    text.AppendFormat(L"\nMemory Available:\t %ldKB", static_cast<long>(availablePhysical / 1024));
    // The doubled percent sign prints one in front of the number, so a load of 42 reads "%42 ".
    text.AppendFormat(L"\nPercent of used RAM:\t %%%ld \n", static_cast<long>(memoryLoad));
    return text;
}

CString FormatDriveSpace(LPCWSTR drive, double availableGB, double totalGB, double totalFreeGB)
{
    CString block = CString(L"Drive - ") + drive;
    block.AppendFormat(L"\nFreeBytesAvailable :\t %f GBytes", availableGB);
    block.AppendFormat(L"\nTotalNumberOfBytes :\t %f GBytes", totalGB);
    block.AppendFormat(L"\nTotalNumberOfFreeBytes :\t %f GBytes.", totalFreeGB);
    return block + L"\n";
}

CString IdentifyWordsText(const WORD* identify, int firstWord, int lastWord)
{
    std::string text;
    for (int word = firstWord; word <= lastWord; ++word) {
        // Identify text keeps the earlier character in the high byte of each word: 0x4142 gives
        // "AB", where a plain byte copy on a little-endian machine would give "BA".
        text += static_cast<char>(HIBYTE(identify[word]));
        text += static_cast<char>(LOBYTE(identify[word]));
    }
    // The cut at the first NUL comes before the trimming, so blanks that stood in front of the NUL
    // are removed as well.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    // Stopping at one character turns a field of 20 blanks into " " and not into an empty text.
    // Leading blanks are not touched.
    while (text.size() > 1 && text.back() == ' ')
        text.pop_back();
    return CString(text.c_str());
}
