// The empty key category: direct subkeys of the software keys (and of the
// keys where installers register programs and file types) that hold no data
// anywhere below them. A registry link is never empty: it stands for another
// key, and removing it would remove that key. Nor is a key Windows keeps
// whatever it holds: the root of a hive (the user's classes are one) and the
// shared keys of the software keys.
#include "engine/scan/RegistryLinks.h"
#include "engine/categories/registry/SystemRegistryLists.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"

using namespace wormwalk;

namespace {

// The keys below a hive's root that Windows keeps even when they are empty:
// the classes (in a user's hive, the root of the user's classes hive, which
// Windows loads there), the policies, the clients, the registered
// applications, the 32-bit view and the system's own keys. The walked
// parents lie below the roots of the hives (HKEY_USERS\<sid>,
// HKEY_LOCAL_MACHINE\SOFTWARE), which are never offered either.
const wchar_t* const kKeptKeys[] = {
    L"software\\classes", L"software\\clients", L"software\\microsoft", L"software\\policies",
    L"software\\registeredapplications", L"software\\wow6432node", L"software\\microsoft\\windows",
    L"software\\microsoft\\windows nt", L"software\\wow6432node\\classes", L"software\\wow6432node\\clients",
    L"software\\wow6432node\\microsoft", L"software\\wow6432node\\policies",
    L"software\\wow6432node\\registeredapplications", L"software\\wow6432node\\microsoft\\windows",
    L"software\\wow6432node\\microsoft\\windows nt",
};

} // namespace

bool IsKeyWindowsKeeps(const CString& keyText)
{
    CString key(keyText);
    key.TrimRight(L'\\');
    const int rootEnd = key.Find(L'\\');
    if (rootEnd < 0)
        return true;
    const CString root = key.Left(rootEnd);
    CString below = key.Mid(rootEnd + 1);
    if (root.CompareNoCase(L"HKEY_USERS") == 0) {
        // A user's hive: its root is HKEY_USERS\<sid>.
        const int sidEnd = below.Find(L'\\');
        if (sidEnd < 0)
            return true;
        below = below.Mid(sidEnd + 1);
    }
    if (below.Find(L'\\') < 0)
        return true;
    below.MakeLower();
    for (LPCWSTR kept : kKeptKeys)
        if (below == kept)
            return true;
    return false;
}

void CEmptyRegKeyWormList::Scan()
{
    EngineGuarded({L"CEmptyRegKeyWormList::Scan"}, [&] {
        const struct {
            HKEY hive;
            const CString& parent;
        } parents[] = {
            {HKEY_CURRENT_USER, CSTR_SOFTWARE_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_SOFTWARE_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_INSTALLER_FOLDERS_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_APP_PATHS_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_UNINSTALL_KEY},
            {HKEY_CURRENT_USER, CSTR_FILE_EXTS_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_SOFTWARE_MICROSOFT_KEY},
            {HKEY_CURRENT_USER, CSTR_SOFTWARE_WOW64_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_SOFTWARE_WOW64_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_APP_PATHS_WOW64_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_UNINSTALL_WOW64_KEY},
            {HKEY_LOCAL_MACHINE, CSTR_SOFTWARE_WOW64_MICROSOFT_KEY},
        };
        for (const auto& p : parents) {
            if (p.hive == HKEY_CURRENT_USER)
                _ForEachUserHive(p.parent, [&](HKEY root, const CString& path) { _FindEmptySubKeys(root, path); });
            else
                _FindEmptySubKeys(p.hive, p.parent);
        }
    });
}

void CEmptyRegKeyWormList::_FindEmptySubKeys(HKEY hive, const CString& parent)
{
    CStringArray names;
    m_pRegistry->EnumSubKeys(parent, names, hive);
    for (INT_PTR i = 0; i < names.GetSize() && !IsScanStopped(); ++i) {
        const CString path = parent + L"\\" + names[i];
        RegistryKey key;
        if (reglinks::IsLink(hive, path) || !m_pRegistry->Open(path, key, hive, KEY_READ))
            continue;
        const BYTE holdsSomething = _CheckAllPossibleEmptyKeys(key.Get());
        key.Close();
        if (!holdsSomething && !IsKeyWindowsKeeps(m_pRegistry->GetHiveName(hive) + L"\\" + path))
            __ReportInvalidKey(path, hive);
    }
}

BYTE CEmptyRegKeyWormList::_CheckAllPossibleEmptyKeys(HKEY key)
{
    // A check that fails answers "holds something", so that it never makes a
    // key be reported and removed.
    return EngineGuarded({L"CEmptyRegKeyWormList::_CheckAllPossibleEmptyKeys"}, BYTE(1), [&]() -> BYTE {
        DWORD subKeyChars, nameChars, dataBytes;
        if (IsScanStopped() || !QuerySizes(key, subKeyChars, nameChars, dataBytes))
            return 1;
        if (nameChars == 0 && subKeyChars == 0 && (dataBytes == 0 || dataBytes == 2))
            return 0;
        if (nameChars != 0 || dataBytes != 0)
            return 1;
        KeyBuffers buffers;
        CString name;
        for (DWORD i = 0; !IsScanStopped() && ReadSubKeyName(key, i, buffers, name) == ERROR_SUCCESS; ++i) {
            if (IsPassedOver(name))
                continue;
            if (reglinks::IsLink(key, name))
                return 1;
            const RegistryKey sub = OpenRegistryKey(key, name, KEY_READ);
            if (sub && _CheckAllPossibleEmptyKeys(sub.Get()))
                return 1;
        }
        return 0;
    });
}
