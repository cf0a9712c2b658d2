// CRegistry of the 2016 suite: DWORD and string values under a root, writes,
// tests and value lists under HKEY_LOCAL_MACHINE. Every operation opens and
// closes what it needs. A key that cannot be opened is a failure, logged: the
// wrapper never rewrites a key's access rights to get in.
//
// Built over the 2013 programs' registry class (foundation/registry): this
// one fixes the root of the writes and tests, keeps its own view flag and
// deletes a value with one attempt under the key's rights as they are.
#pragma once
#include "foundation/registry/Registry.h"
#include <windows.h>
#include <string>
#include <vector>

namespace suite {

class CRegistry {
public:
    CRegistry() = default;
    virtual ~CRegistry() = default;
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    bool Get(std::wstring subKey, std::wstring valueName, DWORD& value, HKEY root);
    bool Get(std::wstring subKey, std::wstring valueName, std::wstring& value, HKEY root);
    // Both write under HKEY_LOCAL_MACHINE whatever root is given; no write is
    // flushed.
    bool Set(std::wstring subKey, std::wstring valueName, std::wstring value, HKEY root = HKEY_LOCAL_MACHINE,
             bool flush = false);
    bool Set(std::wstring subKey, std::wstring valueName, DWORD value, HKEY root = HKEY_LOCAL_MACHINE);
    bool DeleteValue(std::wstring subKey, std::wstring valueName);
    bool KeyExists(std::wstring subKey);
    bool ValueExists(std::wstring subKey, std::wstring valueName);
    // Appends the key's non-empty value names; true when names holds any. A
    // key that does not open is false, whatever names held before.
    bool EnumValues(std::wstring subKey, std::vector<std::wstring>& names);

    // Non-zero: the 64-bit view is asked for explicitly.
    int m_bWow64View = 0;

private:
    // The 2013 class, in the view this object's flag asks for.
    ::CRegistry& Registry();

    ::CRegistry m_registry;
};

} // namespace suite
