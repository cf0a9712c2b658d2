#include "suite/foundation/SuiteProcess.h"
#include "suite/foundation/SuiteLog.h"
#include "foundation/handles/KernelHandle.h"
#include <tlhelp32.h>
#include <cwchar>
#include <vector>

namespace suite {

CEnumProcess::CEnumProcess()
{
    EnablePrivilege(SE_DEBUG_NAME);
}

bool CEnumProcess::EnableTokenPrivilege(HANDLE token, const wchar_t* privilege, TOKEN_PRIVILEGES* previous)
{
    if (token == INVALID_HANDLE_VALUE || !token)
        return false;
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, privilege, &wanted.Privileges[0].Luid))
        return false;
    TOKEN_PRIVILEGES ignored{};
    DWORD size = sizeof(TOKEN_PRIVILEGES);
    return AdjustTokenPrivileges(token, FALSE, &wanted, size, previous ? previous : &ignored, &size) &&
           GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

bool CEnumProcess::EnablePrivilege(const wchar_t* privilege)
{
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()))
        return false;
    return EnableTokenPrivilege(token.Get(), privilege, nullptr);
}

bool CEnumProcess::RebootSystem(bool force)
{
    KernelHandle token;
    wchar_t error[32];
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) {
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

bool CEnumProcess::KillExplorer()
{
    EnablePrivilege(SE_DEBUG_NAME);
    KernelHandle explorer(CExecuteProcess::GetExplorerProcessHandle(L"Explorer.exe"));
    if (!explorer)
        return false;
    // Explorer ends itself, on a thread of its own at ExitProcess(1).
    auto exitProcess = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "ExitProcess")));
    KernelHandle thread(CreateRemoteThread(explorer.Get(), nullptr, 0, exitProcess, reinterpret_cast<void*>(1), 0, nullptr));
    return true;
}

bool ConvertSidToText(PSID sid, wchar_t* text, DWORD& size)
{
    if (!sid || !IsValidSid(sid))
        return false;
    const DWORD subAuthorities = *GetSidSubAuthorityCount(sid);
    const DWORD needed = 56 + 24 * subAuthorities;
    if (size < needed) {
        size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    const SID_IDENTIFIER_AUTHORITY* authority = GetSidIdentifierAuthority(sid);
    int used = swprintf(text, size, L"S-%lu-", 1ul);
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
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size ? size : 1);
    if (!size || !GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size))
        return L"";
    wchar_t text[256] = {};
    DWORD capacity = 256;
    return ConvertSidToText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, text, capacity) ? text : L"";
}

std::wstring GetLoggedOnUserSid()
{
    KernelHandle explorer(CExecuteProcess::GetExplorerProcessHandle(L"explorer.exe"));
    return GetProcessUserSid(explorer.Get());
}

} // namespace suite
