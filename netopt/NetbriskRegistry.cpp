/*
 * Turns single-byte names into wide text and hands each operation to m_registry. Resolve comes
 * first in every public operation: it picks the root and path, and when it fails the registry is
 * not touched and the operation returns FALSE. The private HoldsValues takes a path that is
 * already resolved and therefore calls m_registry directly.
 */
#include "netopt/NetbriskRegistry.h"

namespace netbrisk {

// Changes root as well as path, so a caller must use both afterwards. With the SID "S-1-5-21-7",
// HKEY_CURRENT_USER and "Software\X" become HKEY_USERS and "S-1-5-21-7\Software\X"; other roots
// keep the path as given.
bool CRegistry::Resolve(HKEY& root, LPCSTR subKey, CString& path) const
{
    path = CString(subKey);
    if (root != HKEY_CURRENT_USER)
        return true;
    if (m_userSid.empty())
        return false;
    root = HKEY_USERS;
    path = CString(m_userSid.c_str()) + L"\\" + path;
    return true;
}

BOOL CRegistry::ValueExists(LPCSTR subKey, LPCSTR valueName, HKEY root)
{
    CString path;
    return Resolve(root, subKey, path) && m_registry.ValueExists(path, CString(valueName), root);
}

BOOL CRegistry::Get(LPCSTR subKey, LPCSTR valueName, DWORD& number, HKEY root)
{
    // Cleared before Resolve can fail, because SaveCurrent writes the number to the restore file
    // even when the value was not found.
    number = 0;
    CString path;
    return Resolve(root, subKey, path) && m_registry.Get(path, CString(valueName), number, root);
}

BOOL CRegistry::Get(LPCSTR subKey, LPCSTR valueName, std::string& text, HKEY root)
{
    text.clear();
    CString path, wide;
    if (!Resolve(root, subKey, path) || !m_registry.Get(path, CString(valueName), wide, root) || wide.IsEmpty())
        return FALSE;
    text = ToAnsi(wide);
    return TRUE;
}

BOOL CRegistry::Set(LPCSTR subKey, LPCSTR valueName, DWORD number, HKEY root)
{
    CString path;
    return Resolve(root, subKey, path) && m_registry.Set(path, CString(valueName), number, root);
}

BOOL CRegistry::Set(LPCSTR subKey, LPCSTR valueName, LPCSTR text, HKEY root)
{
    CString path;
    return Resolve(root, subKey, path) && m_registry.Set(path, CString(valueName), CString(text), root);
}

BOOL CRegistry::DeleteValue(LPCSTR subKey, LPCSTR valueName, HKEY root)
{
    CString path;
    return Resolve(root, subKey, path) && m_registry.DeleteValue(path, CString(valueName), root);
}

BOOL CRegistry::EnumSubKeys(LPCSTR subKey, std::vector<std::string>& names, HKEY root)
{
    CString path;
    CStringArray wide;
    if (!Resolve(root, subKey, path) || !m_registry.EnumSubKeys(path, wide, root))
        return FALSE;
    BOOL added = FALSE;
    for (INT_PTR i = 0; i < wide.GetSize(); ++i)
        if (!wide[i].IsEmpty()) {
            names.push_back(ToAnsi(wide[i]));
            added = TRUE;
        }
    return added;
}

BOOL CRegistry::KeyExists(LPCSTR subKey, HKEY root)
{
    CString path;
    return Resolve(root, subKey, path) && m_registry.KeyExists(path, root);
}

// Depth first, stopping at the first value found; empty subkey names are skipped, as they would
// add only a backslash to the path.
bool CRegistry::HoldsValues(const CString& path, HKEY root)
{
    CStringArray names;
    m_registry.EnumValues(path, names, root);
    if (names.GetSize() > 0)
        return true;
    CStringArray subKeys;
    m_registry.EnumSubKeys(path, subKeys, root);
    for (INT_PTR i = 0; i < subKeys.GetSize(); ++i)
        if (!subKeys[i].IsEmpty() && HoldsValues(path + L"\\" + subKeys[i], root))
            return true;
    return false;
}

BOOL CRegistry::DeleteIfEmptyTree(LPCSTR subKey, HKEY root)
{
    CString path;
    if (!Resolve(root, subKey, path))
        return FALSE;
    // A key that is already gone counts as deleted, so that RemoveKeysMadeByOptimising can clear
    // its entry.
    if (!m_registry.KeyExists(path, root))
        return TRUE;
    // The check has to come before DeleteKey: a value anywhere below keeps the whole tree.
    return !HoldsValues(path, root) && m_registry.DeleteKey(path, nullptr, root);
}

} // namespace netbrisk
