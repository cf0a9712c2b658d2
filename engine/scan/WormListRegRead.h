// Reading one value or subkey name of an open key for the list walkers, with
// buffers the caller keeps for the whole key.
#pragma once
#include "classlib/Afx.h"
#include "foundation/registry/RegistryKey.h"
#include <vector>

namespace wormwalk {

// Buffers for a key's value names and subkey names (characters, the end mark
// included) and data (bytes). ReadValue and ReadSubKeyName grow them when a
// name or data does not fit, so their first size only saves reads.
struct KeyBuffers {
    explicit KeyBuffers(DWORD nameChars = 2048, DWORD dataBytes = 4096)
        : name(nameChars), data(dataBytes + 2)
    {
    }
    // At least the defaults, and enough for the longest names and data the
    // key reported (QuerySizes).
    static KeyBuffers Fitting(DWORD subKeyChars, DWORD valueNameChars, DWORD dataBytes);
    std::vector<wchar_t> name;
    std::vector<BYTE> data;
};

struct ValueRead {
    CString name;    // exact: a NUL inside the name is kept
    DWORD type = REG_NONE;
    DWORD dataBytes = 0; // the data, at the start of the buffers' data
    CString text;    // REG_SZ or REG_EXPAND_SZ text up to its first NUL, else empty
    bool IsText() const { return (type == REG_SZ || type == REG_EXPAND_SZ) && !text.IsEmpty(); }
};

// RegEnumValueW at index into the buffers, grown until the value fits (it may
// have grown since the key was queried); ERROR_SUCCESS, ERROR_NO_MORE_ITEMS,
// ERROR_MORE_DATA when it kept outgrowing the buffers, or another failure.
LSTATUS ReadValue(HKEY key, DWORD index, KeyBuffers& buffers, ValueRead& out);
LSTATUS ReadSubKeyName(HKEY key, DWORD index, KeyBuffers& buffers, CString& name);
// Empty names and "VirtualStore" (without case) are not walked.
bool IsPassedOver(const CString& name);
// subKey + "\\" + name, just name when subKey is empty.
CString JoinedKey(const CString& subKey, const CString& name);
// The value name shown for a value: "(Default)" for the unnamed value.
CString ShownName(const CString& name);
// Longest subkey name, value name and data of a key (characters, characters,
// bytes); false when the query fails.
bool QuerySizes(HKEY key, DWORD& subKeyChars, DWORD& valueNameChars, DWORD& dataBytes);

// Calls visit(value) for each value of key, in order, while keepGoing()
// holds. A value that keeps outgrowing the buffers is passed over; the walk
// ends after the last value or at any other failure.
template <class KeepGoing, class Visit>
void ForEachValue(HKEY key, KeyBuffers& buffers, KeepGoing keepGoing, Visit visit)
{
    ValueRead value;
    for (DWORD i = 0; keepGoing(); ++i) {
        const LSTATUS status = ReadValue(key, i, buffers, value);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return;
        visit(value);
    }
}

// Calls visit(name, subKey) for each subkey of key that is walked (not passed
// over) and opens for reading, in order, while keepGoing() holds; the subkey
// is closed after visit. Subkeys that do not open are passed over.
template <class KeepGoing, class Visit>
void ForEachOpenedSubKey(HKEY key, KeyBuffers& buffers, KeepGoing keepGoing, Visit visit)
{
    CString name;
    for (DWORD i = 0; keepGoing() && ReadSubKeyName(key, i, buffers, name) == ERROR_SUCCESS; ++i) {
        if (IsPassedOver(name))
            continue;
        const RegistryKey sub = OpenRegistryKey(key, name, KEY_READ);
        if (sub)
            visit(name, sub.Get());
    }
}

} // namespace wormwalk
