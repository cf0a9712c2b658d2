// What the suite's pipes are made and opened with: instances that admit the
// local system account, the administrators and the interactive user only,
// local clients only, the first instance refused when another process holds
// the name; and a client's check that the server is one of the suite's own
// programs.
#pragma once
#include "foundation/handles/SecurityAttributes.h"
#include <windows.h>
#include <string>

namespace suite {

class CPipeSecurity {
public:
    CPipeSecurity();
    CPipeSecurity(const CPipeSecurity&) = delete;
    CPipeSecurity& operator=(const CPipeSecurity&) = delete;
    // Null when the descriptor could not be built: then no pipe is made.
    SECURITY_ATTRIBUTES* Attributes() { return m_security.Attributes(); }

private:
    CSecurityAttributes m_security;
};

// The open mode and pipe mode of a new instance: the first-instance flag for
// the first one, remote clients refused where Windows knows the flag (Vista on).
DWORD PipeOpenMode(bool firstInstance);
DWORD PipeTypeMode();

// The image path of the process at the server end of a client's pipe; empty
// when it cannot be told.
std::wstring PipeServerImagePath(HANDLE pipe);
// Whether this Windows tells a pipe's server process (Vista on).
bool CanTellPipeServer();
// The process id at the server or the client end of a pipe; 0 when this
// Windows cannot tell (XP x64) or the call fails.
DWORD PipeServerProcessId(HANDLE pipe);
DWORD PipeClientProcessId(HANDLE pipe);
// Whether an image lies directly in a folder (ending with a backslash),
// compared without regard to case.
bool ImageIsInFolder(const std::wstring& image, const std::wstring& folder);

} // namespace suite
