#include "app/mainwin/HealthLevel.h"
#include <cwchar>

int HealthLevelOf(const CString& remainingEntries)
{
    // The leading digits; a number too long for 64 bits is simply very high.
    unsigned long long count = 0;
    for (LPCWSTR c = remainingEntries; *c >= L'0' && *c <= L'9'; ++c)
        count = count > 100000000000ULL ? count : count * 10 + unsigned(*c - L'0');
    if (count <= 50)
        return 0;
    if (count <= 100)
        return 1;
    if (count <= 500)
        return 2;
    if (count <= 2000)
        return 3;
    return 4;
}
