// One run of found items added to a history file of the nested history trees
// (the privacy guard's and the scan library's): the empty text -> the day of
// the save (its local midnight, seconds since 1970) -> the local second of the
// day of the save -> the run's items.
#pragma once
#include "suite/foundation/HistoryTrees.h"
#include <cstdint>

namespace suite {

// The key of the all-zero item of a run that found nothing.
inline constexpr uint32_t kEmptyRunKey = 0xFFFFFFFF;

// Local seconds since midnight at a time (0 when it has no local time).
uint32_t SecondOfDay(int64_t at);

// Moves found's items into the history file at path as the run of the time
// now (a run without items: one all-zero item under kEmptyRunKey); found is
// empty after. The file is never held whole: it passes through entry by entry
// (CSUUU2Info::MergeIntoFile). A file that is there but could not be read is
// left as it is, without the run (Unreadable). saved, when given, tells
// whether the history with the run was written.
TreeLoad AddRunToHistory(CU2Info& found, const wchar_t* path, int64_t now, bool* saved = nullptr);

} // namespace suite
