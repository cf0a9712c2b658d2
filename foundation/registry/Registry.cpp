// CRegistry: construction, reading and writing values, creating, opening and
// closing keys.
#include "foundation/registry/Registry.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/RegistryAccess.h"
#include "foundation/registry/RegistryValueData.h"
#include <vector>

using namespace registry_access;

namespace {

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// REG_MULTI_SZ data of the non-empty strings: each with its NUL, one more
// NUL after the last.
std::vector<BYTE> BuildMultiString(const CStringArray& list)
{
    // An empty string inside the data would read as the end of the list, so empty items are
    // dropped. {"a", "", "b"} becomes a, NUL, b, NUL, NUL: 5 characters, 10 bytes. An empty list
    // still gives one NUL.
    std::wstring chars;
    for (const CString& item : list)
        if (!item.IsEmpty())
            chars.append(item.GetString(), item.GetLength() + 1);
    chars.push_back(L'\0');
    const BYTE* bytes = reinterpret_cast<const BYTE*>(chars.data());
    return std::vector<BYTE>(bytes, bytes + chars.size() * sizeof(wchar_t));
}

// With no data buffer the query only reports the type and the byte count, which the callers use to
// check the value and size their buffer before the real read.
LSTATUS QueryTypeAndSize(HKEY key, LPCWSTR valueName, DWORD& type, DWORD& size)
{
    type = REG_NONE;
    size = 0;
    return RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
}

} // namespace

CRegistry::CRegistry() = default;

CRegistry::~CRegistry()
{
    // Only the buffer is freed here; the descriptor pointer is just cleared.
    delete[] m_pSecurityBuffer;
    m_pSecurityBuffer = nullptr;
    m_pSecurityDescriptor = nullptr;
    m_dwSecurityDescriptorSize = 0;
}

BOOL CRegistry::Get(LPCWSTR subKey, LPCWSTR valueName, CString& text, HKEY root)
{
    return Guarded({L"CRegistry::Get(STRING): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        // Emptied before anything can fail, so the caller never sees the text of an earlier call.
        // ReadHiveList relies on this.
        text.Empty();
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        if (!key)
            return FALSE;
        // Most texts fit the first buffer: one query reads type, size and data.
        BYTE first[512];
        DWORD type = REG_NONE, size = sizeof(first);
        LSTATUS status = RegQueryValueExW(key, valueName, nullptr, &type, first, &size);
        // ERROR_MORE_DATA is no failure here: the call has still given the type and the size
        // needed. A value with no data at all is refused, while a stored empty string with its NUL
        // (2 bytes) passes.
        if ((status != ERROR_SUCCESS && status != ERROR_MORE_DATA) || !IsStringType(type) || size == 0)
            return FALSE;
        if (status == ERROR_SUCCESS) {
            text = registry_data::DataAsText(first, size);
            return TRUE;
        }
        // size now holds the full byte count: a 600-byte text overflows the 512-byte buffer, and
        // the call sets size to 600.
        std::vector<BYTE> data(size);
        // The value can change between the two queries, so the type is checked again. If the data
        // has grown past the new buffer, the call fails and the result is FALSE; there is no
        // further try.
        if (RegQueryValueExW(key, valueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || !IsStringType(type))
            return FALSE;
        text = registry_data::DataAsText(data.data(), size);
        return TRUE;
    });
}

BOOL CRegistry::Get(LPCWSTR subKey, LPCWSTR valueName, CStringArray& list, HKEY root)
{
    return Guarded({L"CRegistry::Get(MULTISTRING): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        list.RemoveAll();
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        DWORD type = REG_NONE, size = 0;
        if (!key || QueryTypeAndSize(key, valueName, type, size) != ERROR_SUCCESS || type != REG_MULTI_SZ)
            return FALSE;
        std::vector<BYTE> data(size);
        if (RegQueryValueExW(key, valueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || type != REG_MULTI_SZ)
            return FALSE;
        // The second read may return fewer bytes than the first query announced; the rest of the
        // buffer is not part of the value.
        data.resize(size);
        return registry_data::ParseMultiString(data.data(), size, list) ? TRUE : FALSE;
    });
}

BOOL CRegistry::Get(LPCWSTR subKey, LPCWSTR valueName, DWORD& number, HKEY root)
{
    return Guarded({L"CRegistry::Get(DWORD): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        number = 0;
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        DWORD type = REG_NONE, stored = 0, size = sizeof(stored);
        // The value is read into a local, so number stays 0 on every failure. Data longer than 4
        // bytes does not fit and fails the query, and a value of another type is refused even if
        // it fits.
        if (!key || RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size == 0)
            return FALSE;
        number = stored;
        return TRUE;
    });
}

BOOL CRegistry::Get(LPCWSTR subKey, LPCWSTR valueName, DWORD type, LPBYTE buffer, DWORD bufferSize, HKEY root)
{
    return Guarded({L"CRegistry::Get(STRING): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        DWORD storedType = REG_NONE, size = 0;
        // Type and size are settled before buffer is touched: a 20-byte value for a 16-byte buffer
        // returns FALSE with the buffer unchanged. The caller is not told how many bytes were
        // stored.
        if (!key || QueryTypeAndSize(key, valueName, storedType, size) != ERROR_SUCCESS || storedType != type || size == 0 ||
            size > bufferSize || !buffer)
            return FALSE;
        // size still holds the count from the first query, which is at most bufferSize. A value
        // that has grown since then fails the call rather than running past the buffer.
        return RegQueryValueExW(key, valueName, nullptr, &storedType, buffer, &size) == ERROR_SUCCESS && storedType == type;
    });
}

BOOL CRegistry::GetValueType(LPCWSTR subKey, LPCWSTR valueName, DWORD& type, HKEY root)
{
    return Guarded({L"CRegistry::GetValueType"}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::TypeOnly, m_b64BitView, root, subKey);
        DWORD stored = REG_NONE;
        if (!key || RegQueryValueExW(key, valueName, nullptr, &stored, nullptr, nullptr) != ERROR_SUCCESS)
            return FALSE;
        // Assigned only on success; on failure the caller's type keeps its old value, unlike the
        // text, list and number reads, which reset their output first.
        type = stored;
        return TRUE;
    });
}

