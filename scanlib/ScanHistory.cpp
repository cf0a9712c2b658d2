#include "scanlib/ScanHistory.h"
#include "suite/foundation/HistoryTrees.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/TreeFile.h"
#include <ctime>

namespace hivecomb {

std::wstring HistoryFilePath() { return suite::CProductInfo().GetInstallPath() + L"RegFound.DB"; }

void MergeIntoHistory(suite::CU2Info& found, int64_t now)
{
    const time_t when = static_cast<time_t>(now);
    tm local{};
    localtime_s(&local, &when);
    const uint32_t second = static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    const int64_t day = now - second;
    if (!found.Root())
        found.AddItem(0xFFFFFFFFu, suite::FoundItemRecord{});

    suite::CUU2Info seconds;
    if (!seconds.AddNode(second, found.Root()))
        return;
    found.Detach();
    suite::CUUU2Info days;
    const uint64_t dayKey = suite::TimeKey::Make(static_cast<uint64_t>(day));
    if (!dayKey || !days.AddNode(dayKey, seconds.Root()))
        return;
    seconds.Detach();
    suite::CSUUU2Info run;
    const uint64_t textKey = suite::TextKey::Make(L"");
    if (!textKey || !run.AddNode(textKey, days.Root()))
        return;
    days.Detach();
    run.Balance();

    const std::wstring path = HistoryFilePath();
    suite::CSUUU2Info history;
    // A file that is there but could not be read (in use, no memory for it)
    // holds a history this run must not replace: it stays, and the run's
    // items are not written.
    if (history.LoadFrom(path.c_str(), true) == suite::TreeLoad::Unreadable) {
        suite::AddLogEntry(L"The scan history was not read; this run is not added to it: %s", path.c_str());
        return;
    }
    // Nothing to merge with (no file, or one moved aside): the run, balanced
    // as the merged tree would be, is the whole history.
    if (!history.Root()) {
        run.Save(path.c_str(), true);
        return;
    }
    history.AppendTree(run);
    history.Balance();
    history.Save(path.c_str(), true);
}

} // namespace hivecomb
