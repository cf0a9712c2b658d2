/*
 * Wraps a run's items in three one-entry trees, from the inside out, and merges the outermost into
 * the history file. At each level AddNode hands a root to the next tree and Detach then makes the
 * former owner let go, so that the items are not freed twice.
 */
#include "suite/foundation/HistoryRun.h"
#include <ctime>

namespace suite {

uint32_t SecondOfDay(int64_t at)
{
    const time_t when = static_cast<time_t>(at);
    tm local{};
    if (localtime_s(&local, &when) != 0)
        return 0;
    return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

TreeLoad AddRunToHistory(CU2Info& found, const wchar_t* path, int64_t now, bool* saved)
{
    if (saved)
        *saved = false;
    const uint32_t second = SecondOfDay(now);
    // At local 01:00:10 second is 3610, and taking it off now leaves that day's midnight.
    const uint64_t day = static_cast<uint64_t>(now - second);
    if (!found.Root())
        found.AddItem(kEmptyRunKey, FoundItemRecord{});
    // The run's entries take the found items over; they free them.
    CUU2Info seconds(false);
    if (!seconds.AddNode(second, found.Root()))
        return TreeLoad::Missing;
    found.Detach();
    CUUU2Info days(false);
    const uint64_t dayKey = TimeKey::Make(day);
    if (!dayKey || !days.AddNode(dayKey, seconds.Root())) {
        TimeKey::Free(days, dayKey);
        return TreeLoad::Missing;
    }
    seconds.Detach();
    CSUUU2Info run(false);
    const uint64_t textKey = TextKey::Make(L"");
    if (!textKey || !run.AddNode(textKey, days.Root())) {
        TextKey::Free(run, textKey);
        return TreeLoad::Missing;
    }
    days.Detach();
    return run.MergeIntoFile(path, true, true, saved);
}

} // namespace suite
