/*
 * Turns a registry value or key into text, so that two states can be compared as strings.
 * RegistryEntryState picks the form: a value goes through ReadStoredValue and StoredValueState, a
 * key through KeyState, which lists its values and then its subkeys' names. Both forms write a
 * value's data as its type number, a colon and lower-case hex digits, so a REG_DWORD of 1 reads
 * "4:01000000".
 */
#include "engine/undo/EntryState.h"
#include <algorithm>
#include <vector>

namespace {

void AppendBytes(std::wstring& text, const BYTE* bytes, size_t size)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    for (size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
}

// The value's type and bytes; false when it is not there.
bool AppendValueState(std::wstring& text, HKEY key, LPCWSTR name)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    if (!ReadStoredValue(key, name, type, bytes))
        return false;
    text += StoredValueState(true, type, bytes);
    return true;
}

std::wstring KeyState(HKEY key)
{
    std::wstring text;
    DWORD values = 0, subKeys = 0, longestName = 0, longestData = 0, longestKey = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return L"unreadable";
    // The reported name lengths leave out the ending zero, which the extra room covers. One buffer
    // serves value and subkey names, hence the larger of the two.
    std::vector<wchar_t> name(std::max(longestName, longestKey) + 2);
    std::vector<BYTE> data(longestData + 2);
    for (DWORD i = 0; i < values; ++i) {
        // The lengths are set again on each turn because the call overwrites them with the actual
        // sizes. A value that outgrew the buffers since the query makes the whole key
        // "unreadable".
        DWORD nameLength = DWORD(name.size()), size = DWORD(data.size()), type = REG_NONE;
        if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return L"unreadable";
        text += L"v" + std::wstring(name.data(), nameLength) + L'\n' + std::to_wstring(type) + L':';
        AppendBytes(text, data.data(), size);
        text += L'\n';
    }
    for (DWORD i = 0; i < subKeys; ++i) {
        DWORD nameLength = DWORD(name.size());
        if (RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return L"unreadable";
        text += L"k" + std::wstring(name.data(), nameLength) + L'\n';
    }
    return text;
}

} // namespace

bool ReadStoredValue(HKEY key, LPCWSTR name, DWORD& type, std::vector<BYTE>& bytes)
{
    bytes.resize(4096);
    LSTATUS status = ERROR_MORE_DATA;
    // A value over 4096 bytes fails with ERROR_MORE_DATA and the size it needs, and the next turn
    // reads it with that size. More turns cover a value that grows in between; after four the read
    // fails.
    for (int attempt = 0; attempt < 4 && status == ERROR_MORE_DATA; ++attempt) {
        DWORD size = DWORD(bytes.size());
        status = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
        bytes.resize(size);
    }
    return status == ERROR_SUCCESS;
}

std::wstring StoredValueState(bool read, DWORD type, const std::vector<BYTE>& bytes)
{
    if (!read)
        return kMissingEntryState;
    std::wstring text = std::to_wstring(type) + L':';
    AppendBytes(text, bytes.data(), bytes.size());
    return text;
}

std::wstring RegistryEntryState(HKEY key, const CString& value)
{
    if (value.IsEmpty() || value == L"-")
        return L"key\n" + KeyState(key);
    std::wstring text;
    // A value really named "(Default)" is tried first; only when there is none does a null name
    // read the unnamed value.
    if (!AppendValueState(text, key, value) && !(value == L"(Default)" && AppendValueState(text, key, nullptr)))
        return kMissingEntryState;
    return text;
}
