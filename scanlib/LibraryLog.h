// The library's log "Log\ScanLog.txt" of the product folder: every engine
// entry as "[HH:MM:SS] " + text, the local time of day alone. The folder Log
// is not created: without it nothing is written.
#pragma once
#include <windows.h>

namespace hivecomb {

void WriteScanLog(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3);

} // namespace hivecomb
