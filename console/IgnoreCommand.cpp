/*
 * Dispatches on the first word: "list" prints the stored entries, "add" and "remove" change one of
 * them through the scanner. Both changes share one argument form and one result line. A word that
 * is none of the three, or a malformed entry, gives the usage code before a scanner is made.
 */
#include "console/IgnoreCommand.h"
#include "engine/scan/CategoryTable.h"
#include "foundation/ConsoleOutput.h"
#include "console/DriverScanner.h"
#include <algorithm>

namespace {

// The entry of "add" and "remove": <id> <key> <value> <data> after the word.
struct EntryArguments {
    int id = 0;
    CString key, value, data;
};

bool ParseEntry(const CommandArguments& args, EntryArguments& entry)
{
    // The five words include the action itself, so the id is at index 1. An empty value or data
    // still has to be given as a word of its own.
    if (args.size() != 5 || !ParseCategoryId(args[1], entry.id))
        return false;
    entry.key = args[2];
    entry.value = args[3];
    entry.data = args[4];
    return true;
}

int List(const CommandArguments& args)
{
    std::vector<int> ids;
    if (!ParseCategoryIds(args, 1, ids))
        return kUsageExitCode;
    CDriverScanner scanner;
    scanner.LoadIgnoreList();
    for (const ReportedEntry& e : scanner.Ignored()) {
        // An empty id list means no filter here, so every stored entry is printed.
        if (!ids.empty() && std::find(ids.begin(), ids.end(), e.id) == ids.end())
            continue;
        PrintLine({L"IGNORED", Decimal(e.id), e.key, e.value, e.data, Decimal(e.flag1), Decimal(e.flag2)});
    }
    // Filled in only after the loop above: done earlier, the default range would act as a filter
    // and hide entries of categories beyond CATEGORY_SHORTCUT.
    if (ids.empty())
        for (int id = CATEGORY_STARTUP; id <= CATEGORY_SHORTCUT; ++id)
            ids.push_back(id);
    return scanner.PrintUnreadableIgnoreLists(ids) ? 1 : 0;
}

} // namespace

int RunIgnoreCommand(const CommandArguments& args)
{
    if (args.empty())
        return kUsageExitCode;
    if (args[0] == L"list")
        return List(args);
    bool add = args[0] == L"add";
    EntryArguments entry;
    if (!(add || args[0] == L"remove") || !ParseEntry(args, entry))
        return kUsageExitCode;
    CDriverScanner scanner;
    // The scanner's add and remove take the category by its display name, not by its id.
    CString name = CategoryName(entry.id);
    BYTE done = add ? scanner.AddEntryInIgnoreDB(entry.key, entry.value, entry.data, 0, name, 0)
                    : scanner.RemoveEntryFromIgnoreDB(entry.key, entry.value, entry.data, 0, name, 0);
    PrintLine({add ? (done ? L"ADDED" : L"NOT ADDED") : (done ? L"REMOVED" : L"NOT REMOVED")});
    return done ? 0 : 1;
}
