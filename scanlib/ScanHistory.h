// The scan history "RegFound.DB" of the product folder: a tree file of the
// suite's history trees, text (always empty) -> day of the save (its local
// midnight as seconds since 1970) -> local second of the day of the save ->
// entry number -> found item. Nothing of this system reads it back.
#pragma once
#include "suite/foundation/U2Info.h"
#include <string>

namespace hivecomb {

std::wstring HistoryFilePath();
// Moves the found items into the file under the day and second of now (a run
// without items: one all-zero item under 4294967295); found is empty after.
// A file that is there but could not be read is left as it is, without the run.
// The file is never held in memory whole: the save streams it through.
void MergeIntoHistory(suite::CU2Info& found, int64_t now);

} // namespace hivecomb
