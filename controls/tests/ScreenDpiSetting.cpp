/*
 * Puts one number into the LogPixels value of two registry keys for as long as an object lives,
 * then restores both. The constructor records what each key held before Set overwrites it. The
 * destructor goes through the same records and writes the old number back or deletes the value.
 */
#include "ScreenDpiSetting.h"

namespace panetests {

namespace {

const wchar_t kValue[] = L"LogPixels";

std::optional<DWORD> ReadDword(HKEY root, LPCWSTR key)
{
    DWORD data = 0, size = sizeof(data), type = 0;
    // Fails for a missing value and for one that is not a DWORD, so both read as no value.
    if (::RegGetValueW(root, key, kValue, RRF_RT_REG_DWORD, &type, &data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return data;
}

void WriteDword(HKEY root, LPCWSTR key, DWORD data)
{
    HKEY handle = nullptr;
    if (::RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &handle, nullptr) ==
        ERROR_SUCCESS) {
        ::RegSetValueExW(handle, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
        ::RegCloseKey(handle);
    }
}

void DeleteValue(HKEY root, LPCWSTR key)
{
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(root, key, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &handle) == ERROR_SUCCESS) {
        ::RegDeleteValueW(handle, kValue);
        ::RegCloseKey(handle);
    }
}

} // namespace

ScreenDpiSetting::ScreenDpiSetting(DWORD dpi)
{
    for (auto [root, key] : {std::pair{HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
                             std::pair{HKEY_LOCAL_MACHINE,
                                       L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"}})
        m_places.push_back({root, key, ReadDword(root, key)});
    // Only after both old values are recorded, since this overwrites them.
    Set(dpi);
}

ScreenDpiSetting::~ScreenDpiSetting()
{
    for (const Place& place : m_places) {
        // An empty previous means there was no value, so it is deleted rather than set to 0.
        if (place.previous)
            WriteDword(place.root, place.key, *place.previous);
        else
            DeleteValue(place.root, place.key);
    }
}

void ScreenDpiSetting::Set(DWORD dpi) const
{
    for (const Place& place : m_places)
        WriteDword(place.root, place.key, dpi);
}

} // namespace panetests
