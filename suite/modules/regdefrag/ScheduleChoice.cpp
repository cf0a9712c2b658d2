/*
 * Converts between the comma-separated category list in the registry and ids or check marks,
 * keeping to the offered ids in both directions.
 */
#include "suite/modules/regdefrag/ScheduleChoice.h"
#include <algorithm>
#include <cwctype>

namespace suite {

std::vector<int> ParseScanOption(const std::wstring& stored)
{
    std::vector<bool> named(kScheduleCategoryCount, false);
    size_t start = 0;
    // The bound includes the end, so "0,3," yields a last empty piece, which is ignored.
    while (start <= stored.size()) {
        size_t comma = stored.find(L',', start);
        if (comma == std::wstring::npos)
            comma = stored.size();
        const std::wstring piece = stored.substr(start, comma - start);
        // Three digits at most keep stoi within range: "1234" is refused here, while "18" passes
        // and is dropped by the id check below.
        const bool number = !piece.empty() && piece.size() <= 3 &&
                            std::all_of(piece.begin(), piece.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
        if (number) {
            const int id = std::stoi(piece);
            if (id < kScheduleCategoryCount)
                named[id] = true;
        }
        start = comma + 1;
    }
    std::vector<int> ids;
    for (int id = 0; id < kScheduleCategoryCount; ++id)
        if (named[id])
            ids.push_back(id);
    return ids;
}

std::wstring FormatScanOption(const std::vector<bool>& checked)
{
    std::wstring list;
    for (size_t id = 0; id < checked.size() && id < size_t(kScheduleCategoryCount); ++id)
        if (checked[id])
            list += std::to_wstring(id) + L",";
    return list;
}

} // namespace suite
