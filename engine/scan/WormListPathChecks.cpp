// The list walkers' path tests on registry data: a key tree holding a present
// path, subkeys without one, one value's path, and a class id's servers.
#include "engine/pathexpander/PathExpander.h"
#include "engine/scan/WormList.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/logs/Guard.h"
#include <algorithm>

using namespace wormwalk;

namespace {

// Tests whether registry data leads to something present, for single values, whole key trees and a
// class id's servers. The tree test ends at the first path found, and __FindInvalidPathEntries
// uses it to strike names until the subkeys without a path are left. The single-value tests share
// PathInData and its codes and differ in the expander call they make;
// __IsCLSIDHavingValidPathEntries combines those codes over four server keys.
bool LooksLikePath(const ValueRead& value)
{
    return value.IsText() && (value.text.Find(L'.') >= 0 || value.text.Find(L'\\') >= 0);
}

} // namespace

BYTE CWormList::__CheckFilePath(HKEY key, BYTE plainMode)
{
    return EngineGuarded({L"CWormList::__CheckFilePath"}, BYTE(0), [&]() -> BYTE {
        if (IsScanStopped())
            return 0;
        DWORD subKeyChars, nameChars, dataBytes;
        // A key that cannot be queried counts as holding a path, so __FindInvalidPathEntries
        // strikes it instead of listing it as invalid.
        if (!QuerySizes(key, subKeyChars, nameChars, dataBytes))
            return 1;
        KeyBuffers buffers = KeyBuffers::Fitting(subKeyChars, nameChars, dataBytes);
        BYTE found = 0;
        ForEachValue(key, buffers, [&] { return !found && !IsScanStopped(); }, [&](const ValueRead& value) {
            if (LooksLikePath(value))
                found = plainMode ? m_pExpander->CheckPath(value.text) : m_pExpander->CheckFilePath(value.text);
        });
        CString name;
        for (DWORD i = 0; !found && !IsScanStopped() && ReadSubKeyName(key, i, buffers, name) == ERROR_SUCCESS;
             ++i) {
            if (IsPassedOver(name))
                continue;
            // One subkey that does not open settles the whole tree as 1, again so that an
            // unreadable key is not taken for an invalid one.
            const RegistryKey sub = OpenRegistryKey(key, name, KEY_READ);
            if (!sub)
                return 1;
            found = __CheckFilePath(sub.Get(), plainMode);
        }
        return found ? 1 : 0;
    });
}

BYTE CWormList::__FindInvalidPathEntries(const CString& subKey, CStringArray& names, HKEY root, BYTE plainMode)
{
    return EngineGuarded({L"CWormList::__FindInvalidPathEntries()"}, BYTE(0), [&]() -> BYTE {
        if (IsScanStopped())
            return 0;
        m_pRegistry->EnumSubKeys(subKey, names, root);
        // Backwards, since RemoveAt shifts what follows. A stop leaves the names not yet examined
        // in the list, so the result can be 1 then too.
        for (INT_PTR i = names.GetSize() - 1; i >= 0 && !IsScanStopped(); --i) {
            RegistryKey key;
            if (!m_pRegistry->Open(JoinedKey(subKey, names[i]), key, root, KEY_READ) ||
                __CheckFilePath(key.Get(), plainMode))
                names.RemoveAt(i);
        }
        return names.GetSize() > 0 ? 1 : 0;
    });
}

namespace {

template <class Test>
int PathInData(CRegistry& registry, BYTE stopped, const CString& key, const CString& valueName, HKEY root,
               CString& text, Test&& test)
{
    if (stopped)
        return 1;
    if (!registry.KeyExists(key, root))
        return 2;
    // Emptied only now: after a stop, or with the key missing, text still holds what the caller
    // passed in.
    text.Empty();
    if (!registry.Get(key, valueName, text, root))
        return 3;
    // Data of blanks alone becomes empty here and gives 3, not the invalid path code 4.
    text.Trim();
    if (text.IsEmpty())
        return 3;
    return test(text) ? 1 : 4;
}

} // namespace

int CWormList::__CheckFilePathInData(const CString& key, const CString& valueName, HKEY root, CString& text)
{
    return EngineGuarded({L"CWormList::__CheckFilePathInData()"}, 1, [&] {
        return PathInData(*m_pRegistry, IsScanStopped(), key, valueName, root, text,
                          [&](const CString& path) { return m_pExpander->CheckFilePath(path); });
    });
}

int CWormList::__CheckFolderPathInData(const CString& key, const CString& valueName, HKEY root, CString& text)
{
    return EngineGuarded({L"CWormList::__CheckFolderPathInData()"}, 1, [&] {
        return PathInData(*m_pRegistry, IsScanStopped(), key, valueName, root, text,
                          [&](const CString& path) { return m_pExpander->CheckPath(path); });
    });
}

BYTE CWormList::__IsCLSIDHavingValidPathEntries(const CString& clsid)
{
    if (IsScanStopped())
        return 1;
    const LPCWSTR servers[] = {L"\\LocalServer32", L"\\LocalServer", L"\\InProcServer32", L"\\InProcServer"};
    bool anyInvalid = false;
    for (LPCWSTR server : servers) {
        CString text;
        const CClassesView::Place place = m_classesView.Locate(L"CLSID\\" + clsid + server);
        // A server key that is not located counts as 2, which is no evidence against the class.
        // Codes 4, 2, 1 end at the third with the answer 1; 4, 2, 2, 2 give 0; 2, 3, 2, 2 give 1,
        // so a class without a recorded path passes.
        const int code = place ? __CheckFilePathInData(place.path, L"", place.root, text) : 2;
        if (code == 1)
            return 1;
        anyInvalid = anyInvalid || code == 4;
    }
    return anyInvalid ? 0 : 1;
}