BOOL CRegistry::ValueExists(LPCWSTR subKey, LPCWSTR valueName, HKEY root)
{
    return Guarded({L"CRegistry::ValueExists: ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::Exists, m_b64BitView, root, subKey);
        // With every output null the query answers only whether the value is there, whatever its
        // type or size.
        return key && RegQueryValueExW(key, valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    });
}

BOOL CRegistry::KeyExists(LPCWSTR subKey, HKEY root)
{
    return Guarded({L"CRegistry::KeyExists: ", subKey}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::Exists, m_b64BitView, root, subKey);
        return key ? TRUE : FALSE;
    });
}

BOOL CRegistry::Set(LPCWSTR subKey, LPCWSTR valueName, const BYTE* data, DWORD length, DWORD type, HKEY root)
{
    return Guarded({L"CRegistry::Set(BYTE): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        // This rule creates a missing key, so writing a value also makes the path to it. The DWORD
        // and string forms do the same.
        ScopedKey key(OpenRule::CreateForWrite, m_b64BitView, root, subKey);
        return key && RegSetValueExW(key, valueName, 0, type, data, length) == ERROR_SUCCESS;
    });
}

BOOL CRegistry::Set(LPCWSTR subKey, LPCWSTR valueName, DWORD number, HKEY root)
{
    return Guarded({L"CRegistry::Set(DWORD): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::CreateForWrite, m_b64BitView, root, subKey);
        return key && RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number)) ==
                          ERROR_SUCCESS;
    });
}

BOOL CRegistry::Set(LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text, HKEY root, BOOL flush)
{
    return Guarded({L"CRegistry::Set(STRING): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::CreateForWrite, m_b64BitView, root, subKey);
        if (!key)
            return FALSE;
        CString data(text);
        // The size is in bytes and includes the ending NUL: "abc" is (3 + 1) * 2 = 8 bytes.
        DWORD size = static_cast<DWORD>((data.GetLength() + 1) * sizeof(wchar_t));
        BOOL written = RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.GetString()), size) ==
                       ERROR_SUCCESS;
        // RegFlushKey waits until the change is on disk, which is costly, so the caller has to ask
        // for it. The result reports the write alone, not the flush.
        if (flush)
            RegFlushKey(key);
        return written;
    });
}

BOOL CRegistry::Set(LPCWSTR subKey, LPCWSTR valueName, const CStringArray& list, HKEY root)
{
    return Guarded({L"CRegistry::Set(MULTISTRING): ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        // This rule only opens: unlike the other Set forms, a list written to a missing key
        // returns FALSE and creates nothing. The rule also leaves out the 64-bit view bit.
        ScopedKey key(OpenRule::DeleteBelow, m_b64BitView, root, subKey);
        if (!key)
            return FALSE;
        std::vector<BYTE> data = BuildMultiString(list);
        return RegSetValueExW(key, valueName, 0, REG_MULTI_SZ, data.data(), static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    });
}

BOOL CRegistry::CreateKey(LPCWSTR subKey, HKEY& handle, HKEY root)
{
    return Guarded({L"CRegistry::CreateKey"}, FALSE, [&]() -> BOOL {
        // On success the caller owns the handle and has to close it, for example with CloseKey; on
        // failure handle is null.
        return OpenKeyByRule(OpenRule::Create, m_b64BitView, root, subKey, handle) == ERROR_SUCCESS;
    });
}

BOOL CRegistry::Open(LPCWSTR subKey, HKEY& handle, HKEY root, REGSAM access)
{
    return Guarded({L"CRegistry::Open"}, FALSE, [&]() -> BOOL {
        // The access mask is used exactly as given and the 64-bit view flag is not added. A caller
        // that wants the view puts it in the mask, as ReadAccess does.
        LSTATUS status = RegOpenKeyExW(root, subKey, 0, access, &handle);
        if (status != ERROR_SUCCESS)
            handle = nullptr;
        return status == ERROR_SUCCESS;
    });
}

BOOL CRegistry::Open(LPCWSTR subKey, RegistryKey& key, HKEY root, REGSAM access)
{
    // The handle form writes straight into the place that Receive gives, so the opened key belongs
    // to the RegistryKey and needs no CloseKey.
    return Open(subKey, *key.Receive(), root, access);
}

BOOL CRegistry::CloseKey(HKEY& handle)
{
    return Guarded({L"CRegistry::CloseKey"}, FALSE, [&]() -> BOOL {
        // A null handle returns FALSE, so a second close of the same variable does no harm. The
        // handle is cleared only after a successful close.
        if (!handle || RegCloseKey(handle) != ERROR_SUCCESS)
            return FALSE;
        handle = nullptr;
        return TRUE;
    });
}
