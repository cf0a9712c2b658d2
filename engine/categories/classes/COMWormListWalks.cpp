// The COM/ActiveX category's walks of class and type library keys: which
// names move to the invalid lists, the classes passed over, and the server
// path test of a key tree. Each examined key is opened once, where the classes
// view finds it; the path tests go to the path expander,
// which answers a text tested before in the same list's life from memory.
#include "engine/categories/classes/COMWormList.h"
#include "engine/pathexpander/PathExpander.h"
#include "engine/scan/SystemScanner.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/RegistryKey.h"
#include "foundation/registry/RegistryKeyInfo.h"
#include <algorithm>
#include <cwctype>
#include <string_view>
#include <unordered_map>

using namespace wormwalk;

namespace {

// Keys are opened relative to an open key: for reading, or with whatever
// access is granted (MAXIMUM_ALLOWED) when only their existence and values
// count.

bool SubKeyExists(HKEY key, LPCWSTR path)
{
    return bool(OpenRegistryKey(key, path, MAXIMUM_ALLOWED));
}

bool HasValue(HKEY key, LPCWSTR name)
{
    return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The values that mark a .NET assembly (or an installer's descriptor) in
// InprocServer32 or one of its version subkeys.
bool HasAssemblyValue(HKEY key)
{
    return HasValue(key, L"Assembly") || HasValue(key, L"InprocServer32");
}

bool ContainsFolded(const std::wstring& text, std::wstring_view lowerPart)
{
    return std::search(text.begin(), text.end(), lowerPart.begin(), lowerPart.end(),
                       [](wchar_t a, wchar_t b) { return wchar_t(std::towlower(a)) == b; }) != text.end();
}

// A key whose every text value is a server path, by its name as passed (case
// included). A type library's file is named under the platform it serves:
// win16, win32 and, for 64-bit clients, win64.
bool IsServerKeyName(const CString& name)
{
    for (LPCWSTR part : {L"win32", L"win16", L"win64", L"inprocserver", L"localserver"})
        if (name.Find(part) >= 0)
            return true;
    return false;
}

} // namespace

BYTE CCOMWormList::_FindInvalidPathEntries(const CString& parent, CStringArray& valid, CStringArray& invalid,
                                           HKEY hive, BYTE ignoreTest)
{
    return EngineGuarded({L"CCOMWormList::_FindInvalidPathEntries"}, BYTE(0), [&]() -> BYTE {
        if (IsScanStopped())
            return 0;
        const INT_PTR before = valid.GetSize();
        m_classesView.EnumSubKeys(hive, parent, valid);
        // Only the names this walk listed are keys under the parent: one left
        // by an earlier walk and not listed here is missing here, and stays.
        // A name on the list twice (from an earlier root too) is judged once.
        enum Verdict : char { Unjudged, Valid, Invalid };
        std::unordered_map<std::wstring, Verdict> here;
        for (INT_PTR i = before; i < valid.GetSize(); ++i)
            here.emplace(_Folded(valid[i]), Unjudged);
        {
            CNameMover mover(valid, invalid);
            for (INT_PTR i = valid.GetSize() - 1; i >= 0 && !IsScanStopped(); --i) {
                const auto listed = here.find(_Folded(valid[i]));
                if (listed == here.end())
                    continue;
                if (listed->second == Unjudged)
                    listed->second = _IsInvalidEntry(parent, valid[i], hive, ignoreTest) ? Invalid : Valid;
                if (listed->second == Invalid)
                    mover.Move(i);
            }
        }
        return invalid.GetSize() > 0 ? 1 : 0;
    });
}

bool CCOMWormList::_IsInvalidEntry(const CString& parent, const CString& name, HKEY hive, BYTE ignoreTest)
{
    RegistryKey key;
    const CClassesView::Place place = m_classesView.Locate(hive, JoinedKey(parent, name), &key);
    if (!key || (ignoreTest && _CheckIgnoreCLSID(key.Get(), parent, name)))
        return false;
    m_byServerPathFound = 0;
    if (_CheckFilePath(key.Get(), name) || !m_byServerPathFound)
        return false;
    CString data;
    m_pRegistry->Get(place.path, L"", data, place.root);
    const BYTE admin = m_pScanner->GetShowAdminIgnoreDb();
    return !_IsIgnored(m_pRegistry->GetHiveName(place.root) + L"\\" + place.path, L"", data, 0, admin);
}

BYTE CCOMWormList::_CheckIgnoreCLSID(const CString& parent, const CString& name, HKEY hive)
{
    return EngineGuarded({L"CCOMWormList::_CheckIgnoreCLSID"}, BYTE(1), [&]() -> BYTE {
        if (IsScanStopped())
            return 1;
        RegistryKey key;
        m_classesView.Locate(hive, JoinedKey(parent, name), &key);
        return key ? _CheckIgnoreCLSID(key.Get(), parent, name) : BYTE(1);
    });
}

BYTE CCOMWormList::_CheckIgnoreCLSID(HKEY classKey, const CString& parent, const CString& name)
{
    return EngineGuarded({L"CCOMWormList::_CheckIgnoreCLSID"}, BYTE(1), [&]() -> BYTE {
        if (IsScanStopped() || name.CompareNoCase(parent) == 0 || SubKeyExists(classKey, L"Implemented Categories"))
            return 1;
        const RegistryKey server = OpenRegistryKey(classKey, L"InprocServer32", MAXIMUM_ALLOWED);
        if (!server)
            return SubKeyExists(classKey, L"LocalServer") ? 0 : 1;
        // The version subkeys are those of the class's own InprocServer32,
        // in whichever hive the class is registered.
        BYTE passOver = HasAssemblyValue(server.Get()) ? 1 : 0;
        KeyBuffers buffers(256, 0);
        CString version;
        for (DWORD i = 0; !passOver && ReadSubKeyName(server.Get(), i, buffers, version) == ERROR_SUCCESS; ++i) {
            const RegistryKey sub = OpenRegistryKey(server.Get(), version, MAXIMUM_ALLOWED);
            passOver = sub && HasAssemblyValue(sub.Get()) ? 1 : 0;
        }
        return passOver;
    });
}

BYTE CCOMWormList::_CheckFilePath(HKEY key, const CString& name)
{
    return EngineGuarded({L"CCOMWormList::_CheckFilePath"}, BYTE(0), [&]() -> BYTE {
        if (IsScanStopped())
            return 0;
        registry_access::KeyInfo counts;
        if (registry_access::QueryKeyInfo(key, counts) != ERROR_SUCCESS)
            return 1;
        KeyBuffers buffers(registry_access::NameBufferChars(std::max(counts.longestValueName, counts.longestSubKey)),
                           counts.longestData);
        const bool serverKey = IsServerKeyName(name);
        ValueRead value;
        for (DWORD i = 0; i < counts.values && !IsScanStopped(); ++i) {
            const LSTATUS status = ReadValue(key, i, buffers, value);
            if (status == ERROR_MORE_DATA)
                continue;   // grown since the key was queried: passed over
            if (status != ERROR_SUCCESS)
                break;
            if (!value.IsText() || (!serverKey && !ContainsFolded(value.name.str(), L"inprocserver")))
                continue;
            if (value.text.Find(L'.') < 0 && value.text.Find(L'\\') < 0)
                continue;
            m_byServerPathFound = 1;
            if (m_pExpander->CheckFilePath(value.text))
                return 1;
        }
        BYTE result = 0;
        CString subName;
        for (DWORD i = 0; i < counts.subKeys && !IsScanStopped(); ++i) {
            if (ReadSubKeyName(key, i, buffers, subName) != ERROR_SUCCESS)
                break;
            if (subName.IsEmpty())
                continue;
            const RegistryKey sub = OpenRegistryKey(key, subName, KEY_READ);
            result = sub ? _CheckFilePath(sub.Get(), subName.MakeLower()) : BYTE(1);
            if (sub && result)
                break;
        }
        return result;
    });
}
