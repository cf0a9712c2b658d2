// What CRegistry's operations share: opening a key by one of the class's
// rules, a key handle closed on every path, enumeration buffer sizes, paths,
// value data read as text, and privileges enabled for one operation.
#pragma once
#include "foundation/registry/Registry.h"
#include "foundation/registry/RegistryKey.h"
#include "foundation/registry/RegistryKeyInfo.h"
#include "foundation/registry/RegistryValueData.h"
#include <initializer_list>
#include <new>
#include <vector>

namespace registry_access {

// How an operation opens its key; the 64-bit view flag picks the call and mask:
//   rule            flag on                        flag off
//   Read            RegOpenKeyExW 0x20119          RegOpenKeyExW 0x20019
//   Exists          RegOpenKeyExW 0x20119          RegOpenKeyW
//   CreateForWrite  RegCreateKeyExW 0xF013F        RegCreateKeyW
//   Create          RegCreateKeyExW 0xF013F        RegCreateKeyExW 0xF003F
//   ChangeValues    RegOpenKeyExW 0xF013F          RegOpenKeyExW 0xF003F
//   ChangeKey       RegOpenKeyExW 0xF013F          RegOpenKeyW
//   DeleteBelow     RegOpenKeyExW 0x2001F          RegOpenKeyExW 0x2001F
//   TypeOnly        RegOpenKeyW                    RegOpenKeyW
enum class OpenRule {
    Read,           // the Get forms, enumerations, SaveRegKeyPath, the source of a copy
    Exists,         // KeyExists, ValueExists
    CreateForWrite, // the raw, DWORD and string Set, the target of a copy
    Create,         // CreateKey, RestoreRegKeyPath
    ChangeValues,   // DeleteValue, DeleteMatchingValues
    ChangeKey,      // DeleteRegKey, AdjustPermissions
    DeleteBelow,    // DeleteKey, the string-list Set
    TypeOnly,       // GetValueType
};

LSTATUS OpenKeyByRule(OpenRule rule, BOOL view64, HKEY root, LPCWSTR subKey, HKEY& key);

// The view bit of the masks the flag chooses.
inline REGSAM ViewBit(BOOL view64) { return view64 ? KEY_WOW64_64KEY : 0; }

// An opened key, closed when the object goes. RegOpenKeyW and RegCreateKeyW
// hand back the root itself for an empty path; that handle is the caller's
// and is left open.
class ScopedKey {
public:
    ScopedKey() = default;
    ScopedKey(OpenRule rule, BOOL view64, HKEY root, LPCWSTR subKey) { Open(rule, view64, root, subKey); }
    // Takes over a handle opened otherwise (null: none).
    ScopedKey(HKEY adopted, LSTATUS status) : m_owned(status == ERROR_SUCCESS ? adopted : nullptr), m_status(status) {}

    explicit operator bool() const { return Get() != nullptr; }
    operator HKEY() const { return Get(); }
    HKEY Get() const { return m_owned ? m_owned.Get() : m_root; }
    LSTATUS Status() const { return m_status; }
    LSTATUS Open(OpenRule rule, BOOL view64, HKEY root, LPCWSTR subKey)
    {
        Close();
        HKEY key = nullptr;
        m_status = OpenKeyByRule(rule, view64, root, subKey, key);
        if (key && key == root)
            m_root = root;
        else
            m_owned.Reset(key);
        return m_status;
    }
    void Close()
    {
        m_owned.Close();
        m_root = nullptr;
    }

private:
    RegistryKey m_owned;
    HKEY m_root = nullptr; // the root handed back for an empty path, not owned
    LSTATUS m_status = ERROR_INVALID_HANDLE;
};

// Allocates a zeroed buffer of count items; false when memory is short.
template <class T>
bool TryAllocate(std::vector<T>& buffer, size_t count) noexcept
{
    try {
        buffer.assign(count, T());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Walks the values of key by index and gives visit(name, type, data, size)
// each one read (data null when the data buffer is empty: names only). A value
// whose name or data does not fit is passed over; the walk ends after the last
// value or at any other error.
template <class Visit>
void WalkValues(HKEY key, std::vector<wchar_t>& name, std::vector<BYTE>& data, Visit&& visit)
{
    for (DWORD index = 0;; ++index) {
        DWORD nameChars = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        BYTE* dataPlace = data.empty() ? nullptr : data.data();
        LSTATUS status = RegEnumValueW(key, index, name.data(), &nameChars, nullptr, &type, dataPlace, dataPlace ? &size : nullptr);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return;
        visit(CString(name.data(), static_cast<int>(nameChars)), type, dataPlace, dataPlace ? size : 0);
    }
}

// Walks the direct subkeys of key by index and gives visit(name) each one; a
// name that does not fit is passed over; the walk ends after the last subkey or
// at any other error.
template <class Visit>
void WalkSubKeys(HKEY key, std::vector<wchar_t>& name, Visit&& visit)
{
    for (DWORD index = 0;; ++index) {
        DWORD chars = static_cast<DWORD>(name.size());
        LSTATUS status = RegEnumKeyExW(key, index, name.data(), &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return;
        visit(CString(name.data(), static_cast<int>(chars)));
    }
}

// path + "\" + name, or name alone when path is empty.
CString JoinPath(LPCWSTR path, LPCWSTR name);

using registry_data::DataAsText;

// Privileges of the process token enabled for one operation and disabled
// again when the object goes.
class EnabledPrivileges {
public:
    EnabledPrivileges(CRegistry& registry, std::initializer_list<LPCWSTR> names);
    ~EnabledPrivileges();
    EnabledPrivileges(const EnabledPrivileges&) = delete;
    EnabledPrivileges& operator=(const EnabledPrivileges&) = delete;
    bool AllEnabled() const { return m_allEnabled; }

private:
    CRegistry& m_registry;
    std::vector<LPCWSTR> m_names;
    bool m_allEnabled = true;
};

} // namespace registry_access
