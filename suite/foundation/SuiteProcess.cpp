/*
 * Wraps the shared process class and adds process lookup, restarting Windows and SID text.
 * CEnumProcess loads its libraries and requests the debug privilege when constructed, and
 * _GetProcID walks a snapshot through the function table it then holds. Apart from that object,
 * GetLoggedOnUserSid runs a chain: GetExplorerProcessHandle finds explorer.exe, GetProcessUserSid
 * reads the user from its token and ConvertSidToText writes the SID out.
 */
#include "suite/foundation/SuiteProcess.h"
#include "suite/foundation/SuiteLog.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/xp/LaterFunction.h"
#include <tlhelp32.h>
#include <cwchar>
#include <vector>

namespace suite {

CEnumProcess::CEnumProcess()
{
    InitProcessDll();
    EnablePrivilege(SE_DEBUG_NAME);
}

CEnumProcess::~CEnumProcess()
{
    FreeProcessDll();
}

bool CEnumProcess::InitProcessDll()
{
    // Loading only when the handle is null keeps repeated calls balanced: each load adds a
    // reference, and FreeProcessDll releases one.
    if (!m_hPsapiDll) {
        m_hPsapiDll = xp::LoadSystemLibrary(L"PSAPI.DLL");
        m_pGetModuleFileNameExW = m_hPsapiDll ? reinterpret_cast<ProcessFunctions::ModuleTextFn>(reinterpret_cast<void*>(
                                                    GetProcAddress(m_hPsapiDll, "GetModuleFileNameExW")))
                                              : nullptr;
    }
    if (!Functions().m_hKernel32 && !Functions().m_hPsapi)
        return m_processes.InitProcessDll();
    return true;
}

bool CEnumProcess::FreeProcessDll()
{
    if (m_hPsapiDll)
        FreeLibrary(m_hPsapiDll);
    // Clearing the handle lets InitProcessDll load the library again later, and keeps the
    // destructor from freeing it twice after an explicit FreeProcessDll.
    m_hPsapiDll = nullptr;
    m_pGetModuleFileNameExW = nullptr;
    m_processes.FreeProcessDll();
    return true;
}

bool CEnumProcess::EnableTokenPrivilege(HANDLE token, const wchar_t* privilege, TOKEN_PRIVILEGES* previous)
{
    return m_processes.EnableTokenPrivilege(token, privilege, previous);
}

bool CEnumProcess::EnablePrivilege(const wchar_t* privilege)
{
    return m_processes.EnablePrivilege(privilege);
}

void CEnumProcess::RebootSystem()
{
    RestartWindows(true);
}

bool CEnumProcess::RestartWindows(bool force)
{
    KernelHandle token;
    wchar_t error[32];
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) {
        // The result is not tested here: the restart is attempted with or without the privilege,
        // and ExitWindowsEx decides.
        EnableTokenPrivilege(token.Get(), SE_SHUTDOWN_NAME, nullptr);
    } else {
        swprintf(error, 32, L"%lu", GetLastError());
        AddLogEntry(L"In CEnumProcess::RebootSystem()OpenProcessToken false %s", error);
    }
    if (!ExitWindowsEx(EWX_REBOOT | (force ? EWX_FORCE : 0), 0)) {
        wchar_t line[96];
        swprintf(line, 96, L"In CEnumProcess::RebootSystem for Restart ExitWindowsEx return false = %lu", GetLastError());
        AddLogEntry(line);
        return false;
    }
    return true;
}

HANDLE CEnumProcess::_GetProcID(const wchar_t* executableName, PROCESSENTRY32W& entry, HANDLE snapshot)
{
    const ProcessFunctions& table = Functions();
    if (!executableName || !snapshot || snapshot == INVALID_HANDLE_VALUE || !table.m_pProcess32FirstW ||
        !table.m_pProcess32NextW)
        return nullptr;
    entry = PROCESSENTRY32W{};
    // The walk fails at its first call unless dwSize holds the structure's size.
    entry.dwSize = sizeof(entry);
    for (BOOL more = table.m_pProcess32FirstW(snapshot, &entry); more; more = table.m_pProcess32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, executableName) == 0)
            return OpenProcess(PROCESS_ALL_ACCESS, TRUE, entry.th32ProcessID);
    return nullptr;
}

