/*
 * Keeps a fixed table of scan categories with their texts and answers two questions about them. A
 * category is looked up by its id, which serves directly as the index into the table, while the
 * never-ignored check works on text alone and doesn't consult the table. The two are tied only by
 * spelling, so a text changed in one place must be changed in the other.
 */
#include "suite/modules/regcleaner/RegistryCategories.h"
#include <cwchar>
#include <iterator>

namespace suite::regcleaner {

namespace {

// Each row's first number must equal its position, because CategoryOf indexes by it and doesn't
// search; add new rows at the end. Rows 18 and 19 carry only a start and a finish text, with empty
// strings and -1 elsewhere.
const RegistryCategory kCategories[] = {
    {0, L"Startup Program", 17, L"Windows Startup", L"Starting Startup scan", L"Finished Startup scan"},
    {1, L"Start Menu Item", 16, L"Start Menu", L"Starting Start Menu scan", L"Finished Start Menu scan"},
    {2, L"Shared DLL", 13, L"Shared DLL's", L"Starting Shared DLL scan", L"Finished Shared DLL scan"},
    {3, L"Font", 8, L"Fonts", L"Starting Font scan", L"Finished Font scan"},
    {4, L"Application Info", 0, L"Application information", L"Starting Application Info scan",
     L"Finished Application Info scan"},
    {5, L"Sound & App Events", 15, L"Sound and Application event", L"Starting Sound App Event scan",
     L"Finished Sound App Event scan"},
    {6, L"Logged On User", 10, L"Current User MRU", L"Starting Current user scan", L"Finished Current user scan"},
    {7, L"File Extension", 7, L"File Extension", L"Starting File Extension scan", L"Finished File Extension scan"},
    {8, L"Shared Folder", 14, L"Shared folder", L"Starting Shared Folder scan", L"Finished Shared Folder scan"},
    {9, L"Help File", 9, L"Help File", L"Starting Help File scan", L"Finished Help scan"},
    {10, L"MRU Entries", 11, L"Most Recent Used (MRU)", L"Starting MRU scan", L"Finished MRU scan"},
    {11, L"Empty Registry Key", 6, L"Empty Registry Key (Scanning throughout the registry)",
     L"Empty Registry Key scan", L"Finished Empty Registry Key scan"},
    {12, L"COM/ActiveX", 3, L"COM and ActiveX", L"Starting COM ActiveX scan", L"Finished COM ActiveX scan"},
    {13, L"Deep Scan", 5, L"DeepScan (Scanning throughout the registry)", L"Starting Deep scan",
     L"Finished Deep scan"},
    {14, L"Cookie", 4, L"Cookie Scan", L"Starting Cookie scan", L"Finished Cookie scan"},
    {15, L"URL History", 20, L"URL History", L"Starting URL History scan", L"Finished URL History scan"},
    {16, L"Recycle Bin File", 12, L"Recycle Bin", L"Starting Recycle Bin scan", L"Finished Recyle bin scan"},
    {17, L"Windows Application Log", 1, L"Windows Application Log", L"Starting Windows Application Log scan",
     L"Finished Windows Application Log scan"},
    {18, L"", -1, L"", L"Starting Temp file scan", L"Finished Temporary file cleanup"},
    {19, L"", -1, L"", L"Starting Internet Temp file scan", L"Finished Temporary Internet file cleanup"},
};

} // namespace

// Returns a pointer into the static table, valid for the program's whole run and not to be freed,
// or null for an id outside it.
const RegistryCategory* CategoryOf(int id)
{
    // With 20 rows, 19 gives the last one, while 20 and -1 give null. The size is cast to int, so
    // the comparison is signed and negative ids need their own test.
    return id >= 0 && id < static_cast<int>(std::size(kCategories)) ? &kCategories[id] : nullptr;
}

// The text must not be null, since wcscmp reads it at once.
bool IsNeverIgnored(const wchar_t* text)
{
    // Whole texts are compared, case included, so "recycle bin file" doesn't match. "Clipboard"
    // has no row in the table above.
    for (const wchar_t* never : {L"Recycle Bin File", L"Clipboard", L"Windows Application Log"})
        if (!std::wcscmp(text, never))
            return true;
    return false;
}

} // namespace suite::regcleaner
