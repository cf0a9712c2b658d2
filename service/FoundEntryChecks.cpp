#include "service/FoundEntryChecks.h"
#include "foundation/registry/Registry.h"
#include "service/RequestChecks.h"
#include <algorithm>

namespace {

// Whether the text can name a missing path at all: the expander counts a
// bare name (no folder, no drive) as present, after looking for it in the
// library folders, which costs more than the rest of a clean's request.
bool CanNamePath(const CString& text)
{
    return text.FindOneOf(L"\\/:") >= 0;
}

bool IsMissingPath(CPathExpander& expander, const CString& text)
{
    if (!CanNamePath(text))
        return false;
    return !expander.CheckPath(text) && expander.WasPathRecognised();
}

void AppendBytes(std::wstring& text, const BYTE* bytes, DWORD size)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    for (DWORD i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
}

// The value's type and bytes; false when it is not there.
bool AppendValueState(std::wstring& text, HKEY key, LPCWSTR name)
{
    DWORD type = REG_NONE, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> bytes(size + 2);
    if (RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
        return false;
    text += std::to_wstring(type) + L':';
    AppendBytes(text, bytes.data(), size);
    return true;
}

std::wstring KeyState(HKEY key)
{
    std::wstring text;
    DWORD values = 0, subKeys = 0, longestName = 0, longestData = 0, longestKey = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return L"unreadable";
    std::vector<wchar_t> name(std::max(longestName, longestKey) + 2);
    std::vector<BYTE> data(longestData + 2);
    for (DWORD i = 0; i < values; ++i) {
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

std::wstring RegistryEntryState(const CString& key, const CString& value)
{
    if (LooksLikeFilePath(key))
        return std::wstring();
    CRegistry registry;
    const int slash = key.Find(L'\\');
    const HKEY root = registry.GetHiveByName(slash < 0 ? key : key.Left(slash));
    if (!root)
        return std::wstring();
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, slash < 0 ? CString() : key.Mid(slash + 1), 0, KEY_READ | KEY_WOW64_64KEY, &opened) !=
        ERROR_SUCCESS)
        return L"missing";
    std::wstring text;
    if (value.IsEmpty() || value == L"-")
        text = L"key\n" + KeyState(opened);
    else if (!AppendValueState(text, opened, value) &&
             !(value == L"(Default)" && AppendValueState(text, opened, nullptr)))
        text = L"missing";
    RegCloseKey(opened);
    return text;
}

std::vector<CString> MissingPaths(CPathExpander& expander, const FoundEntry& entry)
{
    std::vector<CString> missing;
    for (const CString& text : {entry.value, entry.data})
        if (IsMissingPath(expander, text))
            missing.push_back(text);
    return missing;
}

bool IsStillThere(const CString& key, const CString& value)
{
    if (LooksLikeFilePath(key))
        return GetFileAttributesW(key) != INVALID_FILE_ATTRIBUTES;
    CRegistry registry;
    int slash = key.Find(L'\\');
    HKEY root = registry.GetHiveByName(slash < 0 ? key : key.Left(slash));
    if (!root)
        return true;
    CString subKey = slash < 0 ? CString() : key.Mid(slash + 1);
    if (value.IsEmpty())
        return registry.KeyExists(subKey, root) != FALSE;
    // "(Default)" names the unnamed value, unless a value is really named so.
    return registry.ValueExists(subKey, value, root) ||
           (value == L"(Default)" && registry.ValueExists(subKey, L"", root));
}

bool IsStillInvalid(CPathExpander& expander, const CachedFinding& finding)
{
    if (finding.missingPaths.empty())
        return true;
    for (const CString& text : finding.missingPaths)
        if (IsMissingPath(expander, text))
            return true;
    return false;
}
