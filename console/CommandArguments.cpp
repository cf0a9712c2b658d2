/*
 * Turns command words into category ids, and ids into display names, for the commands that take
 * them. Parsing is strict and reports failure by its return value, leaving the usage answer to the
 * caller.
 */
#include "console/CommandArguments.h"
#include "engine/scan/CategoryTable.h"

bool ParseCategoryId(const CString& text, int& id)
{
    if (text.IsEmpty())
        return false;
    int number = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        number = number * 10 + (text[i] - L'0');
        // Checked after each digit, so a long run of digits is refused before number can overflow.
        // With 22 categories, "21" passes as 2 then 21, "22" fails at its second digit, and "007"
        // gives 7.
        if (number >= CATEGORY_COUNT)
            return false;
    }
    id = number;
    return true;
}

bool ParseCategoryIds(const CommandArguments& words, size_t first, std::vector<int>& ids)
{
    for (size_t i = first; i < words.size(); ++i) {
        int id = 0;
        if (!ParseCategoryId(words[i], id))
            return false;
        // Ids are appended as they are parsed, so after a false return the list still holds those
        // before the bad word.
        ids.push_back(id);
    }
    return true;
}

CString CategoryName(int id)
{
    const CategoryInfo* row = ScanCategories().Find(id);
    return row ? *row->name : CString();
}
