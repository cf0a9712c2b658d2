// Reading a key of a file-type registration once: the checks ask the same key
// for its unnamed value, its named values and its subkeys in turn, and each
// is read from the registry at most once.
#include "engine/categories/classes/FileExtensionWormList.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/registry/RegistryKeyInfo.h"
#include <algorithm>
#include <cwctype>

namespace fileext {

namespace {

// The text of a value as CRegistry::Get reads it: REG_SZ or REG_EXPAND_SZ
// data up to its first NUL; empty for a missing value or another type.
CString QueryText(HKEY key, LPCWSTR name)
{
    // The registry does not promise that stored text ends in a NUL, so one character of the buffer
    // is held back from the call. At most 518 bytes arrive, and the terminator written at index
    // size / 2 then lands on 259, the last element.
    wchar_t small[260];
    DWORD type = REG_NONE, size = sizeof(small) - sizeof(wchar_t);
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(small), &size);
    if (status == ERROR_SUCCESS) {
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return CString();
        small[size / sizeof(wchar_t)] = 0;
        return CString(small);
    }
    if (status != ERROR_MORE_DATA || (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString();
    // ERROR_MORE_DATA left the needed byte count in size. For 600 bytes this makes 302 zeroed
    // characters, of which 602 bytes are offered; the last character stays zero and ends the text.
    // If the value outgrows even this before the second read, it counts as missing.
    std::vector<wchar_t> large(size / sizeof(wchar_t) + 2, 0);
    size = DWORD((large.size() - 1) * sizeof(wchar_t));
    status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(large.data()), &size);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString();
    return CString(large.data());
}

} // namespace

bool CClassKey::Open(HKEY parent, LPCWSTR path)
{
    // Drops what was read from an earlier key. It also clears the view, so OpenSub and SubKeys go
    // straight to the registry.
    Close();
    m_key = OpenRegistryKey(parent, path, KEY_READ);
    return bool(m_key);
}

bool CClassKey::Open(CClassesView& view, const CString& path)
{
    Close();
    m_view = &view;
    m_viewPath = path;
    m_place = view.Locate(path, &m_key);
    return bool(m_key);
}

void CClassKey::Close()
{
    m_key.Close();
    m_view = nullptr;
    m_place = {};
    m_viewPath.Empty();
    // The counts themselves keep their old numbers; they are used only after QueryCounts has
    // returned true, which takes a fresh query once this flag is cleared.
    m_counted = m_defaultRead = m_valuesRead = m_subKeysRead = false;
    m_default.Empty();
    m_named.clear();
    m_subKeys.clear();
}

// child must be another object than this one, since it is closed before this key's handle and
// place are used. For a path such as Shell\open, only the first part, Shell, is looked up in the
// listing, and only if the listing has been read already.
bool CClassKey::OpenSub(CClassKey& child, const CString& name)
{
    // A name the listing does not hold is not asked of the registry.
    if (!m_key || (m_subKeysRead && !HasSubKey(name.SpanExcluding(L"\\")))) {
        child.Close();
        return false;
    }
    if (!m_view)
        return child.Open(m_key.Get(), name);
    const CString path = m_viewPath + L"\\" + name;
    // Below a user's key the subkey may still be the machine's, so the view has to locate it
    // afresh.
    if (m_place.IsUser())
        return child.Open(*m_view, path);
    // The user's classes hold nothing below a key they do not hold.
    child.Close();
    child.m_view = m_view;
    child.m_viewPath = path;
    child.m_key = OpenRegistryKey(m_key.Get(), name, KEY_READ);
    // A child that did not open keeps the empty place that Close gave it.
    if (child.m_key)
        child.m_place = {m_place.root, m_place.path + L"\\" + name};
    return bool(child.m_key);
}

// False without an open key or when the query fails. A failure is not remembered here, but
// ReadValues and SubKeys set their own flags first and so do not ask twice.
bool CClassKey::QueryCounts()
{
    if (!m_counted && m_key) {
        registry_access::KeyInfo info;
        if (registry_access::QueryKeyInfo(m_key.Get(), info) != ERROR_SUCCESS)
            return false;
        m_subKeyCount = info.subKeys;
        m_subKeyChars = info.longestSubKey;
        m_valueCount = info.values;
        m_valueNameChars = info.longestValueName;
        m_dataBytes = info.longestData;
        m_counted = true;
    }
    return m_counted;
}

void CClassKey::ReadValues()
{
    if (m_valuesRead)
        return;
    // Reading all values covers the unnamed one too, so Default needs no query afterwards. Text
    // that Default read earlier is replaced by what the enumeration finds.
    m_valuesRead = m_defaultRead = true;
    m_default.Empty();
    if (!QueryCounts() || m_valueCount == 0)
        return;
    wormwalk::KeyBuffers buffers(m_valueNameChars + 1, m_dataBytes);
    wormwalk::ValueRead value;
    m_named.reserve(m_valueCount);
    for (DWORD i = 0; i < m_valueCount; ++i) {
        // A value that cannot be read counts as missing.
        if (wormwalk::ReadValue(m_key.Get(), i, buffers, value) != ERROR_SUCCESS)
            continue;
        if (value.name.IsEmpty())
            m_default = std::move(value.text);
        else
            m_named.push_back({std::move(value.name), std::move(value.text)});
    }
}

// Asks for the unnamed value alone, which spares enumerating the others. The reference refers to
// the member and its text lasts until ReadValues or Close changes it.
const CString& CClassKey::Default()
{
    if (!m_defaultRead) {
        m_defaultRead = true;
        if (m_key)
            m_default = QueryText(m_key.Get(), nullptr);
    }
    return m_default;
}

// Not kept: each call on an open key queries the registry again.
CString CClassKey::Text(LPCWSTR name)
{
    return m_key ? QueryText(m_key.Get(), name) : CString();
}

const std::vector<NamedValue>& CClassKey::Named()
{
    ReadValues();
    return m_named;
}

const std::vector<CString>& CClassKey::SubKeys()
{
    if (m_subKeysRead)
        return m_subKeys;
    m_subKeysRead = true;
    // A user's key may hide a machine key of the same path, so its own enumeration would be
    // incomplete and the view is asked instead.
    if (m_key && m_view && m_place.IsUser()) {
        // The user's subkeys, then the machine's of the same path.
        CStringArray names;
        m_view->EnumSubKeys(HKEY_CLASSES_ROOT, m_viewPath, names);
        for (const CString& name : names)
            m_subKeys.push_back(name);
        return m_subKeys;
    }
    if (!QueryCounts() || m_subKeyCount == 0)
        return m_subKeys;
    // A key name has at most 255 characters, so 256 with the terminator fits even a longer subkey
    // added after the counts were taken. No data is read, hence the 0.
    wormwalk::KeyBuffers buffers(std::max<DWORD>(m_subKeyChars + 1, 256), 0);
    CString name;
    m_subKeys.reserve(m_subKeyCount);
    for (DWORD i = 0; i < m_subKeyCount; ++i)
        if (wormwalk::ReadSubKeyName(m_key.Get(), i, buffers, name) == ERROR_SUCCESS)
            m_subKeys.push_back(name);
    return m_subKeys;
}

// Reads the whole listing on first use, after which OpenSub can turn down absent names without a
// registry call.
bool CClassKey::HasSubKey(LPCWSTR name)
{
    for (const CString& subKey : SubKeys())
        if (subKey.CompareNoCase(name) == 0)
            return true;
    return false;
}

bool ContainsNoCase(const CString& text, LPCWSTR part)
{
    const size_t length = wcslen(part);
    const std::wstring& whole = text.str();
    if (length > whole.size())
        return false;
    // Tries each start that leaves room for part: for "32" in "shell32.dll" those are 0 to 9, with
    // the match at 5. An empty part is found at once, even in an empty text.
    for (size_t at = 0; at + length <= whole.size(); ++at) {
        size_t i = 0;
        while (i < length && std::towupper(whole[at + i]) == std::towupper(part[i]))
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

bool EqualsNoCase(const CString& text, LPCWSTR other)
{
    return text.CompareNoCase(other) == 0;
}

// Gives ".TXT" and ".txt" the same key, so lookups and insertions in a verdict map must both go
// through it.
std::wstring VerdictKey(const CString& text)
{
    std::wstring key = text.str();
    for (wchar_t& ch : key)
        ch = wchar_t(std::towlower(ch));
    return key;
}

} // namespace fileext
