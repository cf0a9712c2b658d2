// Facts about processes read with plain Windows calls, not with the classes
// under test: what the process tests and their probe compare those with.
#pragma once
#include <windows.h>
// psapi.dll's own functions, as on XP x64 (version 2 names the K32 ones of
// Windows 7 kernel32).
#define PSAPI_VERSION 1
#include <psapi.h>
#include <tlhelp32.h>
#include <string>
#include <vector>

namespace plain {

// The ids of the snapshot's processes that keep(entry) keeps, in snapshot order.
template <class Keep>
std::vector<DWORD> IdsWhere(Keep keep)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (keep(entry))
            ids.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

// The processes whose executable name equals name, ignoring case.
inline std::vector<DWORD> IdsNamed(LPCWSTR name)
{
    return IdsWhere([&](const PROCESSENTRY32W& entry) { return _wcsicmp(entry.szExeFile, name) == 0; });
}

// Every process.
inline std::vector<DWORD> AllIds()
{
    return IdsWhere([](const PROCESSENTRY32W&) { return true; });
}

// Every process id in the order EnumProcesses gives them.
inline std::vector<DWORD> AllIdsOfEnumProcesses()
{
    std::vector<DWORD> ids(4096);
    DWORD bytes = 0;
    if (!EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
        bytes = 0;
    ids.resize(bytes / sizeof(DWORD));
    return ids;
}

// The paths of the process's modules, in snapshot order.
inline std::vector<std::wstring> ModulePaths(DWORD processId)
{
    std::vector<std::wstring> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return paths;
    MODULEENTRY32W module{};
    module.dwSize = sizeof(module);
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module))
        paths.push_back(module.szExePath);
    CloseHandle(snapshot);
    return paths;
}

// The ids of the process's threads, in snapshot order.
inline std::vector<DWORD> ThreadIds(DWORD processId)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof(thread);
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        if (thread.th32OwnerProcessID == processId)
            ids.push_back(thread.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
}

// Whether the privilege is on in the calling process's token.
inline bool PrivilegeEnabled(LPCWSTR privilege)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    PRIVILEGE_SET wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Control = PRIVILEGE_SET_ALL_NECESSARY;
    BOOL enabled = FALSE;
    bool ok = LookupPrivilegeValueW(nullptr, privilege, &wanted.Privilege[0].Luid) &&
              PrivilegeCheck(token, &wanted, &enabled);
    CloseHandle(token);
    return ok && enabled;
}

} // namespace plain
