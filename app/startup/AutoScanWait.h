// How long a start with "AUTOSCAN" waits before it does anything else: ten
// minutes after logon, so the machine has settled.
#pragma once
#include "classlib/Types.h"

inline constexpr DWORD kAutoScanWaitMs = 600000;

// kAutoScanWaitMs; tests shorten it with the environment variable
// VTR_TEST_AUTOSCAN_WAIT_MS (milliseconds), read nowhere else.
DWORD AutoScanWaitMs();
