/*
 * Holds a job's silence limit and the polling loop its worker sits in until the run ends, the
 * window closes or the peer goes quiet.
 */
#include "schedscan/ScheduledJobHost.h"

namespace schedscan {

DWORD PeerSilenceMs()
{
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"VTR_TEST_PEER_SILENCE_MS", text, 16);
    return length > 0 && length < 16 && _wtoi(text) > 0 ? DWORD(_wtoi(text)) : 10 * 60 * 1000;
}

bool WaitWhilePeerAnswers(const std::atomic<bool>& running, const std::atomic<DWORD>& lastAnswer, HANDLE closing,
                          DWORD silenceMs)
{
    while (running) {
        if (GetTickCount() - lastAnswer >= silenceMs)
            return false;
        // Clearing running signals nothing, so this 250 ms timeout is what brings the loop back to
        // see it.
        if (WaitForSingleObject(closing, 250) == WAIT_OBJECT_0)
            return true;
    }
    return true;
}

} // namespace schedscan
