// The stand-in scanner's engine mode (--engine): the registry cleaner's
// requests are served by Hivecomb.dll beside the stand-in, and what the
// library calls back goes to the UI pipe as event records.
//   900 scan (on a worker), 901 stop, 2001 ignore listing (on a worker):
//       the callback's 902, 906, 2001 and 2003 as RC event records
//   903 quarantine, 904 recover, 905 ignore, 2002 take off ignore, 1007
//       recover-list record: one RC event record of the request's code with
//       its texts and entryCount 1 when the library did it, 0 when not
//       (none with --parts-only: a scanner that follows the pipe's records
//       confirms none of them)
//   1000 analyse, 1001 defragment (on a worker), 1002 stop: 1003 or 1004
//       with the sizes and the success byte, 1006 when it failed
// Requests of other codes are left to the script.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace standin {

using EventSink = std::function<void(const std::vector<BYTE>& record)>;

// False when Hivecomb.dll or one of its exports is missing.
bool LoadEngine(const std::wstring& folder);
// True when the request was the engine's to serve.
bool ServeWithEngine(const BYTE* request, size_t eventSize, const EventSink& send);
// No confirmations of 903, 904, 905, 2002 and 1007 from now on.
void SpeakOnlyTheParts(bool partsOnly);
// Waits for a running worker.
void WaitForEngine();

} // namespace standin
