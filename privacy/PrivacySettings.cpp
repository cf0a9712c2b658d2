/*
 * Reads one registry number per call, with the 64-bit view selected before the lookup.
 */
#include "privacy/PrivacySettings.h"
#include "foundation/registry/Registry.h"

DWORD ReadPrivacyDword(LPCWSTR subKey, LPCWSTR valueName)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    DWORD value = 0;
    if (!registry.Get(subKey, valueName, value))
        return 0;
    return value;
}
