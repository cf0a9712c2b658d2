// An open registry key closed with RegCloseKey when its scope ends; null
// means "none".
#pragma once
#include "classlib/Types.h"
#include "foundation/handles/OwnedHandle.h"

struct RegistryKeyTraits {
    using Handle = HKEY;
    static HKEY None() { return nullptr; }
    static bool IsValid(HKEY key) { return key != nullptr; }
    static void Close(HKEY key) { RegCloseKey(key); }
};
using RegistryKey = OwnedHandle<RegistryKeyTraits>;

// RegOpenKeyExW of path below parent; the status of the call in *status when
// given. The key is "none" when the open fails.
inline RegistryKey OpenRegistryKey(HKEY parent, LPCWSTR path, REGSAM access, LSTATUS* status = nullptr)
{
    RegistryKey key;
    const LSTATUS result = RegOpenKeyExW(parent, path, 0, access, key.Receive());
    if (result != ERROR_SUCCESS)
        key.Release();
    if (status)
        *status = result;
    return key;
}
