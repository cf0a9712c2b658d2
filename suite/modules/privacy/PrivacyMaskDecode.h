// What an erase run asks of the cleaning servers for an option mask
// (PrivacyOptionMask.h): the option setters to select on each server, by
// their positions in the server's method table, in the order they are set,
// and the steps the caller does itself. The privacy guard page and the
// scheduled privacy run decode the mask alike. No window code here.
#pragma once
#include "suite/modules/privacy/PrivacyOptionMask.h"
#include <vector>

namespace suite::privacy {

// Every option setter of a server, in the order an erase run clears them.
extern const std::vector<int> kStartOptionSetters;      // TWStart
extern const std::vector<int> kWindowsOptionSetters;    // TWWindows
extern const std::vector<int> kExplorerOptionSetters;   // TWInternetExplorer
// The setters cleared when the servers are first made (TWWindows 16 and 18
// too, which no mask selects).
extern const std::vector<int> kWindowsSettersClearedAtStart;

// Positions of the servers' own operations.
inline constexpr int kStartSave = 19, kStartExecute = 21;
inline constexpr int kWindowsSave = 31, kWindowsExecute = 33, kWindowsTempFiles = 12;
inline constexpr int kExplorerSave = 17, kExplorerExecute = 19;

struct PrivacyRunPlan {
    std::vector<int> startOptions;      // TWStart setters to select, in order
    std::vector<int> windowsOptions;    // TWWindows
    std::vector<int> explorerOptions;   // TWInternetExplorer
    bool ownTempFiles = false;          // the caller deletes the temporary files
    bool ownRecycleBin = false;         // the caller erases the recycle bins
    bool shredRecycleBin = false;       // the shredders empty the recycle bins last
};

PrivacyRunPlan DecodePrivacyMask(DWORD mask);

} // namespace suite::privacy
