// The library's single-byte registry wrapper: foundation's CRegistry does the
// work (native 64-bit view), and a root of HKEY_CURRENT_USER stands for the
// logged-on user's hive, HKEY_USERS\<user SID>, so that the service, which
// runs as another account, changes the user's own settings. Without a user SID
// every operation on HKEY_CURRENT_USER fails: the library never falls back to
// the caller's own hive. One local object per operation, as foundation's.
#pragma once
#include "foundation/registry/Registry.h"
#include <string>
#include <vector>

namespace netbrisk {

class CRegistry {
public:
    explicit CRegistry(std::string userSid) : m_userSid(std::move(userSid)) {}

    BOOL ValueExists(LPCSTR subKey, LPCSTR valueName, HKEY root);
    // REG_DWORD of non-zero size; 0 and FALSE otherwise.
    BOOL Get(LPCSTR subKey, LPCSTR valueName, DWORD& number, HKEY root);
    // REG_SZ or REG_EXPAND_SZ of non-zero size; empty and FALSE otherwise.
    BOOL Get(LPCSTR subKey, LPCSTR valueName, std::string& text, HKEY root);
    // Create or open the key, write REG_DWORD / REG_SZ with its terminator.
    BOOL Set(LPCSTR subKey, LPCSTR valueName, DWORD number, HKEY root);
    BOOL Set(LPCSTR subKey, LPCSTR valueName, LPCSTR text, HKEY root);
    BOOL DeleteValue(LPCSTR subKey, LPCSTR valueName, HKEY root);
    // Appends the non-empty direct subkey names in index order; TRUE when one was added.
    BOOL EnumSubKeys(LPCSTR subKey, std::vector<std::string>& names, HKEY root);
    BOOL KeyExists(LPCSTR subKey, HKEY root);
    // Deletes the key when neither it nor any key below it holds a value;
    // TRUE when it is gone.
    BOOL DeleteIfEmptyTree(LPCSTR subKey, HKEY root);

private:
    // Whether the key or a key below it holds a value.
    bool HoldsValues(const CString& path, HKEY root);
    // The root and path an operation works on; false for HKEY_CURRENT_USER
    // without a user.
    bool Resolve(HKEY& root, LPCSTR subKey, CString& path) const;

    std::string m_userSid;
    ::CRegistry m_registry;
};

} // namespace netbrisk
