/*
 * Turns the environment variable's text into a wait that can shorten the default but not lengthen
 * it.
 */
#include "app/startup/AutoScanWait.h"
#include <cwchar>

DWORD AutoScanWaitMs()
{
    wchar_t text[16] = {};
    DWORD length = GetEnvironmentVariableW(L"VTR_TEST_AUTOSCAN_WAIT_MS", text, 16);
    // 0 means missing or empty; 16 or more is the size a longer text would need.
    if (length == 0 || length >= 16)
        return kAutoScanWaitMs;
    wchar_t* end = nullptr;
    unsigned long ms = wcstoul(text, &end, 10);
    // The whole text must be a number below the default: "1500" gives 1500, while "1500x" and
    // "600000" give 600000.
    return (end && *end == L'\0' && ms < kAutoScanWaitMs) ? (DWORD)ms : kAutoScanWaitMs;
}
