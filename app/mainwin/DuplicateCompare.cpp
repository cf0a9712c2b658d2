/*
 * Converts two cell texts as the column's kind asks, reduces their difference to a sign and flips
 * it for a descending sort.
 */
#include "app/mainwin/DuplicateCompare.h"
#include <cstdlib>
#include <cwchar>
#include <oleauto.h>

namespace {

bool ParseDate(const CString& text, DATE& date)
{
    return !text.IsEmpty() && SUCCEEDED(VarDateFromStr(const_cast<LPWSTR>((LPCWSTR)text), LOCALE_USER_DEFAULT, 0, &date));
}

int Sign(double difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

int CompareByKind(const CString& a, const CString& b, int kind)
{
    switch (kind) {
    case 1:
        return Sign(double(_wtoi64(a)) - double(_wtoi64(b)));
    case 2:
        return _wcsicmp(a, b);
    case 3: {
        DATE dateA = 0, dateB = 0;
        const bool parsedA = ParseDate(a, dateA), parsedB = ParseDate(b, dateB);
        if (parsedA && parsedB)
            return Sign(dateA - dateB);
        if (!a.IsEmpty() && !b.IsEmpty())
            return 0;
        return a.IsEmpty() ? (b.IsEmpty() ? 0 : -1) : 1;
    }
    case 4:
        return Sign(wcstod(a, nullptr) - wcstod(b, nullptr));
    default:
        return 0;
    }
}

} // namespace

int CompareDuplicateItems(const CString& a, const CString& b, int sortKey)
{
    const int direction = sortKey < 0 ? -1 : 1;
    // With sortKey -1, "10" against "9" gives 1 * -1 = -1, so 10 comes first.
    return CompareByKind(a, b, std::abs(sortKey)) * direction;
}
