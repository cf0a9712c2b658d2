#include "suite/foundation/PipeSecurity.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/xp/LaterFunction.h"
#define PSAPI_VERSION 1  // GetModuleFileNameExW of psapi.dll, as on Windows XP
#include <psapi.h>
#include <sddl.h>

namespace suite {

namespace {

// Full access for the local system account, the administrators and the
// interactive user; nobody else has an entry, and nothing is inherited.
constexpr wchar_t kPipeSddl[] = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;IU)";

bool KnowsRemoteClientFlag()
{
    if (xp::XpPathsForced())
        return false;
    OSVERSIONINFOW version{sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version);
#pragma GCC diagnostic pop
    return version.dwMajorVersion >= 6;
}

} // namespace

CPipeSecurity::CPipeSecurity() : m_security(kPipeSddl) {}

DWORD PipeOpenMode(bool firstInstance)
{
    return PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (firstInstance ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
}

DWORD PipeTypeMode()
{
    // Message mode: one write is one record, so a record cut short or run
    // long is seen as such at its end.
    return PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT |
           (KnowsRemoteClientFlag() ? PIPE_REJECT_REMOTE_CLIENTS : 0);
}

namespace {
using ServerProcessId = BOOL(WINAPI*)(HANDLE, PULONG);
const xp::LaterFunction<ServerProcessId>& ServerProcessIdFunction()
{
    static const xp::LaterFunction<ServerProcessId> function(L"kernel32.dll", "GetNamedPipeServerProcessId");
    return function;
}
} // namespace

bool CanTellPipeServer()
{
    return ServerProcessIdFunction().Get() != nullptr;
}

DWORD PipeServerProcessId(HANDLE pipe)
{
    const auto serverProcessId = ServerProcessIdFunction().Get();
    ULONG id = 0;
    return serverProcessId && serverProcessId(pipe, &id) ? id : 0;
}

DWORD PipeClientProcessId(HANDLE pipe)
{
    static const xp::LaterFunction<ServerProcessId> clientProcessId(L"kernel32.dll", "GetNamedPipeClientProcessId");
    const auto function = clientProcessId.Get();
    ULONG id = 0;
    return function && function(pipe, &id) ? id : 0;
}

std::wstring PipeServerImagePath(HANDLE pipe)
{
    const auto serverProcessId = ServerProcessIdFunction().Get();
    ULONG id = 0;
    if (!serverProcessId || !serverProcessId(pipe, &id) || !id)
        return L"";
    KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    wchar_t path[MAX_PATH] = {};
    if (!process || !GetModuleFileNameExW(process.Get(), nullptr, path, MAX_PATH))
        return L"";
    return path;
}

bool ImageIsInFolder(const std::wstring& image, const std::wstring& folder)
{
    const size_t last = image.rfind(L'\\');
    if (last == std::wstring::npos || folder.empty())
        return false;
    const std::wstring imageFolder = image.substr(0, last + 1);
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, imageFolder.c_str(), -1, folder.c_str(), -1) ==
           CSTR_EQUAL;
}

} // namespace suite
