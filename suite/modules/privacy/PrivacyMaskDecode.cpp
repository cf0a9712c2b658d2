/*
 * Turns an option mask into setter lists for three servers, plus flags for the steps the caller
 * does itself. In each group a set top bit takes a fixed list without looking at the child bits;
 * otherwise a table is walked and the setters of the set bits are appended. The order of a list is
 * that of the table, not of the bits.
 */
#include "suite/modules/privacy/PrivacyMaskDecode.h"

namespace suite::privacy {

// Also the full selection when kStartMenu is set, so a change here alters both what is cleared and
// what is selected.
const std::vector<int> kStartOptionSetters = {14, 25, 8, 16, 18, 10, 12};
const std::vector<int> kWindowsOptionSetters = {10, 26, 8, 28, 30, 14, 20, 22, 12};
const std::vector<int> kExplorerOptionSetters = {23, 8, 10, 21, 37, 12};
const std::vector<int> kWindowsSettersClearedAtStart = {10, 12, 26, 8, 28, 30, 14, 18, 20, 22, 16};

namespace {

struct BitSetter {
    DWORD bit;
    int setter;
};

void SelectEach(DWORD mask, std::initializer_list<BitSetter> table, std::vector<int>& options)
{
    for (const BitSetter& entry : table)
        if (HasOption(mask, entry.bit))
            options.push_back(entry.setter);
}

} // namespace

PrivacyRunPlan DecodePrivacyMask(DWORD mask)
{
    PrivacyRunPlan plan;
    if (HasOption(mask, kStartMenu))
        plan.startOptions = kStartOptionSetters;
    else
        SelectEach(mask,
                   {{kRecentDocList, 14}, {kRecentDocListAtShutdown, 25}, {kRunHistory, 8}, {kStartOrderHistory, 16},
                    {kStartClickHistory, 18}, {kFindComputerHistory, 10}, {kFindFilesHistory, 12}},
                   plan.startOptions);

    bool tempFiles = HasOption(mask, kTempFiles);
    if (HasOption(mask, kWindowObjects)) {
        // Setter 12 is left out because the temporary files are settled below through tempFiles.
        plan.windowsOptions = {10, 26, 8, 28, 30, 14, 20, 22};
        tempFiles = true;
    } else {
        SelectEach(mask,
                   {{kSwapFiles, 10}, {kStreamMru, 26}, {kClipboardMemory, 8}, {kAllStreamMru, 28},
                    {kApplicationLogs, 30}, {kMediaPlayerHistory, 14}, {kCommonDialogLastVisit, 20},
                    {kCommonDialog, 22}},
                   plan.windowsOptions);
    }
    // Either the server or the caller gets the temporary files, not both: 0x100 alone sets
    // ownTempFiles, 0x8000100 appends 12 as the last setter instead, and 0x8000000 alone does
    // neither.
    if (tempFiles && HasOption(mask, kTempFilesByServer))
        plan.windowsOptions.push_back(kWindowsTempFiles);
    else
        plan.ownTempFiles = tempFiles;

    plan.ownRecycleBin = HasOption(mask, kRecycleBin);

    if (HasOption(mask, kInternetExplorer)) {
        plan.explorerOptions = {23, 8, 10, 21, 37, 12};
    } else {
        SelectEach(mask,
                   {{kUrlList, 8}, {kVisitedUrl, 23}, {kIndexFile, 21}, {kFavoriteUrl, 10}, {kAutoComplete, 37},
                    {kCookieManager, 12}},
                   plan.explorerOptions);
        plan.shredRecycleBin = HasOption(mask, kShredRecycleBin);
    }
    return plan;
}

} // namespace suite::privacy
