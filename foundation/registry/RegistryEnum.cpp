// CRegistry: listing the values and subkeys of a key.
#include "foundation/registry/Registry.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/RegistryAccess.h"
#include <algorithm>
#include <cstring>
#include <vector>

using namespace registry_access;

namespace {

const DWORD kQueryDataNameChars = 4096 + 1;
const int kRecordNameChars = 259;
const DWORD kRecordDataBytes = sizeof(REGISTRY_VALUE_RECORD::data);
// The common prefix of the map form's keys, whatever the root.
const LPCWSTR kMapKeyPrefix = L"HKEY_LOCAL_MACHINE\\";

// The info of an opened key, with nothing reported when the query fails.
KeyInfo InfoOf(HKEY key)
{
    KeyInfo info;
    if (QueryKeyInfo(key, info) != ERROR_SUCCESS)
        info = KeyInfo();
    return info;
}

// Opens subKey by the read rule and hands the name of each direct subkey to
// visit, the key still open; false when it cannot be opened or the name buffer
// not allocated.
template <class Visit>
bool WalkSubKeysOf(BOOL view64, HKEY root, LPCWSTR subKey, Visit&& visit)
{
    ScopedKey key(OpenRule::Read, view64, root, subKey);
    std::vector<wchar_t> name;
    if (!key || !TryAllocate(name, NameBufferChars(InfoOf(key).longestSubKey)))
        return false;
    // The handle and the name buffer live until visit has run for the last subkey, so a visit that
    // recurses holds one of each per level.
    WalkSubKeys(key, name, visit);
    return true;
}

// The value names of key, with or without the default value's empty name.
BOOL ListValueNames(HKEY key, CStringArray& names, bool withDefault)
{
    std::vector<wchar_t> name;
    std::vector<BYTE> noData;
    if (!TryAllocate(name, NameBufferChars(InfoOf(key).longestValueName)))
        return FALSE;
    WalkValues(key, name, noData, [&](const CString& valueName, DWORD, const BYTE*, DWORD) {
        if (withDefault || !valueName.IsEmpty())
            names.Add(valueName);
    });
    return TRUE;
}

// Binary data gives an empty text and a DWORD its signed decimal form, so 0xFFFFFFFF becomes -1;
// other types go through DataAsText.
CString DataText(DWORD type, const BYTE* data, DWORD size)
{
    if (type == REG_BINARY)
        return CString();
    if (type != REG_DWORD)
        return DataAsText(data, size);
    DWORD number = 0;
    // A REG_DWORD value can be stored with a length other than four. The minimum stops at the end
    // of short data and the zeroed number supplies the rest, so the bytes 05 00 give 5; of longer
    // data the first four bytes count.
    memcpy(&number, data, std::min<DWORD>(size, sizeof(number)));
    CString text;
    text.Format(L"%d", static_cast<int>(number));
    return text;
}

} // namespace

// Names are added to what the array already holds and its whole size is tested, so the result
// speaks for this key only when the array comes in empty. A key with just a default value then
// gives FALSE.
BOOL CRegistry::EnumValues(LPCWSTR subKey, CStringArray& names, HKEY root)
{
    return Guarded({L"CRegistry::EnumValues(): ", subKey}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        return key && ListValueNames(key, names, false) && names.GetSize() > 0;
    });
}

// Unlike EnumValues, this lists a default value that is set as an empty name, and a key without
// values still gives TRUE.
BOOL CRegistry::QueryValue(LPCWSTR subKey, CStringArray& names, HKEY root)
{
    return Guarded({L"CRegistry::QueryValue"}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        return key && ListValueNames(key, names, true);
    });
}

