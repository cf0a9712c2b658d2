// The requests the library has sent to the scanner and not yet seen answered.
// An event record from the UI pipe is acted on only when it answers one of
// them and comes from the process the request went to: a record no request
// asked for (a forged exit or reboot, a late answer) is dropped.
#pragma once
#include <windows.h>
#include <cstdint>
#include <mutex>
#include <vector>

namespace suite {

class CScannerRequests {
public:
    // A request went to the scanner process serverProcess (0: Windows cannot tell).
    void Sent(int32_t requestCode, DWORD serverProcess);
    // Whether an event of code from the process sender (0: cannot tell) answers
    // an outstanding request; a final answer ends the request.
    bool Accept(int32_t eventCode, DWORD sender);
    void Clear();
    size_t Outstanding();

private:
    struct Request {
        int32_t code;
        DWORD serverProcess;
    };
    std::mutex m_lock;
    std::vector<Request> m_requests;
};

} // namespace suite
