/*
 * Holds two fixed tables of categories and folds ticked bits into one mask. The grouped table
 * describes the tree, the flat one pairs keys with bits for the mask as a whole. A key found in
 * both has the same bit in both, so a change to such a pair belongs in both places.
 * DecodePrivacyMask later takes the mask apart again.
 */
#include "suite/modules/privacy/PrivacyOptionMask.h"

namespace suite::privacy {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The order is for display and differs from bit order: Internet Explorer (0x80000)
// comes before the recycle bin (0x40000). A new item also needs its bit handled in
// DecodePrivacyMask, which has tables of its own.
const std::vector<PrivacyCategoryGroup>& PrivacyCategoryGroups()
{
    static const std::vector<PrivacyCategoryGroup> groups = {
        {{L"IDS_PRIVACY_START_MENU", kStartMenu},
         {{L"IDS_PRIVACY_RECENT_DOCLIST", kRecentDocList},
          {L"IDS_PRIVACY_RUN_HISTORY", kRunHistory},
          {L"IDS_PRIVACY_START_ORDER_HISTORY", kStartOrderHistory},
          {L"IDS_PRIVACY_START_CLICK_HISTORY", kStartClickHistory},
          {L"IDS_PRIVACY_FIND_COMP_HISTORY", kFindComputerHistory},
          {L"IDS_PRIVACY_FIND_FILES_HISTORY", kFindFilesHistory}}},
        {{L"IDS_PRIVACY_WINDOW_OBJECTS", kWindowObjects},
         {{L"IDS_PRIVACY_SWAP_FILES", kSwapFiles},
          {L"IDS_PRIVACY_REG_STREAM_MRU", kStreamMru},
          {L"IDS_PRIVACY_REG_ALLSTREAM", kAllStreamMru},
          {L"IDS_PRIVACY_WINDOW_APP_LOGS", kApplicationLogs},
          {L"IDS_PRIVACY_MEDIA_PLAYER_HISTORY", kMediaPlayerHistory},
          {L"IDS_PRIVACY_COMMON_DIALOG_LAST_VISIT", kCommonDialogLastVisit},
          {L"IDS_PRIVACY_COMMON_DIALOG", kCommonDialog},
          {L"IDS_PRIVACY_TEMP_FILES", kTempFiles}}},
        {{L"IDS_PRIVACY_IE_OBJ", kInternetExplorer},
         {{L"IDS_PRIVACY_URL_LIST", kUrlList},
          {L"IDS_PRIVACY_VISITED_URL", kVisitedUrl},
          {L"IDS_PRIVACY_INDEX_FILE", kIndexFile},
          {L"IDS_PRIVACY_FAVORITE_URL", kFavoriteUrl},
          {L"IDS_PRIVACY_AUTO_COMPLETE", kAutoComplete}}},
        {{L"IDS_PRIVACY_RECYCLE_BIN", kRecycleBin}, {}},
    };
    return groups;
}

// Unlike the tree, this list also has the shutdown document list, the clipboard and the cookie
// manager, so a mask can carry bits that no tree item shows.
const std::vector<PrivacyCategory>& PrivacyMaskKeys()
{
    static const std::vector<PrivacyCategory> keys = {
        {L"IDS_PRIVACY_START_MENU", kStartMenu},
        {L"IDS_PRIVACY_RECENT_DOCLIST", kRecentDocList},
        {L"IDS_PRIVACY_RECENT_DOCLIST_SHUTDOWN", kRecentDocListAtShutdown},
        {L"IDS_PRIVACY_RUN_HISTORY", kRunHistory},
        {L"IDS_PRIVACY_START_ORDER_HISTORY", kStartOrderHistory},
        {L"IDS_PRIVACY_START_CLICK_HISTORY", kStartClickHistory},
        {L"IDS_PRIVACY_FIND_COMP_HISTORY", kFindComputerHistory},
        {L"IDS_PRIVACY_FIND_FILES_HISTORY", kFindFilesHistory},
        {L"IDS_PRIVACY_WINDOW_OBJECTS", kWindowObjects},
        {L"IDS_PRIVACY_SWAP_FILES", kSwapFiles},
        {L"IDS_PRIVACY_REG_STREAM_MRU", kStreamMru},
        {L"IDS_PRIVACY_CLIPBOARD_MEMORY", kClipboardMemory},
        {L"IDS_PRIVACY_REG_ALLSTREAM", kAllStreamMru},
        {L"IDS_PRIVACY_WINDOW_APP_LOGS", kApplicationLogs},
        {L"IDS_PRIVACY_MEDIA_PLAYER_HISTORY", kMediaPlayerHistory},
        {L"IDS_PRIVACY_COMMON_DIALOG_LAST_VISIT", kCommonDialogLastVisit},
        {L"IDS_PRIVACY_COMMON_DIALOG", kCommonDialog},
        {L"IDS_PRIVACY_TEMP_FILES", kTempFiles},
        {L"IDS_PRIVACY_RECYCLE_BIN", kRecycleBin},
        {L"IDS_PRIVACY_IE_OBJ", kInternetExplorer},
        {L"IDS_PRIVACY_URL_LIST", kUrlList},
        {L"IDS_PRIVACY_VISITED_URL", kVisitedUrl},
        {L"IDS_PRIVACY_INDEX_FILE", kIndexFile},
        {L"IDS_PRIVACY_FAVORITE_URL", kFavoriteUrl},
        {L"IDS_PRIVACY_AUTO_COMPLETE", kAutoComplete},
        {L"IDS_PRIVACY_COOKIE_MANAGER", kCookieManager},
    };
    return keys;
}

// Bits are joined with OR, so order and duplicates do not matter: 0x8, 0x1 and 0x8 again give 0x9.
// An empty list gives 0.
DWORD PrivacyMaskOf(const std::vector<DWORD>& tickedBits)
{
    DWORD mask = 0;
    for (const DWORD bit : tickedBits)
        mask |= bit;
    return mask;
}

} // namespace suite::privacy
