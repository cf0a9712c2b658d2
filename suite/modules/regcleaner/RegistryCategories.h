// The registry cleaner's categories as the scan page shows them: ids 0-17
// have a row in the category list (row n is id n); 18 and 19 (the temporary
// files) only have their log texts. The mask bit of an id is PipeRecords.h's.
#pragma once
#include <windows.h>

namespace suite::regcleaner {

struct RegistryCategory {
    int id;
    const wchar_t* name;        // row text, category row text, the name sent back
    int icon;                   // image of the category's entry rows
    const wchar_t* statusText;  // behind "Total invalid entries: %d, Current Scan: "
    const wchar_t* startText;   // logged for progress code id
    const wchar_t* endText;     // logged for progress code id + 20
};

inline constexpr int kListedCategoryCount = 18;

// The category of an id, or null outside 0-19.
const RegistryCategory* CategoryOf(int id);

// The categories whose entries are never put on the ignore list.
bool IsNeverIgnored(const wchar_t* categoryRowText);

} // namespace suite::regcleaner
