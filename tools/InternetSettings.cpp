/*
 * Keeps the table of the nine settings and moves the user's choice between the registry and the
 * flags for the library. The row index ties it together: it selects the table entry, the place in
 * InternetChoice and the registry value.
 */
#include "tools/InternetSettings.h"

// Reordering these rows also changes which setting each library argument gets, unless
// kRowOfArgument in LibraryFlags is changed with them.
const std::array<InternetSetting, kInternetSettingCount> kInternetSettings = {{
    {L"TcpWindowSize", L"SetTcpWindowSize", 111, 102},
    {L"DefaultTTL", L"SetDefaultTTL", 112, 103},
    {L"BlackHoleDetect", L"SetBlackHoleDetect", 113, 104},
    {L"SackOpts", L"SetSackOpts", 114, 105},
    {L"TcpMaxDupAck", L"SetTcpMaxDupAck", 115, 106},
    {L"HTTPPatch", L"SetHTTPPatch", 116, 107},
    {L"DNSErrorCaching", L"SetDNSErrorCaching", 117, 108},
    {L"MTUSize", L"SetMTUSize", 118, 109},
    {L"HostResolutionPriority", L"SetHostResolutionPriority", 119, 110},
}};

InternetChoice ReadInternetChoice()
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    InternetChoice choice{};
    for (int i = 0; i < kInternetSettingCount; ++i) {
        DWORD value = 0;
        // A failed read leaves the setting not chosen, and so does a stored 2.
        choice[i] = registry.Get(kIoSettingsKey, kInternetSettings[i].registryValue, value) && value == 1;
    }
    return choice;
}

bool StoreInternetChoice(int index, bool chosen)
{
    if (index < 0 || index >= kInternetSettingCount)
        return false;
    CRegistry registry;
    registry.Set64BitView(TRUE);
    return registry.Set(kIoSettingsKey, kInternetSettings[index].registryValue, DWORD(chosen ? 1 : 0)) != FALSE;
}

bool AnyChosen(const InternetChoice& choice)
{
    for (bool chosen : choice)
        if (chosen)
            return true;
    return false;
}

std::array<BYTE, kInternetSettingCount> LibraryFlags(const InternetChoice& choice)
{
    // The last two are swapped: argument 7 takes row 8 (HostResolutionPriority) and argument 8
    // takes row 7 (MTUSize).
    static constexpr int kRowOfArgument[kInternetSettingCount] = {0, 1, 2, 3, 4, 5, 6, 8, 7};
    std::array<BYTE, kInternetSettingCount> flags{};
    for (int argument = 0; argument < kInternetSettingCount; ++argument)
        flags[argument] = choice[kRowOfArgument[argument]] ? 1 : 0;
    return flags;
}
