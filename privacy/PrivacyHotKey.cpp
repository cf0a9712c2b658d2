/*
 * Reads the stored setting at the moment of the call, so a later change to it registers nothing by
 * itself.
 */
#include "privacy/PrivacyHotKey.h"
#include "privacy/PrivacySettings.h"

bool RegisterRecycleHotKeyWhenEnabled(HWND window)
{
    if (ReadPrivacyDword(kPrivacyWindowsKey, kRecycleHotKeyValue) != 1)
        return false;
    return ::RegisterHotKey(window, kRecycleHotKeyId, MOD_CONTROL | MOD_SHIFT, 'B') != FALSE;
}
