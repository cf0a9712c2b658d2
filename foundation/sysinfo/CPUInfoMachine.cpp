// The machine's names: locale, computer name, IP address, hardware profile.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/xp/LaterFunction.h"

namespace {

// Collects the names the machine goes by, from the locale, computer name, host address and
// hardware profile calls. GetIPAddress brackets FirstHostAddress with the Winsock startup and
// cleanup, and turns its empty answer into this text.
const LPCWSTR kNoAddress = L"0.0.0.0";

// The socket functions, ws2_32 loaded when the address is first asked for.
template <class Fn>
Fn Sockets(LPCSTR name)
{
    // Looking the functions up by name avoids a load-time import of ws2_32; callers must check the
    // pointer for null.
    return xp::OnDemandFunction<Fn>(L"ws2_32.dll", name);
}

// The first IPv4 address of the host name, empty when there is none.
CString FirstHostAddress()
{
    // Being static, the pointers are looked up once per process and then reused.
    static const auto hostNameOf = Sockets<decltype(&gethostname)>("gethostname");
    static const auto hostByName = Sockets<decltype(&gethostbyname)>("gethostbyname");
    static const auto addressText = Sockets<decltype(&inet_ntoa)>("inet_ntoa");
    if (!hostNameOf || !hostByName || !addressText)
        return CString();
    char hostName[MAX_PATH] = {};
    if (hostNameOf(hostName, sizeof(hostName)) != 0 || !hostName[0])
        return CString();
    const hostent* host = hostByName(hostName);
    // AF_INET entries are four bytes long, which is what the copy into in_addr below relies on. A
    // host with several addresses gives the first one listed.
    if (!host || host->h_addrtype != AF_INET || !host->h_addr_list || !host->h_addr_list[0])
        return CString();
    in_addr address{};
    memcpy(&address, host->h_addr_list[0], sizeof(address));
    // inet_ntoa returns a buffer that Winsock owns and reuses, so the text is copied into a
    // CString at once.
    return CString(addressText(address));
}

} // namespace

CString CCPUInfo::GetUserLocaleInfo()
{
    return Guarded({L"CCPUInfo::GetUserLocaleInfo"}, CString(), [&] {
        wchar_t language[MAX_PATH] = {};
        // The locale asked for is the system default, which can differ from the one the current
        // user has chosen.
        GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SLANGUAGE, language, MAX_PATH);
        return CString(language);
    });
}

CString CCPUInfo::GetPCName()
{
    return Guarded({L"CCPUInfo::GetPCName"}, CString(), [&] {
        wchar_t name[MAX_PATH] = {};
        // On input this is the buffer's size in characters; the call overwrites it with the name's
        // length.
        DWORD length = MAX_PATH;
        GetComputerNameW(name, &length);
        return CString(name).Trim();
    });
}

CString CCPUInfo::GetIPAddress()
{
    return Guarded({L"CCPUInfo::GetIPAddress"}, CString(), [&] {
        static const auto startup = Sockets<decltype(&WSAStartup)>("WSAStartup");
        static const auto cleanup = Sockets<decltype(&WSACleanup)>("WSACleanup");
        WSADATA sockets{};
        // A startup that failed must not be matched by a cleanup, so this path returns before
        // reaching it.
        if (!startup || !cleanup || startup(MAKEWORD(2, 0), &sockets) != 0)
            return CString(kNoAddress);
        CString address = FirstHostAddress();
        cleanup();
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
