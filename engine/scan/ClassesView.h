// Windows shows HKCU\Software\Classes merged over HKEY_CLASSES_ROOT; Wine 8 does not: this view merges them.
//
// The classes a user sees, for the categories that judge file types and COM
// registrations, read the same way on Windows and on Wine.
//
// A key of the view lives in the user's classes when the user has a key of
// that path, else among the machine's; the subkeys of a key are the user's and
// the machine's of the same path. A finding names the key where it lives
// (HKEY_CURRENT_USER\Software\Classes\... or HKEY_CLASSES_ROOT\...), so that
// its removal and its recovery touch that key alone, and a machine's key that
// the user's hides is neither judged nor reported.
//
// The view remembers the user's subkey names of the keys it listed (the root
// always), so that a path the user's classes cannot hold is not asked of them.
// A view lives for one category scan; Forget drops what it remembers.
#pragma once
#include "classlib/Collections.h"
#include "foundation/registry/RegistryKey.h"
#include <string>
#include <unordered_map>
#include <unordered_set>

class CClassesView {
public:
    // Where a key lives: root HKEY_CURRENT_USER (the user's classes) or the
    // machine's root; null when there is no such key.
    struct Place {
        HKEY root = nullptr;
        CString path;
        bool IsUser() const { return root == HKEY_CURRENT_USER; }
        explicit operator bool() const { return root != nullptr; }
    };

    // The user's classes below HKEY_CURRENT_USER.
    static const CString kUserClasses;

    // Where the key of path (below the classes root) lives; the key opened for
    // reading into *key when asked for. For another hive than
    // HKEY_CLASSES_ROOT the key of that hive alone.
    Place Locate(const CString& path, RegistryKey* key = nullptr) { return Locate(HKEY_CLASSES_ROOT, path, key); }
    Place Locate(HKEY hive, const CString& path, RegistryKey* key = nullptr);
    // Appends the subkey names of path: the user's, then the machine's that
    // are not among them (without regard to case).
    void EnumSubKeys(HKEY hive, const CString& path, CStringArray& names);
    // The text (REG_SZ or REG_EXPAND_SZ) of a value of path's key; false when
    // the key or the value is missing or holds no text.
    bool GetText(HKEY hive, const CString& path, LPCWSTR valueName, CString& text);
    // Drops the remembered listings.
    void Forget() { m_userListings.clear(); }

private:
    // False when a listed key on the way to path lacks its next part in the
    // user's classes.
    bool _UserMayHold(const CString& path);
    // The user's subkey names of path, folded; listed and remembered.
    const std::unordered_set<std::wstring>& _UserListing(const CString& path);

    std::unordered_map<std::wstring, std::unordered_set<std::wstring>> m_userListings;
};
