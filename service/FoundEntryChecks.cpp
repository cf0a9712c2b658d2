#include "service/FoundEntryChecks.h"
#include "engine/undo/EntryState.h"
#include "foundation/registry/Registry.h"
#include "foundation/registry/RegistryKey.h"
#include "service/RequestChecks.h"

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

// The root and the key an entry's key text names; false for a text of no
// registry root (a file, an address, a message).
bool OpenEntryKey(const CString& key, RegistryKey& opened)
{
    CString subKey = key;
    HKEY root = nullptr;
    if (!CRegistry().FormulatePath(subKey, root))
        return false;
    opened = OpenRegistryKey(root, subKey, KEY_READ | KEY_WOW64_64KEY);
    return true;
}

} // namespace

std::wstring RegistryEntryState(const CString& key, const CString& value)
{
    return CEntryStateReader().StateOf(key, value);
}

std::wstring CEntryStateReader::StateOf(const CString& key, const CString& value)
{
    if (LooksLikeFilePath(key))
        return std::wstring();
    if (!m_opened || key.CompareNoCase(m_keyName) != 0) {
        m_key.Close();
        m_keyName = key;
        m_opened = OpenEntryKey(key, m_key);
    }
    if (!m_opened)
        return std::wstring();
    return m_key ? ::RegistryEntryState(m_key.Get(), value) : kMissingEntryState;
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
    CString subKey = key;
    HKEY root = nullptr;
    if (!registry.FormulatePath(subKey, root))
        return true;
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