BOOL CRegistry::QueryDataValue(LPCWSTR subKey, CStringArray& names, CStringArray& data, HKEY root)
{
    return Guarded({L"CRegistry::QueryDataValue"}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        if (!key)
            return FALSE;
        KeyInfo info = InfoOf(key);
        std::vector<wchar_t> name;
        std::vector<BYTE> buffer;
        if (!TryAllocate(name, NameBufferChars(info.longestValueName, kQueryDataNameChars)) ||
            !TryAllocate(buffer, info.longestData + 2))
            return FALSE;
        WalkValues(key, name, buffer, [&](const CString& valueName, DWORD type, const BYTE* bytes, DWORD size) {
            // Leaving before either Add keeps the arrays in step: if both came in with equal size,
            // an entry of data belongs to the entry of names at the same index.
            if (valueName.IsEmpty())
                return;
            names.Add(valueName);
            data.Add(DataText(type, bytes, size));
        });
        return TRUE;
    });
}

void CRegistry::EnumValueRecords(LPCWSTR subKey, CArray<REGISTRY_VALUE_RECORD>& records, HKEY root)
{
    Guarded({L"CRegistry::EnumValueRecords"}, [&] {
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        if (!key)
            return;
        KeyInfo info = InfoOf(key);
        std::vector<wchar_t> name;
        std::vector<BYTE> buffer;
        if (!TryAllocate(name, NameBufferChars(info.longestValueName)) || !TryAllocate(buffer, std::max<DWORD>(info.longestData, 1)))
            return;
        WalkValues(key, name, buffer, [&](const CString& valueName, DWORD type, const BYTE* bytes, DWORD size) {
            REGISTRY_VALUE_RECORD record = {};
            record.type = type;
            wcsncpy(record.name, valueName, kRecordNameChars);
            // The full size is recorded even when the data is too large to copy; the data field
            // then stays zeroed, so a reader must compare dataLength with the size of that field
            // first.
            record.dataLength = size;
            if (size <= kRecordDataBytes)
                memcpy(record.data, bytes, size);
            records.Add(record);
        });
    });
}

BOOL CRegistry::EnumSubKeys(LPCWSTR subKey, CStringArray& names, HKEY root)
{
    return Guarded({L"CRegistry::EnumSubKeys: ", subKey}, FALSE, [&]() -> BOOL {
        bool opened = WalkSubKeysOf(m_b64BitView, root, subKey, [&](const CString& subKeyName) { names.Add(subKeyName); });
        return opened && names.GetSize() > 0;
    });
}

// Unless namesOnly is set, the walk is depth-first with each key ahead of its descendants: A with
// subkeys B and D, and C below B, gives A\B, A\B\C, A\D. The inner results are not looked at, so a
// subkey that cannot be opened is listed without descendants. A key without subkeys gives TRUE
// here, unlike in the other two overloads.
BOOL CRegistry::EnumSubKeys(LPCWSTR subKey, CStringArray& paths, HKEY root, BOOL namesOnly)
{
    return Guarded({L"CRegistry::EnumSubKeys: ", subKey}, FALSE, [&]() -> BOOL {
        return WalkSubKeysOf(m_b64BitView, root, subKey, [&](const CString& subKeyName) {
            if (namesOnly) {
                paths.Add(subKeyName);
                return;
            }
            CString path = JoinPath(subKey, subKeyName);
            paths.Add(path);
            EnumSubKeys(path, paths, root, FALSE);
        }) ? TRUE : FALSE;
    });
}

BOOL CRegistry::EnumSubKeys(LPCWSTR subKey, CMapStringToString& map, HKEY root)
{
    return Guarded({L"CRegistry::EnumSubKeys: ", subKey}, FALSE, [&]() -> BOOL {
        bool opened = WalkSubKeysOf(m_b64BitView, root, subKey, [&](const CString& subKeyName) {
            // The full path is the map's key and the bare name its value: B below A is stored as
            // HKEY_LOCAL_MACHINE\A\B with B. Equal paths from two roots therefore share one entry.
            map.SetAt(kMapKeyPrefix + JoinPath(subKey, subKeyName), subKeyName);
        });
        return opened && map.GetCount() > 0;
    });
}
