// Reading values and subkey names of an open key for the list walkers.
#include "engine/WormListRegRead.h"

namespace wormwalk {

LSTATUS ReadValue(HKEY key, DWORD index, KeyBuffers& buffers, ValueRead& out)
{
    DWORD nameChars = DWORD(buffers.name.size());
    // Two bytes are held back for the zero character added below: a buffer of 4098 bytes offers
    // 4096, so even full data leaves room at 4096 and 4097.
    DWORD dataBytes = DWORD(buffers.data.size() - 2);
    DWORD type = REG_NONE;
    LSTATUS status = RegEnumValueW(key, index, buffers.name.data(), &nameChars, nullptr, &type,
                                   buffers.data.data(), &dataBytes);
    if (status != ERROR_SUCCESS)
        return status;
    out.name = CString(buffers.name.data(), int(nameChars));
    out.type = type;
    // The caller may reuse out, and a number must not keep the text of the value before it.
    out.text.Empty();
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Registry text may be stored without its end mark. For "abc" in 6 bytes, bytes 6 and 7
        // become the zero character that ends the string.
        buffers.data[dataBytes] = 0;
        buffers.data[dataBytes + 1] = 0;
        out.text = CString(reinterpret_cast<const wchar_t*>(buffers.data.data()));
    }
    return ERROR_SUCCESS;
}

LSTATUS ReadSubKeyName(HKEY key, DWORD index, KeyBuffers& buffers, CString& name)
{
    DWORD chars = DWORD(buffers.name.size());
    LSTATUS status = RegEnumKeyExW(key, index, buffers.name.data(), &chars, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_SUCCESS)
        name = CString(buffers.name.data(), int(chars));
    return status;
}

bool IsPassedOver(const CString& name)
{
    return name.IsEmpty() || name.CompareNoCase(L"VirtualStore") == 0;
}

CString JoinedKey(const CString& subKey, const CString& name)
{
    return subKey.IsEmpty() ? name : subKey + L"\\" + name;
}

CString ShownName(const CString& name)
{
    return name.IsEmpty() ? CString(L"(Default)") : name;
}

// The name lengths come without the end mark, so a buffer sized from them needs one character
// more. After a failed query they should not be used.
bool QuerySizes(HKEY key, DWORD& subKeyChars, DWORD& valueNameChars, DWORD& dataBytes)
{
    subKeyChars = valueNameChars = dataBytes = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &subKeyChars, nullptr, nullptr,
                            &valueNameChars, &dataBytes, nullptr, nullptr) == ERROR_SUCCESS;
}

} // namespace wormwalk
