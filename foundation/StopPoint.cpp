/*
 * Keeps one process-wide callback and one stop request from the environment; each point serves the
 * callback first, then checks the request.
 */
#include "foundation/StopPoint.h"
#include "classlib/String.h"
#include <atomic>

namespace seam {

namespace {
std::atomic<void (*)(LPCWSTR)> stopPointCall{nullptr};
}

void SetStopPointCall(void (*call)(LPCWSTR name))
{
    stopPointCall = call;
}

void StopPoint(LPCWSTR name)
{
    if (auto call = stopPointCall.load())
        call(name);
    // Read once, at the first point passed; a text of 64 characters or more counts as no request.
    static const CString asked = [] {
        wchar_t text[64] = {};
        DWORD length = GetEnvironmentVariableW(L"VTR_TEST_STOP_AT", text, 64);
        return length > 0 && length < 64 ? CString(text) : CString();
    }();
    if (asked.IsEmpty())
        return;
    int colon = asked.Find(L':');
    CString point = colon < 0 ? asked : asked.Left(colon);
    if (point != name)
        return;
    static std::atomic<int> passed{0};
    // With record:3 two passes of record return and the third ends the process; without a number
    // the first does.
    int wanted = colon < 0 ? 1 : _wtoi(asked.Mid(colon + 1));
    if (++passed >= wanted)
        TerminateProcess(GetCurrentProcess(), 86);
}

} // namespace seam
