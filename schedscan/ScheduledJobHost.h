// What a scheduled job needs of the program it runs in: the schedule's
// values, the language's texts, the run's event pipe and the requests to the
// scanner. The application is the host; a test is one of its own.
#pragma once
#include <windows.h>
#include <atomic>
#include <string>
#include <vector>

namespace schedscan {

class IScheduledJobHost {
public:
    virtual ~IScheduledJobHost() = default;
    virtual DWORD ReadScheduleDword(const wchar_t* name) const = 0;
    virtual std::wstring ReadScheduleString(const wchar_t* name) const = 0;
    virtual std::wstring GetString(const wchar_t* key) const = 0;
    // The pipe this run's events come on, named in its requests.
    virtual const std::wstring& EventPipeName() const = 0;
    // One request to the scanner.
    virtual bool SendToScanner(const void* payload, size_t size) = 0;
    // A request whose answers the run waits for: only they are let through.
    virtual bool SendToScannerAwaitingAnswers(const void* payload, size_t size) = 0;
    // A record to the privileged service whose scan's events the run waits for.
    virtual bool SendToServiceAwaitingAnswers(const std::vector<uint8_t>& request) = 0;
};

// How long a job waits for the first or the next word of its peer (the
// scanner, the service) before it ends as failed: ten minutes, or for tests
// VTR_TEST_PEER_SILENCE_MS.
DWORD PeerSilenceMs();

// On a job's worker: waits while running holds, until closing is set or the
// peer has been silent for silenceMs since lastAnswer (GetTickCount). False
// only for the silence.
bool WaitWhilePeerAnswers(const std::atomic<bool>& running, const std::atomic<DWORD>& lastAnswer, HANDLE closing,
                          DWORD silenceMs);

} // namespace schedscan
