/*
 * Holds the fixed table of what the registry cleaner shows and logs for each scan category, and
 * looks rows up by category id. The id is the index into the table, so no row carries its own id.
 * The text and image lookups go through the same range check and turn its null into a value that
 * callers can use without a test.
 */
#include "cleaner/ScanCategoryRows.h"

namespace {

// The order is the id: the fourth row, Font, is id 3. Moving a row would give its texts and images
// to another category.
const ScanCategoryRow kRows[] = {
    {L"Startup Program", 13, 0, L"Windows Startup", L"Starting Startup scan", L"Finished Startup scan"},
    {L"Start Menu Item", 12, 1, L"Start Menu", L"Starting Start Menu scan", L"Finished Start Menu scan"},
    {L"Shared DLL", 9, 0, L"Shared DLL's", L"Starting Shared DLL scan", L"Finished Shared DLL scan"},
    {L"Font", 5, 1, L"Fonts", L"Starting Font scan", L"Finished Font scan"},
    {L"Application Info", 0, 1, L"Application information", L"Starting Application Info scan",
     L"Finished Application Info scan"},
    {L"Sound & App Events", 11, 1, L"Sound and Application event", L"Starting Sound App Event scan",
     L"Finished Sound App Event scan"},
    {L"Logged On User", 7, 2, L"Current User MRU", L"Starting Current user scan", L"Finished Current user scan"},
    {L"File Extension", 4, 0, L"File Extension", L"Starting File Extension scan", L"Finished File Extension scan"},
    {L"Shared Folder", 10, 0, L"Shared folder", L"Starting Shared Folder scan", L"Finished Shared Folder scan"},
    {L"Help File", 6, 1, L"Help File", L"Starting Help File scan", L"Finished Help scan"},
    {L"MRU Entries", 8, 2, L"Most Recent Used (MRU)", L"Starting MRU scan", L"Finished MRU scan"},
    {L"Empty Registry Key", 3, 1, L"Empty Registry Key (Scanning throughout the registry)", L"Empty Registry Key scan",
     L"Finished Empty Registry Key scan"},
    {L"COM/ActiveX", 1, 0, L"COM and ActiveX", L"Starting COM ActiveX scan", L"Finished COM ActiveX scan"},
    {L"Deep Scan", 2, 0, L"DeepScan \n(Scanning throughout the registry)", L"Starting Deep scan",
     L"Finished Deep scan"},
    {L"Windows/MSDOS Shortcut", 14, 2, L"Windows/MSDOS Shortcut", L"Starting Shortcut scan",
     L"Finished Shortcut scan"},
};
// Checks the number of rows only, fifteen for ids 0 to 14; two swapped rows would still compile.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kLastScanCategory + 1);

} // namespace

const ScanCategoryRow* FindScanCategoryRow(int id)
{
    // Callers pass raw codes here, negative ones included, so the range test has to come before
    // the index.
    return id >= kFirstScanCategory && id <= kLastScanCategory ? &kRows[id] : nullptr;
}

LPCWSTR ScanCategoryText(int id)
{
    const ScanCategoryRow* row = FindScanCategoryRow(id);
    return row ? row->name : L"";
}

int ScanCategoryImage(int id)
{
    const ScanCategoryRow* row = FindScanCategoryRow(id);
    return row ? row->image : -1;
}
