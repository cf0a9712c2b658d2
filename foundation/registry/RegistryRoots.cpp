// CRegistry: root names and root handles.
#include "foundation/registry/Registry.h"
#include "foundation/logs/Guard.h"

namespace {

// Two rows may hold the same root, so looking up by name can end at either of them, while looking
// up by handle ends at the earlier one.
struct RootName {
    LPCWSTR name;
    HKEY root;
};

// In the order names are compared; each root's full name comes first, and is
// the name given for it.
const RootName kRootNames[] = {
    {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKLM", HKEY_LOCAL_MACHINE},
    {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKCU", HKEY_CURRENT_USER},
    {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKEY_USERS", HKEY_USERS},
    {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
    {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
};

} // namespace

// The name is upper-cased before it meets the upper-case table, so "hklm" gives
// HKEY_LOCAL_MACHINE. The whole text has to match: a path must be cut at its first backslash
// beforehand, as FormulatePath does. An unknown name gives null.
HKEY CRegistry::GetHiveByName(LPCWSTR name)
{
    return Guarded({L"CRegistry::GetHiveByName"}, HKEY(nullptr), [&]() -> HKEY {
        CString upper(name);
        upper.MakeUpper();
        for (const RootName& entry : kRootNames)
            if (upper == entry.name)
                return entry.root;
        return nullptr;
    });
}

CString CRegistry::GetHiveName(HKEY root)
{
    return Guarded({L"CRegistry::GetHiveName"}, CString(), [&] {
        for (const RootName& entry : kRootNames)
            if (entry.root == root)
                return CString(entry.name);
        return CString();
    });
}

// On an unknown name root is overwritten with null, unlike FormulatePath, which leaves its root as
// it was.
BOOL CRegistry::StringRoot2key(LPCWSTR name, HKEY& root)
{
    return Guarded({L"CRegistry::StringRoot2key"}, FALSE, [&]() -> BOOL {
        root = GetHiveByName(name);
        return root != nullptr;
    });
}

CString CRegistry::RootKey2String(HKEY root)
{
    return Guarded({L"CRegistry::RootKey2String"}, CString(), [&] { return GetHiveName(root); });
}

// "HKLM\Software\X" becomes HKEY_LOCAL_MACHINE and "Software\X"; "HKCU" alone becomes
// HKEY_CURRENT_USER and an empty path. On FALSE both arguments keep their values.
BOOL CRegistry::FormulatePath(CString& path, HKEY& root)
{
    return Guarded({L"CRegistry::FormulatePath"}, FALSE, [&]() -> BOOL {
        int backslash = path.Find(L'\\');
        HKEY named = GetHiveByName(backslash < 0 ? path : path.Left(backslash));
        if (!named)
            return FALSE;
        root = named;
        path = backslash < 0 ? CString() : path.Mid(backslash + 1);
        return TRUE;
    });
}
