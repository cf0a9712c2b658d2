/*
 * Translates between a page's row flags and its registry values. Each page's descriptor joins a
 * mask, an optional key and a row table, and both functions simply walk that table, so a new
 * option needs a row rather than new code. Loading looks at the mask alone; the per-option values
 * are written by a save but not read back here. A save builds on the mask already in the choice,
 * so the choice should come from a load first.
 */
#include "privacy/PrivacyPageOptions.h"
#include "foundation/registry/Registry.h"

namespace {

// Takes the row count from the array's type, so it cannot drift from the table. Only a pointer to
// the rows is kept, hence the arrays at namespace scope.
template <size_t N>
constexpr PrivacyPageOptions Page(PrivacyMask mask, LPCWSTR key, const PrivacyOptionRow (&rows)[N], bool firstOn = false)
{
    return {mask, key, rows, (int)N, firstOn};
}

// Row order and bit order differ: check box 1018 is the fourth row but holds bit 6. Changing a bit
// or the spelling of a value name would cut the option off from what is already stored.
const PrivacyOptionRow kWindowsRows[] = {
    {1012, 0, L"Windows_Swap"}, {1013, 1, L"Windows_Temp_Files"}, {1014, 2, L"Windows_ClipBoard"},
    {1018, 6, L"Windows_MediaPlayer"}, {1020, 7, L"Windows_VistedHistory"}, {1021, 8, L"Windows_SavedHistory"},
    {1015, 3, L"Windows_StreamMRU"}, {1017, 4, L"Windows_AppLog"}, {1016, 5, L"Windows_ALLStreamMRU"},
    {1022, 9, L"Windows_RecycleBin"}, {1023, 10, L"Windows_HotKeyRecycle"},
};
const PrivacyOptionRow kStartRows[] = {
    {1000, 0, L"RecentDoc"}, {1003, 1, L"RecenDocAtSD"}, {1004, 2, L"RunHistory"}, {1006, 3, L"StartMenuOrder"},
    {1007, 4, L"StartMenuClick"}, {1008, 5, L"FindComp"}, {1009, 6, L"FindFiles"},
};
const PrivacyOptionRow kMessengerRows[] = {{1071, 0, nullptr}, {1072, 1, nullptr}};
const PrivacyOptionRow kInternetExplorerRows[] = {
    {1023, 0, L"AddressBarURL"}, {1024, 1, L"VisitedURL"}, {1025, 2, L"IndexFile"}, {1027, 3, L"TempFile"},
    {1028, 4, L"HomePage"}, {1029, 5, L"AutoComplete"}, {1030, 6, L"Cookies"},
};
// Rows without a value name live in the mask only. Bits may have gaps: bit 2 has no row here, so a
// save leaves it as read.
const PrivacyOptionRow kNetscapeRows[] = {{1079, 0, nullptr}, {1080, 1, nullptr}, {1081, 3, nullptr}, {1082, 6, nullptr}};
const PrivacyOptionRow kOperaRows[] = {
    {1090, 0, nullptr}, {1091, 1, nullptr}, {1093, 7, nullptr}, {1094, 3, nullptr}, {1092, 6, nullptr}};
const PrivacyOptionRow kChromeRows[] = {
    {1046, 0, nullptr}, {1241, 1, nullptr}, {1242, 7, nullptr}, {1243, 3, nullptr}, {1244, 6, nullptr}};
const PrivacyOptionRow kFirefoxRows[] = {
    {1046, 0, nullptr}, {1253, 1, nullptr}, {1254, 7, nullptr}, {1255, 3, nullptr}, {1256, 6, nullptr}};

}

const PrivacyPageOptions kWindowsPageOptions = Page(kMaskWindows, kPrivacyWindowsKey, kWindowsRows);
const PrivacyPageOptions kStartPageOptions = Page(kMaskStartMenu, kPrivacyStartMenuKey, kStartRows);
const PrivacyPageOptions kMessengerPageOptions = Page(kMaskMessenger, nullptr, kMessengerRows);
const PrivacyPageOptions kInternetExplorerPageOptions =
    Page(kMaskInternetExplorer, kPrivacyInternetExplorerKey, kInternetExplorerRows);
const PrivacyPageOptions kNetscapePageOptions = Page(kMaskNetscape, nullptr, kNetscapeRows);
const PrivacyPageOptions kOperaPageOptions = Page(kMaskOpera, nullptr, kOperaRows);
const PrivacyPageOptions kChromePageOptions = Page(kMaskChrome, nullptr, kChromeRows);
const PrivacyPageOptions kFirefoxPageOptions = Page(kMaskFirefox, nullptr, kFirefoxRows, true);

// For the Netscape page a mask of 0x09 has bits 0 and 3 set, which gives the flags true, false,
// true, false.
PrivacyPageChoice LoadPrivacyPageChoice(const PrivacyPageOptions& page)
{
    PrivacyPageChoice choice;
    choice.mask = ReadPrivacyDword(kPrivacySettingsKey, kPrivacyMaskValues[page.mask]);
    for (int row = 0; row < page.rowCount; ++row)
        choice.selected.push_back(((choice.mask >> page.rows[row].bit) & 1) != 0);
    // Forces the flag but not the mask, so a caller can still see the stored bit.
    if (page.firstRowAlwaysSelected && page.rowCount > 0)
        choice.selected[0] = true;
    return choice;
}

DWORD SavePrivacyPageChoice(const PrivacyPageOptions& page, PrivacyPageChoice& choice)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    for (int row = 0; row < page.rowCount; ++row) {
        // A row with no flag counts as not selected, so a choice with too few flags clears those
        // bits.
        const bool selected = row < (int)choice.selected.size() && choice.selected[row];
        const DWORD bit = 1u << page.rows[row].bit;
        // With the Netscape flags true, false, true, false, a mask of 0x84 becomes 0x8D: bits 0
        // and 3 are set, while bits 2 and 7, which have no row, survive.
        choice.mask = selected ? (choice.mask | bit) : (choice.mask & ~bit);
        if (page.optionKey && page.rows[row].valueName)
            registry.Set(page.optionKey, page.rows[row].valueName, (DWORD)(selected ? 1 : 0));
    }
    registry.Set(kPrivacySettingsKey, kPrivacyMaskValues[page.mask], choice.mask);
    return choice.mask;
}
