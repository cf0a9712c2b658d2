// CRegistry of the 2016 suite: DWORD and string values under a root, writes,
// tests and value lists under HKEY_LOCAL_MACHINE. Every operation opens and
// closes what it needs. A key that cannot be opened is a failure, logged: the
// wrapper never rewrites a key's access rights to get in.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace suite {

class CRegistry {
public:
    CRegistry() = default;
    virtual ~CRegistry() = default;

    bool Get(std::wstring subKey, std::wstring valueName, DWORD& value, HKEY root);
    bool Get(std::wstring subKey, std::wstring valueName, std::wstring& value, HKEY root);
    // Both write under HKEY_LOCAL_MACHINE whatever root is given.
    bool Set(std::wstring subKey, std::wstring valueName, std::wstring value, HKEY root = HKEY_LOCAL_MACHINE,
             bool flush = false);
    bool Set(std::wstring subKey, std::wstring valueName, DWORD value, HKEY root = HKEY_LOCAL_MACHINE);
    bool DeleteValue(std::wstring subKey, std::wstring valueName);
    bool KeyExists(std::wstring subKey);
    bool ValueExists(std::wstring subKey, std::wstring valueName);
    // Appends the key's non-empty value names; true when names holds any.
    bool EnumValues(std::wstring subKey, std::vector<std::wstring>& names);

    // Non-zero: the 64-bit view is asked for explicitly.
    int m_bWow64View = 0;

private:
    REGSAM Access(REGSAM access) const { return access | (m_bWow64View ? KEY_WOW64_64KEY : 0); }
};

} // namespace suite
