#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SuiteLog.h"
#include "foundation/registry/RegistryKey.h"

namespace suite {

namespace {

std::wstring ValuePath(const std::wstring& subKey, const std::wstring& valueName)
{
    return subKey + L"\\" + valueName;
}

} // namespace

bool CRegistry::Get(std::wstring subKey, std::wstring valueName, DWORD& value, HKEY root)
{
    value = 0;
    RegistryKey key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, Access(KEY_READ), key.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size > 20)
        return false;
    if (type != REG_DWORD || size == 0)
        return false;
    DWORD data = 0;
    size = sizeof(data);
    if (RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
        ERROR_SUCCESS)
        return false;
    value = data;
    return true;
}

bool CRegistry::Get(std::wstring subKey, std::wstring valueName, std::wstring& value, HKEY root)
{
    value.clear();
    RegistryKey key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, Access(KEY_READ), key.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
        return false;
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    value.assign(data.data(), wcsnlen(data.data(), size / sizeof(wchar_t)));
    return true;
}

bool CRegistry::Set(std::wstring subKey, std::wstring valueName, std::wstring value, HKEY, bool)
{
    RegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, nullptr, 0, Access(KEY_SET_VALUE), nullptr,
                        key.Receive(), nullptr) != ERROR_SUCCESS) {
        AddLogEntry(L"CRegistry::Set(STRING) could not open: %s", ValuePath(subKey, valueName).c_str());
        return false;
    }
    return RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool CRegistry::Set(std::wstring subKey, std::wstring valueName, DWORD value, HKEY)
{
    RegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, nullptr, 0, Access(KEY_SET_VALUE), nullptr,
                        key.Receive(), nullptr) != ERROR_SUCCESS) {
        AddLogEntry(L"CRegistry::Set(DWORD) could not open: %s", ValuePath(subKey, valueName).c_str());
        return false;
    }
    return RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

bool CRegistry::DeleteValue(std::wstring subKey, std::wstring valueName)
{
    RegistryKey key;
    const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, Access(KEY_SET_VALUE), key.Receive());
    if (opened == ERROR_ACCESS_DENIED) {
        AddLogEntry(L"CRegistry::DeleteValue access denied: %s", ValuePath(subKey, valueName).c_str());
        return false;
    }
    return opened == ERROR_SUCCESS && RegDeleteValueW(key.Get(), valueName.c_str()) == ERROR_SUCCESS;
}

bool CRegistry::KeyExists(std::wstring subKey)
{
    RegistryKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, Access(KEY_READ), key.Receive()) == ERROR_SUCCESS;
}

bool CRegistry::ValueExists(std::wstring subKey, std::wstring valueName)
{
    RegistryKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, Access(KEY_READ), key.Receive()) == ERROR_SUCCESS &&
           RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool CRegistry::EnumValues(std::wstring subKey, std::vector<std::wstring>& names)
{
    RegistryKey key;
    DWORD count = 0, longest = 0;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, Access(KEY_READ), key.Receive()) != ERROR_SUCCESS ||
        RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longest, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return !names.empty();
    std::vector<wchar_t> name(longest == 0 ? 2048 : (longest > 1024 ? longest : 1024) + 1);
    for (DWORD index = 0; index < count; ++index) {
        DWORD capacity = static_cast<DWORD>(name.size());
        name[0] = L'\0';
        const LONG result = RegEnumValueW(key.Get(), index, name.data(), &capacity, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            break;
        if (name[0])
            names.emplace_back(name.data(), capacity);
    }
    return !names.empty();
}

} // namespace suite
