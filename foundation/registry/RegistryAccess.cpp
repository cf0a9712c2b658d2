/*
 * Turns an OpenRule and the 64-bit view flag into one registry open or create call, so that
 * CRegistry's operations do not choose masks themselves. ScopedKey calls OpenKeyByRule and closes
 * what it gets, while direct callers such as CRegistry::CreateKey pass the raw handle on. Beside
 * this, paths are joined and privileges are switched on for the lifetime of an object.
 */
#include "foundation/registry/RegistryAccess.h"
#include <algorithm>

namespace registry_access {

namespace {

const REGSAM kRead = KEY_READ;                         // 0x20019
const REGSAM kAllAccess = KEY_ALL_ACCESS;              // 0xF003F
const REGSAM kReadWrite = KEY_READ | KEY_WRITE;        // 0x2001F

LSTATUS OpenEx(HKEY root, LPCWSTR subKey, REGSAM access, HKEY& key)
{
    return RegOpenKeyExW(root, subKey, 0, access, &key);
}

LSTATUS CreateEx(HKEY root, LPCWSTR subKey, REGSAM access, HKEY& key)
{
    return RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
}

} // namespace

LSTATUS OpenKeyByRule(OpenRule rule, BOOL view64, HKEY root, LPCWSTR subKey, HKEY& key)
{
    key = nullptr;
    const REGSAM view = ViewBit(view64);
    // Stays the result for a rule that no case handles.
    LSTATUS status = ERROR_INVALID_PARAMETER;
    switch (rule) {
    case OpenRule::Read:
        status = OpenEx(root, subKey, kRead | view, key); // CRegistry::ReadAccess
        break;
    case OpenRule::Exists:
        // RegOpenKeyW takes no mask, so the view bit can only go through the Ex call. For an empty
        // path it returns root itself, which ScopedKey recognises and does not close.
        status = view64 ? OpenEx(root, subKey, kRead | view, key) : RegOpenKeyW(root, subKey, &key);
        break;
    case OpenRule::CreateForWrite:
        status = view64 ? CreateEx(root, subKey, kAllAccess | view, key) : RegCreateKeyW(root, subKey, &key);
        break;
    case OpenRule::Create:
        status = CreateEx(root, subKey, kAllAccess | view, key);
        break;
    case OpenRule::ChangeValues:
        status = OpenEx(root, subKey, kAllAccess | view, key);
        break;
    case OpenRule::ChangeKey:
        status = view64 ? OpenEx(root, subKey, kAllAccess | view, key) : RegOpenKeyW(root, subKey, &key);
        break;
    case OpenRule::DeleteBelow:
        status = OpenEx(root, subKey, kReadWrite, key);
        break;
    case OpenRule::TypeOnly:
        status = RegOpenKeyW(root, subKey, &key);
        break;
    }
    if (status != ERROR_SUCCESS)
        key = nullptr;
    return status;
}

CString JoinPath(LPCWSTR path, LPCWSTR name)
{
    // A path relative to a root must not start with a backslash, so no separator is added to an
    // empty path.
    if (!path || !*path)
        return CString(name);
    return CString(path) + L"\\" + name;
}

EnabledPrivileges::EnabledPrivileges(CRegistry& registry, std::initializer_list<LPCWSTR> names)
    : m_registry(registry), m_names(names)
{
    // A refused privilege does not stop the loop; the others are still enabled, and AllEnabled
    // tells the caller.
    for (LPCWSTR name : m_names)
        if (!m_registry.SetPrivilege(name, TRUE))
            m_allEnabled = false;
}

EnabledPrivileges::~EnabledPrivileges()
{
    // Goes through the registry object given at construction, which must therefore outlive this
    // one. So must the name strings, as only their pointers are kept.
    for (LPCWSTR name : m_names)
        m_registry.SetPrivilege(name, FALSE);
}

} // namespace registry_access
