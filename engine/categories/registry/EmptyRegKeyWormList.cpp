// The empty key category: direct subkeys of the software keys (and of the
// keys where installers register programs and file types) that hold no data
// anywhere below them. A registry link is never empty: it stands for another
// key, and removing it would remove that key.
#include "engine/scan/RegistryLinks.h"
#include "engine/categories/registry/SystemRegistryLists.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"

using namespace wormwalk;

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
        if (!holdsSomething)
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
