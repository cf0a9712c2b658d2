/*
 * Walks two tables of DWORD defaults and then one string value, probing each with IsValueReadable
 * and calling WriteValue only when the probe fails. The probe and the write both use the 64-bit
 * registry view, so they look at the same place even in a 32-bit process. No failure reaches the
 * caller, and a value that cannot be written does not hold back the next one.
 */
#include "app/mainwin/DefaultSettings.h"
#include "foundation/logs/Guard.h"

namespace {

struct DwordDefault {
    LPCWSTR subKey;
    LPCWSTR name;
    DWORD value;
};

// In the order they are written.
const DwordDefault kModuleChoice[] = {
    {L"Settings", L"RCSettings", 1},
    {L"Settings", L"PCSettings", 1},
    {L"Settings", L"ROSettings", 1},
};
const DwordDefault kPrivacyMasks[] = {
    {L"Privacy_Settings", L"Win_Settings", 0xFFFFFFFF},
    {L"Privacy_Settings", L"Start_Menu_Settings", 0xFFFFFF80},
    {L"Privacy_Settings", L"IE_AOL_Settings", 0xFFFFFF80},
    {L"Privacy_Settings", L"Netscape_Settings", 0xFFFFFFB4},
    {L"Privacy_Settings", L"Opera_Settings", 0xFFFFFFFF},
    {L"Privacy_Settings", L"Messenger_Settings", 0xFFFFFFFF},
};
constexpr LPCWSTR kScanOptionsKey = L"RC_Scan_Settings";
constexpr LPCWSTR kScanOptionsName = L"ScanOptions";
constexpr LPCWSTR kScanOptionsDefault = L"0,1,2,3,4,5,6,7,8,9,10,11,12,14,";

void WriteValue(const CString& subKey, LPCWSTR name, DWORD type, const void* data, DWORD size)
{
    // Creating rather than opening the key also makes missing parent keys, so a product key that
    // does not exist yet works.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// N comes from the array itself, so a new table row needs no count changed.
template <size_t N>
void WriteDwordDefaults(const CString& productKey, const DwordDefault (&table)[N])
{
    for (const DwordDefault& entry : table) {
        const CString subKey = productKey + L"\\" + entry.subKey;
        if (!IsValueReadable(HKEY_LOCAL_MACHINE, subKey, entry.name, REG_DWORD))
            WriteValue(subKey, entry.name, REG_DWORD, &entry.value, sizeof(entry.value));
    }
}

} // namespace

bool IsValueReadable(HKEY root, const CString& subKey, LPCWSTR valueName, DWORD type)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    DWORD storedType = 0, size = 0;
    // With no data buffer the call reports only type and size, so a value of whatever length can
    // be probed.
    const LSTATUS status = RegQueryValueExW(key, valueName, nullptr, &storedType, nullptr, &size);
    RegCloseKey(key);
    // RCSettings stored as a string fails the type test and is replaced by the DWORD 1. A REG_SZ
    // holding just its terminator has size 2 and counts as readable.
    return status == ERROR_SUCCESS && storedType == type && size > 0;
}

void WriteDefaultSettings(const CString& productKey)
{
    Guarded({L"CVantorelDlg::SetDefaultSettings"}, [&] {
        WriteDwordDefaults(productKey, kModuleChoice);
        WriteDwordDefaults(productKey, kPrivacyMasks);
        const CString scanKey = productKey + L"\\" + kScanOptionsKey;
        // REG_SZ sizes are in bytes and include the terminator: the 32 characters of the default
        // give 33 * 2 = 66.
        if (!IsValueReadable(HKEY_LOCAL_MACHINE, scanKey, kScanOptionsName, REG_SZ))
            WriteValue(scanKey, kScanOptionsName, REG_SZ, kScanOptionsDefault,
                       DWORD((wcslen(kScanOptionsDefault) + 1) * sizeof(wchar_t)));
    });
}
