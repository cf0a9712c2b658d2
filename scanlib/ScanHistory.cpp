#include "scanlib/ScanHistory.h"
#include "suite/foundation/HistoryRun.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteLog.h"

namespace hivecomb {

std::wstring HistoryFilePath() { return suite::CProductInfo().GetInstallPath() + L"RegFound.DB"; }

void MergeIntoHistory(suite::CU2Info& found, int64_t now)
{
    // A file that is there but could not be read (in use) holds a history
    // this run must not replace: it stays, and the run's items are not
    // written.
    const std::wstring path = HistoryFilePath();
    if (suite::AddRunToHistory(found, path.c_str(), now) == suite::TreeLoad::Unreadable)
        suite::AddLogEntry(L"The scan history was not read; this run is not added to it: %s", path.c_str());
}

} // namespace hivecomb
