// The option pages' stored choice: each page keeps one option mask (a REG_DWORD
// under Privacy_Settings, bit n for its option) and, on some pages, one
// REG_DWORD per option (1 selected, 0 not) under a key of its own. A page
// changes only its options' bits: the others are written back as read.
#pragma once
#include "classlib/Types.h"
#include "privacy/PrivacySettings.h"
#include <vector>

struct PrivacyOptionRow {
    UINT checkBox;         // the option's bitmap check box
    int bit;
    LPCWSTR valueName;     // its per-option value, or null
};

struct PrivacyPageOptions {
    PrivacyMask mask;
    LPCWSTR optionKey;             // the per-option values' key, or null
    const PrivacyOptionRow* rows;  // in the page's order of loading and saving
    int rowCount;
    // The first row reads as selected whatever its bit says (the Firefox
    // page's hidden address-bar option), so every save stores its bit set.
    bool firstRowAlwaysSelected;
};

// The pages' tables.
extern const PrivacyPageOptions kWindowsPageOptions;
extern const PrivacyPageOptions kStartPageOptions;
extern const PrivacyPageOptions kMessengerPageOptions;
extern const PrivacyPageOptions kInternetExplorerPageOptions;
extern const PrivacyPageOptions kNetscapePageOptions;
extern const PrivacyPageOptions kOperaPageOptions;
extern const PrivacyPageOptions kChromePageOptions;
extern const PrivacyPageOptions kFirefoxPageOptions;

// A page's choice in memory: the mask as read and one flag per row.
struct PrivacyPageChoice {
    DWORD mask = 0;
    std::vector<bool> selected;
};

// Reads the page's mask (0 when missing or not a DWORD) and its rows' flags.
PrivacyPageChoice LoadPrivacyPageChoice(const PrivacyPageOptions& page);
// Sets or clears each row's bit from its flag, writing its per-option value as
// it goes, then writes the mask; returns the mask written. Failed writes are
// not reported.
DWORD SavePrivacyPageChoice(const PrivacyPageOptions& page, PrivacyPageChoice& choice);
