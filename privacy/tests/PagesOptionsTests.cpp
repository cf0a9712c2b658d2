// The option pages' stored choice: the masks and per-option values each page
// writes from its flags, the bits it leaves alone, and how it reads them back.
#include "testsupport/TestSupport.h"
#include "privacy/PrivacyPageOptions.h"
#include "privacy/tests/DriverFixture.h"
#include <gtest/gtest.h>
#include <optional>

using namespace testsupport;
using privacytest::StoredDword;

namespace {

// Saves with the given rows selected (and the others not), from a stored mask
// (nullopt: none stored); the mask written.
DWORD SaveWith(const PrivacyPageOptions& page, std::optional<DWORD> stored, std::vector<int> selectedRows)
{
    // Holds the given mask in place for both the load and the save, and lasts until the helper
    // returns, after the written value has been read back.
    TemporaryValue before(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, kPrivacyMaskValues[page.mask], stored);
    // The choice is loaded and not built from nothing, because it carries over the stored bits
    // that belong to no row of the page. That is how 0xFFFFFFFF with all Windows rows cleared
    // becomes 0xFFFFF800 and not 0.
    PrivacyPageChoice choice = LoadPrivacyPageChoice(page);
    choice.selected.assign(page.rowCount, false);
    for (int row : selectedRows)
        choice.selected[row] = true;
    const DWORD written = SavePrivacyPageChoice(page, choice);
    // The fallback is a value that no case expects, so a save that stores nothing fails even where
    // the expected mask is 0.
    EXPECT_EQ(written, StoredDword(kPrivacySettingsKey, kPrivacyMaskValues[page.mask]).value_or(0xDEADBEEF));
    return written;
}

std::vector<int> AllRows(const PrivacyPageOptions& page)
{
    std::vector<int> rows;
    for (int row = 0; row < page.rowCount; ++row)
        rows.push_back(row);
    return rows;
}

std::vector<bool> Loaded(const PrivacyPageOptions& page, std::optional<DWORD> stored)
{
    TemporaryValue before(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, kPrivacyMaskValues[page.mask], stored);
    return LoadPrivacyPageChoice(page).selected;
}

} // namespace

// A save changes the bits of the page's rows and keeps the others; a missing mask counts as 0.
// Windows has eleven rows on bits 0 to 10, so all of them selected from nothing gives 0x7FF. Rows
// need not follow bit order or be adjacent: Chrome's rows 1 to 4 cover bits 1, 3, 6 and 7, which
// makes 0x02 + 0x08 + 0x40 + 0x80 = 0xCA.
TEST(PrivacyPageOptions, SavesWriteTheMasksThePagesLeave)
{
    struct Case {
        const char* what;
        const PrivacyPageOptions& page;
        std::optional<DWORD> stored;
        std::vector<int> selected;   // rows; {-1}: all rows
        DWORD written;
    } const cases[] = {
        {"Windows: default, all cleared", kWindowsPageOptions, 0xFFFFFFFF, {}, 0xFFFFF800},
        {"Windows: missing, all selected", kWindowsPageOptions, std::nullopt, {-1}, 0x7FF},
        {"Windows: hot key only", kWindowsPageOptions, 0, {10}, 0x400},
        {"Start menu: default, all selected", kStartPageOptions, 0xFFFFFF80, {-1}, 0xFFFFFFFF},
        {"Start menu: all cleared", kStartPageOptions, 0xFFFFFFFF, {}, 0xFFFFFF80},
        {"Start menu: missing, Find Files", kStartPageOptions, std::nullopt, {6}, 0x40},
        {"Messenger: default, both cleared", kMessengerPageOptions, 0xFFFFFFFF, {}, 0xFFFFFFFC},
        {"Messenger: missing, ICQ", kMessengerPageOptions, std::nullopt, {1}, 2},
        {"IE: default, all cleared", kInternetExplorerPageOptions, 0xFFFFFF80, {}, 0xFFFFFF80},
        {"IE: default, all selected", kInternetExplorerPageOptions, 0xFFFFFF80, {-1}, 0xFFFFFFFF},
        {"IE: missing, all selected", kInternetExplorerPageOptions, std::nullopt, {-1}, 0x7F},
        {"Opera: default, all cleared", kOperaPageOptions, 0xFFFFFFFF, {}, 0xFFFFFF34},
        {"Netscape: default, all selected", kNetscapePageOptions, 0xFFFFFFB4, {-1}, 0xFFFFFFFF},
        {"Netscape: all cleared", kNetscapePageOptions, 0xFFFFFFFF, {}, 0xFFFFFFB4},
        {"Chrome: missing, all cleared", kChromePageOptions, std::nullopt, {}, 0},
        {"Chrome: missing, the visible four", kChromePageOptions, std::nullopt, {1, 2, 3, 4}, 0xCA},
        {"Firefox: missing, the visible three cleared", kFirefoxPageOptions, std::nullopt, {0}, 1},
        {"Firefox: missing, the visible three", kFirefoxPageOptions, std::nullopt, {0, 1, 3, 4}, 0x4B},
    };
    for (const Case& c : cases) {
        std::vector<int> rows = c.selected;
        // {-1} stands for every row, because an empty list already means that all rows are
        // cleared. It has to be replaced before the save, where the numbers are used as indexes.
        if (rows == std::vector<int>{-1})
            rows = AllRows(c.page);
        EXPECT_EQ(c.written, SaveWith(c.page, c.stored, rows)) << c.what;
    }
}

