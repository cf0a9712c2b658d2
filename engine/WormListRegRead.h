// Reading one value or subkey name of an open key for the list walkers, with
// buffers the caller keeps for the whole key.
#pragma once
#include "classlib/Afx.h"
#include <vector>

namespace wormwalk {

// Buffers for a key's value names and subkey names (characters, the end mark
// included) and data (bytes).
struct KeyBuffers {
    explicit KeyBuffers(DWORD nameChars = 2048, DWORD dataBytes = 4096)
        : name(nameChars), data(dataBytes + 2)
    {
    }
    std::vector<wchar_t> name;
    std::vector<BYTE> data;
};

struct ValueRead {
    CString name;
    DWORD type = REG_NONE;
    CString text; // REG_SZ or REG_EXPAND_SZ text, else empty
    bool IsText() const { return (type == REG_SZ || type == REG_EXPAND_SZ) && !text.IsEmpty(); }
};

// RegEnumValueW at index into the buffers; ERROR_SUCCESS, ERROR_NO_MORE_ITEMS
// or another failure.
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
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        visit(name, sub);
        RegCloseKey(sub);
    }
}

} // namespace wormwalk
