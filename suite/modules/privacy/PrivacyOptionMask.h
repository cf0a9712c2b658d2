// The privacy option mask: one bit a category of traces the privacy guard can
// wipe. The privacy tree builds it from the ticked items, the privacy schedule
// stores it (PrivacyScanType) and every erase run decodes it
// (PrivacyMaskDecode.h). A top category's bit stands for its whole group.
// No window code here: the scheduled scanner shares these files.
#pragma once
#include <windows.h>
#include <vector>

namespace suite::privacy {

enum PrivacyOptionBit : DWORD {
    kStartMenu = 0x1,
    kRecentDocList = 0x2,
    kRecentDocListAtShutdown = 0x4,
    kRunHistory = 0x8,
    kStartOrderHistory = 0x10,
    kStartClickHistory = 0x20,
    kFindComputerHistory = 0x40,
    kFindFilesHistory = 0x80,
    kWindowObjects = 0x100,
    kSwapFiles = 0x200,
    kStreamMru = 0x400,
    kClipboardMemory = 0x800,
    kAllStreamMru = 0x1000,
    kApplicationLogs = 0x2000,
    kMediaPlayerHistory = 0x4000,
    kCommonDialogLastVisit = 0x8000,
    kCommonDialog = 0x10000,
    kTempFiles = 0x20000,
    kRecycleBin = 0x40000,
    kInternetExplorer = 0x80000,
    kUrlList = 0x100000,
    kVisitedUrl = 0x200000,
    kIndexFile = 0x400000,
    kFavoriteUrl = 0x800000,
    kAutoComplete = 0x1000000,
    kCookieManager = 0x2000000,
    kShredRecycleBin = 0x4000000,       // no item: the shredders empty the recycle bins
    kTempFilesByServer = 0x8000000,     // no item: the Windows server wipes the temporary files
};

// One category of the tree: its language key and its own bit.
struct PrivacyCategory {
    const wchar_t* key;
    DWORD bit;
};

// A top item of the tree with its children, in display order.
struct PrivacyCategoryGroup {
    PrivacyCategory top;
    std::vector<PrivacyCategory> children;
};

// The tree: Start menu, Windows objects, Internet Explorer, Recycle Bin.
const std::vector<PrivacyCategoryGroup>& PrivacyCategoryGroups();

// Every key of the mask with its bit, in bit order (the keys without an item
// included); 26 and 27 have no key.
const std::vector<PrivacyCategory>& PrivacyMaskKeys();

// The mask of ticked items, each given by its own bit; a ticked top item
// brings its own bit only (its children bring theirs when they are ticked).
DWORD PrivacyMaskOf(const std::vector<DWORD>& tickedBits);

// Whether a bit of the mask is set.
inline bool HasOption(DWORD mask, DWORD bit) { return (mask & bit) != 0; }

} // namespace suite::privacy