TEST(PrivacyPageOptions, LoadingShowsTheStoredBits)
{
    EXPECT_EQ(std::vector<bool>(11, true), Loaded(kWindowsPageOptions, 0xFFFFFFFF));
    EXPECT_EQ(std::vector<bool>(11, false), Loaded(kWindowsPageOptions, std::nullopt));
    std::vector<bool> hotKeyOnly(11, false);
    // Row 10 stands for bit 10, and 1 << 10 is 0x400.
    hotKeyOnly[10] = true;
    EXPECT_EQ(hotKeyOnly, Loaded(kWindowsPageOptions, 0x400));
    EXPECT_EQ(std::vector<bool>(7, false), Loaded(kStartPageOptions, 0xFFFFFF80));
    EXPECT_EQ((std::vector<bool>{true, false}), Loaded(kMessengerPageOptions, 1));
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false, false, true}), Loaded(kStartPageOptions, 0x40));
    EXPECT_EQ(std::vector<bool>(5, true), Loaded(kOperaPageOptions, 0xFFFFFFFF));
    // 0xB4 at the low end has bits 0, 1, 3 and 6 clear, which are the four that Netscape's rows
    // show; the set bits around them must not appear in any row.
    EXPECT_EQ(std::vector<bool>(4, false), Loaded(kNetscapePageOptions, 0xFFFFFFB4));
    // Firefox's hidden first option reads as selected whatever its bit.
    EXPECT_EQ((std::vector<bool>{true, false, false, false, false}), Loaded(kFirefoxPageOptions, std::nullopt));
    // Chrome has the same number of rows, but its first one follows its stored bit, so it reads as
    // cleared here where Firefox's does not.
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false}), Loaded(kChromePageOptions, std::nullopt));
    // A value of another type reads as nothing stored.
    TemporaryValue text(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, kPrivacyMaskValues[kMaskOpera], L"255");
    EXPECT_EQ(std::vector<bool>(5, false), LoadPrivacyPageChoice(kOperaPageOptions).selected);
}

// Nothing is changed between load and save. The first row loads as selected, so the save adds bit
// 0 to the stored 0x80, and 0x80 + 1 = 0x81.
TEST(PrivacyPageOptions, FirefoxSavesKeepItsHiddenBitsAndSetBitZero)
{
    TemporaryValue stored(HKEY_LOCAL_MACHINE, kPrivacySettingsKey, L"Firefox_Settings", DWORD(0x80));
    PrivacyPageChoice choice = LoadPrivacyPageChoice(kFirefoxPageOptions);
    EXPECT_EQ(0x81u, SavePrivacyPageChoice(kFirefoxPageOptions, choice));
}

// Besides the mask, three of the pages write one value per row under a key of their own, 1 for
// selected and 0 for cleared. Selecting just the last row makes the first and last values differ,
// so both outcomes are seen.
TEST(PrivacyPageOptions, PerOptionValuesFollowTheFlags)
{
    struct Case {
        const PrivacyPageOptions& page;
        LPCWSTR key;
        LPCWSTR firstValue;
        LPCWSTR lastValue;
        int count;
    } const cases[] = {
        {kWindowsPageOptions, kPrivacyWindowsKey, L"Windows_Swap", L"Windows_HotKeyRecycle", 11},
        {kStartPageOptions, kPrivacyStartMenuKey, L"RecentDoc", L"FindFiles", 7},
        {kInternetExplorerPageOptions, kPrivacyInternetExplorerKey, L"AddressBarURL", L"Cookies", 7},
    };
    for (const Case& c : cases) {
        // The last row selected, every other cleared.
        SaveWith(c.page, 0, {c.count - 1});
        // The fallback 9 is neither 0 nor 1, so a value that was not written can't pass as a
        // cleared option.
        EXPECT_EQ(0u, StoredDword(c.key, c.firstValue).value_or(9)) << ToUtf8(c.firstValue);
        EXPECT_EQ(1u, StoredDword(c.key, c.lastValue).value_or(9)) << ToUtf8(c.lastValue);
        int values = 0;
        for (int row = 0; row < c.page.rowCount; ++row)
            values += StoredDword(c.key, c.page.rows[row].valueName).has_value();
        // Cleared rows must have a value as well, so the count is that of all rows and not of the
        // selected ones.
        EXPECT_EQ(c.count, values);
    }
    // The messenger page writes no value but its mask.
    SaveWith(kMessengerPageOptions, 0, {0, 1});
    EXPECT_FALSE(StoredDword(L"SOFTWARE\\Veltrix\\Privacy_Settings\\Messenger", L"Yahoo").has_value());
}
