// The machine's names: locale, computer name, IP address, hardware profile.
#include "foundation/CPUInfo.h"
#include "foundation/Guard.h"

namespace {

// GetIPAddress reports this when Winsock does not start or no IPv4 address is found.
const LPCWSTR kNoAddress = L"0.0.0.0";

// The first IPv4 address of the host name, empty when there is none.
CString FirstHostAddress()
{
    // gethostname and gethostbyname work only while Winsock is started, so the caller must hold a
    // successful WSAStartup.
    char hostName[MAX_PATH] = {};
    if (gethostname(hostName, sizeof(hostName)) != 0 || !hostName[0])
        return CString();
    const hostent* host = gethostbyname(hostName);
    // The address list ends with a null pointer, so a null first entry means no addresses. AF_INET
    // guarantees the four bytes that the copy below reads.
    if (!host || host->h_addrtype != AF_INET || !host->h_addr_list || !host->h_addr_list[0])
        return CString();
    in_addr address{};
    memcpy(&address, host->h_addr_list[0], sizeof(address));
    return CString(inet_ntoa(address));
}

} // namespace

CString CCPUInfo::GetUserLocaleInfo()
{
    return Guarded({L"CCPUInfo::GetUserLocaleInfo"}, CString(), [&] {
        wchar_t language[MAX_PATH] = {};
        // This asks for the system's default locale. On failure the zeroed buffer yields an empty
        // string.
        GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SLANGUAGE, language, MAX_PATH);
        return CString(language);
    });
}

CString CCPUInfo::GetPCName()
{
    return Guarded({L"CCPUInfo::GetPCName"}, CString(), [&] {
        wchar_t name[MAX_PATH] = {};
        DWORD length = MAX_PATH;
        GetComputerNameW(name, &length);
        return CString(name).Trim();
    });
}

CString CCPUInfo::GetIPAddress()
{
    return Guarded({L"CCPUInfo::GetIPAddress"}, CString(), [&] {
        WSADATA sockets{};
        // Only a successful start needs the matching WSACleanup, so this early return skips it.
        if (WSAStartup(MAKEWORD(2, 0), &sockets) != 0)
            return CString(kNoAddress);
        CString address = FirstHostAddress();
        WSACleanup();
        return address.IsEmpty() ? CString(kNoAddress) : address;
    });
}

CString CCPUInfo::GetHardwareGUID()
{
    return Guarded({L"CCPUInfo::GetHardwareGUID"}, CString(), [&] {
        HW_PROFILE_INFOW profile{};
        return GetCurrentHwProfileW(&profile) ? CString(profile.szHwProfileGuid) : CString();
    });
}

CString CCPUInfo::GetHardWareProfileName()
{
    return Guarded({L"CCPUInfo::GetHardWareProfileName"}, CString(), [&] {
        HW_PROFILE_INFOW profile{};
        return GetCurrentHwProfileW(&profile) ? CString(profile.szHwProfileName).Trim() : CString();
    });
}
