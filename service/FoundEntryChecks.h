// The checks of a found entry as it is now, against what a scan saw earlier:
// still there, and still invalid as far as the paths it names tell.
#pragma once
#include "engine/pathexpander/PathExpander.h"
#include "foundation/registry/RegistryKey.h"
#include "service/ScanFindings.h"
#include <string>

// The texts of the entry's value and data that name a path the expander
// recognises and finds missing.
std::vector<CString> MissingPaths(CPathExpander& expander, const FoundEntry& entry);

// Whether the entry is there: a file or folder that exists, a registry key
// (with the value, when one is named: "(Default)" the unnamed one) that
// exists. An entry that is neither (an Internet cache address, a message)
// counts as there.
bool IsStillThere(const CString& key, const CString& value);

// What the named registry entry holds now (RegistryEntryState of
// engine/undo/EntryState.h, read through the key the name opens): "missing"
// when the entry is not there, empty for a name of no registry root (a file,
// an address, a message).
std::wstring RegistryEntryState(const CString& key, const CString& value);

// The same for the entries of one scan, one after the other: the key of the
// last entry is read again for the next entry of the same key.
class CEntryStateReader {
public:
    std::wstring StateOf(const CString& key, const CString& value);

private:
    CString m_keyName;
    RegistryKey m_key;
    bool m_opened = false;
};

// Whether the finding is still invalid: one of the paths it named missing is
// missing still. A finding that named no missing path was found on other
// grounds, which the scan's findings stand for.
bool IsStillInvalid(CPathExpander& expander, const CachedFinding& finding);
