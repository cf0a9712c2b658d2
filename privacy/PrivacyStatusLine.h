// The main window's status line as the privacy run and its event sink write
// it, from whichever thread they run on. The main window gives the writer at
// its start; without one the texts go nowhere.
#pragma once
#include "classlib/Types.h"

using PrivacyStatusWriter = void (*)(LPCWSTR text);

void SetPrivacyStatusWriter(PrivacyStatusWriter writer);
void WritePrivacyStatus(LPCWSTR text);
