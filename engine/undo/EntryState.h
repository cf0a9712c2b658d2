// What a registry entry holds, as one text to compare. The service keeps it
// for each entry its scan finds, and the removal it asks for compares it,
// through the key the removal holds from its checks to the delete, with what
// the entry holds then (ExpectedEntryState): an entry changed after the scan
// is no longer what was judged, and is not removed.
#pragma once
#include "classlib/Afx.h"
#include <string>
#include <vector>

// The entry of the open key: a value's type and bytes; for a value named "-"
// or no value, the key's values (name, type, bytes, in the registry's order)
// and its subkeys' names. "(Default)" names the unnamed value unless a value
// is really named so. kMissingEntryState when the value is not there,
// "unreadable" when the key cannot be listed.
std::wstring RegistryEntryState(HKEY key, const CString& value);
inline constexpr wchar_t kMissingEntryState[] = L"missing";

// A value of the open key as it is stored: its type and bytes (most values
// in one call); false when it cannot be read. A null name is the unnamed value.
bool ReadStoredValue(HKEY key, LPCWSTR name, DWORD& type, std::vector<BYTE>& bytes);

// The state text of a value as ReadStoredValue gave it (read: what it
// returned), as RegistryEntryState gives it for that value.
std::wstring StoredValueState(bool read, DWORD type, const std::vector<BYTE>& bytes);

// What a removal is asked to find: the entry's state when its scan found it.
// A removal that finds the entry holding something else removes nothing and
// sets differed.
struct ExpectedEntryState {
    std::wstring state;
    bool differed = false;
};