bool CEnumProcess::KillExplorer()
{
    return m_processes.KillExplorer() != 0;
}

// Takes its own snapshot and needs no loaded function table, unlike _GetProcID, and the handle it
// returns is not inheritable.
HANDLE CExecuteProcess::GetExplorerProcessHandle(const wchar_t* executableName)
{
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return nullptr;
    PROCESSENTRY32W entry{sizeof(entry)};
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
        if (_wcsicmp(entry.szExeFile, executableName) == 0)
            return OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry.th32ProcessID);
    return nullptr;
}

bool ConvertSidToText(PSID sid, wchar_t* text, DWORD& size)
{
    if (!sid || !IsValidSid(sid))
        return false;
    const DWORD subAuthorities = *GetSidSubAuthorityCount(sid);
    // Counted in characters, and generous: five sub-authorities ask for 56 + 24 * 5 = 176, while
    // each needs at most 11, as in "-4294967295".
    const DWORD needed = 56 + 24 * subAuthorities;
    if (size < needed) {
        size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    const SID_IDENTIFIER_AUTHORITY* authority = GetSidIdentifierAuthority(sid);
    int used = swprintf(text, size, L"S-%lu-", 1ul);
    // The authority is six bytes, highest first. When the top two are zero the rest fits in 32
    // bits and is written in decimal, so 0,0,0,0,0,5 gives "S-1-5"; otherwise all six are written
    // in hexadecimal.
    if (authority->Value[0] || authority->Value[1]) {
        used += swprintf(text + used, size - used, L"0x%02hx%02hx%02hx%02hx%02hx%02hx", authority->Value[0],
                         authority->Value[1], authority->Value[2], authority->Value[3], authority->Value[4],
                         authority->Value[5]);
    } else {
        const unsigned long value = (static_cast<unsigned long>(authority->Value[2]) << 24) |
                                    (static_cast<unsigned long>(authority->Value[3]) << 16) |
                                    (static_cast<unsigned long>(authority->Value[4]) << 8) | authority->Value[5];
        used += swprintf(text + used, size - used, L"%lu", value);
    }
    for (DWORD i = 0; i < subAuthorities; ++i) {
        if (static_cast<DWORD>(used) >= size - 1)
            return false;
        used += swprintf(text + used, size - used, L"-%lu", static_cast<unsigned long>(*GetSidSubAuthority(sid, i)));
    }
    return true;
}

std::wstring GetProcessUserSid(HANDLE process)
{
    KernelHandle token;
    if (!process || !OpenProcessToken(process, TOKEN_QUERY, token.Receive()))
        return L"";
    DWORD size = 0;
    // This first call has no buffer and is expected to fail; it only reports the size needed. A
    // size still 0 afterwards means that the token could not be queried.
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size ? size : 1);
    if (!size || !GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size))
        return L"";
    wchar_t text[256] = {};
    // By the size rule of ConvertSidToText, 256 characters admit up to eight sub-authorities (56 +
    // 24 * 8 = 248). A longer SID gives an empty result.
    DWORD capacity = 256;
    return ConvertSidToText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, text, capacity) ? text : L"";
}

std::wstring GetLoggedOnUserSid()
{
    // The first explorer.exe in the snapshot decides, also when several users are logged on. When
    // none runs, the null handle makes the result empty.
    KernelHandle explorer(CExecuteProcess::GetExplorerProcessHandle(L"explorer.exe"));
    return GetProcessUserSid(explorer.Get());
}

} // namespace suite
