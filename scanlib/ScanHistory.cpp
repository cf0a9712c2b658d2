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

    // The history passes from the old file to the new one entry by entry, the
    // run merged in at its place, so the save holds no more of it than an
    // entry. A file that is there but could not be read (in use) holds a
    // history this run must not replace: it stays, and the run's items are
    // not written.
    const std::wstring path = HistoryFilePath();
    if (run.MergeIntoFile(path.c_str(), true, true) == suite::TreeLoad::Unreadable)
        suite::AddLogEntry(L"The scan history was not read; this run is not added to it: %s", path.c_str());
}

} // namespace hivecomb
