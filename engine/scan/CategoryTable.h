// The scan categories: id, display name, ignore file, severity and registry
// value type of each. One table serves the scanner; a build with other ids
// makes a CCategoryTable over rows of its own.
#pragma once
#include "classlib/String.h"

// Category ids of the scanner. Ids 0 to 13 walk the registry, 14 to 21 files
// and traces.
enum ScanCategory : int {
    CATEGORY_NONE = -1,
    CATEGORY_STARTUP = 0,
    CATEGORY_START_MENU,
    CATEGORY_SHARED_DLL,
    CATEGORY_FONT,
    CATEGORY_APPLICATION_INFO,
    CATEGORY_SOUND_EVENTS,
    CATEGORY_LOGGED_ON_USER,
    CATEGORY_FILE_EXTENSION,
    CATEGORY_SHARED_FOLDER,
    CATEGORY_HELP_FILE,
    CATEGORY_MRU,
    CATEGORY_EMPTY_KEY,
    CATEGORY_COM,
    CATEGORY_DEEP_SCAN,
    CATEGORY_SHORTCUT,
    CATEGORY_COOKIE,
    CATEGORY_URL_HISTORY,
    CATEGORY_RECYCLE_BIN,
    CATEGORY_CLIPBOARD,
    CATEGORY_APPLICATION_LOG,
    CATEGORY_TEMP_FILE,
    CATEGORY_TEMP_INTERNET_FILE,
    CATEGORY_COUNT
};
// The recover file reader (foundation/backups/RecoverFile.cpp) takes these ids.
static_assert(CATEGORY_NONE == -1 && CATEGORY_DEEP_SCAN == 13 && CATEGORY_TEMP_FILE == 20 && CATEGORY_COUNT == 22);

// Severity, as the items answer GetKind.
enum CategoryKind : int { KIND_HIGH = 0, KIND_MEDIUM = 1, KIND_LOW = 2 };

// The registry value type of a category's value findings; -1: none.
constexpr int VALUE_TYPE_NONE = -1;

struct CategoryInfo {
    int id;
    const CString* name;         // the shared display name constant
    const CString* ignoreFile;   // relative to the program folder; null: none
    int kind;
    int valueType;               // REG_SZ, REG_DWORD, REG_MULTI_SZ or VALUE_TYPE_NONE
};

class CCategoryTable {
public:
    template <size_t N>
    constexpr explicit CCategoryTable(const CategoryInfo (&rows)[N]) : m_rows(rows), m_count(static_cast<int>(N))
    {
    }

    int GetCount() const { return m_count; }
    // The row of the id; null for an id the table does not hold.
    const CategoryInfo* Find(int id) const noexcept;
    // The id whose display name equals the text exactly, case included; -1
    // for any other text.
    int GetCategoryId(LPCWSTR name) const noexcept;
    // The ignore file of the id relative to the program folder; empty for a
    // category without one and for an unknown id.
    CString GetIgnoreFile(int id) const;

private:
    const CategoryInfo* m_rows;
    int m_count;
};

// The scanner's 22 categories, ids 0 to 21.
const CCategoryTable& ScanCategories();
