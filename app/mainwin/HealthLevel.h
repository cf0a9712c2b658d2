// The home page's health level: how many invalid registry entries are left
// (Home_RC_Details, decimal text; missing, empty or not a number counts as 0),
// shown as one of five pictures.
#pragma once
#include "classlib/String.h"

// 0 for 50 or less, 1 for 51-100, 2 for 101-500, 3 for 501-2000, 4 above.
int HealthLevelOf(const CString& remainingEntries);
