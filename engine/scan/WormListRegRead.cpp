// Reading values and subkey names of an open key for the list walkers.
#include "engine/scan/WormListRegRead.h"
#include <algorithm>

namespace wormwalk {

namespace {

// The registry's limits: value names of 16,383 characters, key names of 255.
const size_t kLongestNameChars = 16383 + 1;
// A value that outgrows its buffers this often in a row is passed over.
const int kGrowthsPerValue = 4;

// Grows the buffers for a read that did not fit: to the key's present maxima
// and the data size the read reported, or, when neither is larger, the name
// buffer to the longest name there can be. False when nothing can grow.
bool Grow(HKEY key, KeyBuffers& buffers, DWORD reportedDataBytes)
{
    DWORD subKeyChars = 0, nameChars = 0, dataBytes = 0;
    QuerySizes(key, subKeyChars, nameChars, dataBytes);
    const size_t oldName = buffers.name.size(), oldData = buffers.data.size();
    const size_t wantedData = size_t(std::max(reportedDataBytes, dataBytes)) + 2;
    const size_t wantedName = size_t(std::max(nameChars, subKeyChars)) + 1;
    if (wantedData > oldData)
        buffers.data.resize(wantedData);
    if (wantedName > oldName)
        buffers.name.resize(wantedName);
    else if (wantedData <= oldData && oldName < kLongestNameChars)
        buffers.name.resize(kLongestNameChars);
    return buffers.name.size() != oldName || buffers.data.size() != oldData;
}

} // namespace

KeyBuffers KeyBuffers::Fitting(DWORD subKeyChars, DWORD valueNameChars, DWORD dataBytes)
{
    const KeyBuffers defaults;
    return KeyBuffers(std::max<DWORD>(DWORD(defaults.name.size()), std::max(subKeyChars, valueNameChars) + 1),
                      std::max<DWORD>(DWORD(defaults.data.size() - 2), dataBytes));
}

LSTATUS ReadValue(HKEY key, DWORD index, KeyBuffers& buffers, ValueRead& out)
{
    LSTATUS status = ERROR_MORE_DATA;
    DWORD nameChars = 0, dataBytes = 0, type = REG_NONE;
    for (int growths = 0;; ++growths) {
        nameChars = DWORD(buffers.name.size());
        dataBytes = DWORD(buffers.data.size() - 2);
        type = REG_NONE;
        status = RegEnumValueW(key, index, buffers.name.data(), &nameChars, nullptr, &type, buffers.data.data(),
                               &dataBytes);
        if (status != ERROR_MORE_DATA || growths == kGrowthsPerValue || !Grow(key, buffers, dataBytes))
            break;
    }
    if (status != ERROR_SUCCESS)
        return status;
    out.name = CString(buffers.name.data(), int(nameChars));
    out.type = type;
    out.dataBytes = dataBytes;
    out.text.Empty();
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        buffers.data[dataBytes] = 0;
        buffers.data[dataBytes + 1] = 0;
        out.text = CString(reinterpret_cast<const wchar_t*>(buffers.data.data()));
    }
    return ERROR_SUCCESS;
}

LSTATUS ReadSubKeyName(HKEY key, DWORD index, KeyBuffers& buffers, CString& name)
{
    if (buffers.name.size() < 256)
        buffers.name.resize(256);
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

bool QuerySizes(HKEY key, DWORD& subKeyChars, DWORD& valueNameChars, DWORD& dataBytes)
{
    subKeyChars = valueNameChars = dataBytes = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &subKeyChars, nullptr, nullptr,
                            &valueNameChars, &dataBytes, nullptr, nullptr) == ERROR_SUCCESS;
}

} // namespace wormwalk
