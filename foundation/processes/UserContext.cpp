/*
 * Finds the token of the logged-on user, to read that user's SID as text or to start a program on
 * the interactive desktop. Both uses ask the console session first and fall back to a process
 * found by name in a snapshot. A launch passes through the length check, the token, the desktop,
 * the impersonation and CreateProcessAsUserW in that order, and a failure at one of them ends it
 * with FALSE. No state is kept between calls, so the methods need no order among themselves.
 */
#include "foundation/processes/UserContext.h"
#include "foundation/processes/Impersonation.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/logs/Log.h"
#include "foundation/processes/ProcessAccess.h"
#include "foundation/sysinfo/SystemInfoText.h"
#include "foundation/xp/LaterFunction.h"
#include <tlhelp32.h>
#include <wtsapi32.h>
#include <vector>

namespace {

const LPCWSTR kExplorer = L"explorer.exe";
const LPCWSTR kInteractiveDesktop = L"winsta0\\default";
// The command line buffer of a launch, its terminating NUL included.
const int kCommandLineChars = 260;
const DWORD kLaunchWaitMs = 120000;
// What starting a program with a borrowed token takes: reading it, and
// duplicating it for the impersonation and as the new program's primary token.
const DWORD kLaunchTokenAccess = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY;
// A text SID needs 28 characters and 12 per sub-authority at most, twice that
// many bytes: the measure SidToText compares with.
const DWORD kSidTextBaseSize = 56;
const DWORD kSidTextSizePerSubAuthority = 24;
const DWORD kSidTextBufferChars = 256;

// The interactive window station and its desktop, opened while a program is
// started on them. The process's own window station is the current one again
// when Open returns and when the object goes.
class InteractiveDesktop {
public:
    InteractiveDesktop() = default;
    ~InteractiveDesktop()
    {
        // Windows does not close a window station while it is the process's current one, so the
        // own station is set back before CloseWindowStation.
        if (m_switched)
            SetProcessWindowStation(m_own);
        if (m_station)
            CloseWindowStation(m_station);
        if (m_desktop)
            CloseDesktop(m_desktop);
    }
    InteractiveDesktop(const InteractiveDesktop&) = delete;
    InteractiveDesktop& operator=(const InteractiveDesktop&) = delete;

    bool Open()
    {
        m_own = GetProcessWindowStation();
        m_station = OpenWindowStationW(L"winsta0", FALSE, READ_CONTROL | WRITE_DAC);
        if (!m_own || !m_station || !SetProcessWindowStation(m_station))
            return false;
        m_switched = true;
        // OpenDesktopW looks for the name in the process's current window station, so winsta0 has
        // to be current during this call. The own station is put back afterwards whether or not
        // the desktop opened.
        m_desktop = OpenDesktopW(L"default", 0, FALSE,
                                 READ_CONTROL | WRITE_DAC | DESKTOP_WRITEOBJECTS | DESKTOP_READOBJECTS);
        SetProcessWindowStation(m_own);
        return m_desktop != nullptr;
    }

private:
    HWINSTA m_own = nullptr; // the process's own: never closed
    HWINSTA m_station = nullptr;
    HDESK m_desktop = nullptr;
    bool m_switched = false;
};


} // namespace

CString OsProductName(const OSVERSIONINFOEXW& version)
{
    // Workstation 6.1 (Windows 7) gets an empty text here, while workstation 6.0 (Windows Vista),
    // server 6.1 and version 10.0 go on to OsVersionTag.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.wProductType == VER_NT_WORKSTATION &&
        version.dwMajorVersion == 6 && version.dwMinorVersion != 0)
        return CString();
    return OsVersionTag(version);
}

CUserContext::CUserContext() {}

CUserContext::~CUserContext() {}

CString CUserContext::GetExplorerUserSid()
{
    return Guarded({L"CUserContext::GetExplorerUserSid"}, CString(), [&] {
        KernelHandle consoleToken(OpenConsoleUserToken());
        if (consoleToken) {
            // A token whose SID cannot be read counts like a missing token: the search goes on
            // with Explorer's owner.
            CString sid = GetTokenUserSid(consoleToken.Get());
            if (!sid.IsEmpty())
                return sid;
        }
        KernelHandle explorer(OpenProcessByName(kExplorer));
        return explorer ? GetProcessOwnerSid(explorer.Get()) : CString();
    });
}

HANDLE CUserContext::OpenProcessByName(LPCWSTR executableName)
{
    return Guarded({L"CUserContext::OpenProcessByName"}, HANDLE(nullptr), [&]() -> HANDLE {
        const bool windows2000 = GetOSProductName() == L"Windows 2000";
        const CString wanted = windows2000 ? kExplorer : executableName;
        KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot)
            return nullptr;
        PROCESSENTRY32W entry{};
        // Process32FirstW fails unless the record's size is set beforehand.
        entry.dwSize = sizeof(entry);
        KernelHandle found;
        for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
            if (wanted.CompareNoCase(entry.szExeFile) != 0)
                continue;
            found.Reset(OpenProcessToQuery(entry.th32ProcessID));
            // Elsewhere than on Windows 2000 the first match ends the search even when it could
            // not be opened, and the result is then null. On Windows 2000 each later match
            // replaces the one before, so the last decides.
            if (!windows2000)
                break;
        }
        return found.Release();
    });
}

CString CUserContext::GetProcessOwnerSid(HANDLE process)
{
    return Guarded({L"CUserContext::GetProcessOwnerSid"}, CString(), [&] {
        KernelHandle token;
        if (!OpenProcessToken(process, TOKEN_QUERY, token.Receive()))
            return CString();
        return GetTokenUserSid(token.Get());
    });
}

CString CUserContext::GetTokenUserSid(HANDLE token)
{
    return Guarded({L"CUserContext::GetTokenUserSid"}, CString(), [&] {
        // A user's SID fits the first buffer: one call reads it.
        std::vector<BYTE> user(sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE);
        // The buffer holds the TOKEN_USER record and, behind it, the SID it points to. Should it
        // be too small, the call stores the size needed and the second attempt uses that.
        DWORD size = DWORD(user.size());
        if (!GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
                return CString();
            user.resize(size);
            if (!GetTokenInformation(token, TokenUser, user.data(), size, &size))
                return CString();
        }
        // This points into the vector, so it is valid only while user lives and is not resized.
        PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
        wchar_t text[kSidTextBufferChars] = {};
        DWORD length = kSidTextBufferChars;
        if (!IsValidSid(sid) || !SidToText(sid, text, &length))
            return CString();
        return CString(text);
    });
}

HANDLE CUserContext::OpenConsoleUserToken()
{
    return Guarded({L"CUserContext::OpenConsoleUserToken"}, HANDLE(nullptr), [&]() -> HANDLE {
        // The value 0xFFFFFFFF means that no session is attached to the console, as can happen
        // while users are being switched. WTSQueryUserToken takes the privilege to act as part of
        // the operating system, which LocalSystem services have; other callers get null here and
        // use their fallback.
        DWORD session = WTSGetActiveConsoleSessionId();
        HANDLE token = nullptr;
        // wtsapi32 stays imported, found as the loader finds it (the program's
        // folder first): the tests stand other console users in through a
        // library of that name beside the program.
        if (session == 0xFFFFFFFF || !WTSQueryUserToken(session, &token))
            return nullptr;
        return token;
    });
}

bool CUserContext::SidToText(PSID sid, LPWSTR text, LPDWORD length)
{
    return Guarded({L"CUserContext::SidToText"}, false, [&] {
        if (!sid || !text || !length || !IsValidSid(sid))
            return false;
        const DWORD subAuthorities = *GetSidSubAuthorityCount(sid);
        // A SID such as S-1-5-21-a-b-c-1001 has 5 sub-authorities and asks for 56 + 24 * 5 = 176.
        // GetTokenUserSid offers 256, which covers up to 8 of them (248).
        const DWORD required = kSidTextBaseSize + kSidTextSizePerSubAuthority * subAuthorities;
        if (*length < required) {
            *length = required;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        const BYTE* authority = GetSidIdentifierAuthority(sid)->Value;
        CString result = L"S-1-";
        // The authority is six bytes, highest first: 0, 0, 0, 0, 0, 5 gives 5 and the text begins
        // S-1-5. With a nonzero byte among the first two the value exceeds the 32 bits that %lu
        // prints, hence the hexadecimal form.
        if (authority[0] == 0 && authority[1] == 0)
            result.AppendFormat(L"%lu", static_cast<unsigned long>(authority[2]) << 24 |
                                           static_cast<unsigned long>(authority[3]) << 16 |
                                           static_cast<unsigned long>(authority[4]) << 8 | authority[5]);
        else
            result.AppendFormat(L"0x%02x%02x%02x%02x%02x%02x", authority[0], authority[1], authority[2],
                                authority[3], authority[4], authority[5]);
        for (DWORD i = 0; i < subAuthorities; ++i)
            result.AppendFormat(L"-%lu", static_cast<unsigned long>(*GetSidSubAuthority(sid, i)));
        // This fits because of the size check above: the text takes at most 18 characters up to
        // the authority, 11 per sub-authority and the NUL, against the 56 and 24 demanded.
        wmemcpy(text, result.GetString(), result.GetLength() + 1);
        return true;
    });
}

CString CUserContext::GetOSProductName()
{
    return Guarded({L"CUserContext::GetOSProductName"}, CString(), [&] {
        OSVERSIONINFOEXW version{};
        // The size tells GetVersionExW that the extended record is passed; the shorter one lacks
        // wProductType, which OsProductName reads.
        version.dwOSVersionInfoSize = sizeof(version);
        if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)))
            return CString();
        return OsProductName(version).Trim();
    });
}

HANDLE CUserContext::OpenTokenOfProcess(LPCWSTR processName)
{
    return Guarded({L"CUserContext::OpenTokenOfProcess"}, HANDLE(nullptr), [&]() -> HANDLE {
        // The process handle is needed only until the token is open; the token is a handle of its
        // own, which goes to the caller.
        auto tokenOf = [&](LPCWSTR name) -> HANDLE {
            KernelHandle process(OpenProcessByName(name));
            HANDLE token = nullptr;
            return process && OpenProcessToken(process.Get(), kLaunchTokenAccess, &token) ? token : nullptr;
        };
        HANDLE token = tokenOf(processName);
        // When explorer.exe was the name asked for, a second search would only repeat the first.
        if (!token && CString(processName).CompareNoCase(kExplorer) != 0)
            token = tokenOf(kExplorer);
        return token;
    });
}

BOOL CUserContext::LaunchAsLoggedOnUser(LPCWSTR executablePath, LPCWSTR commandLine, LPCWSTR tokenProcessName,
                                        BYTE wait)
{
    return Guarded({L"CUserContext::LaunchAsLoggedOnUser"}, FALSE, [&]() -> BOOL {
        const CString line(commandLine);
        // The buffer's 260 characters include the NUL, so 259 characters pass and 260 are refused.
        if (line.GetLength() >= kCommandLineChars) {
            // Cut short it would start the program with another command than asked.
            CString entry;
            entry.Format(L"CUserContext::LaunchAsLoggedOnUser: command line of %d characters not started",
                         line.GetLength());
            AddLogEntry(entry);
            return FALSE;
        }
        KernelHandle token(OpenConsoleUserToken());
        if (!token)
            token.Reset(OpenTokenOfProcess(tokenProcessName));
        if (!token)
            return FALSE;
        InteractiveDesktop desktop;
        if (!desktop.Open())
            return FALSE;
        // While this object lives, CreateProcessAsUserW reaches the program file with the user's
        // rights. The desktop was opened before it, with the caller's rights. Being declared after
        // desktop, it is destroyed first, so the thread is itself again when the station and
        // desktop are closed.
        Impersonation asUser(token.Get());
        if (!asUser)
            return FALSE;

        // CreateProcessAsUserW may write into the command line it is given, so it gets a copy in a
        // local buffer.
        wchar_t buffer[kCommandLineChars] = {};
        wmemcpy(buffer, line.GetString(), line.GetLength() + 1);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // Without a desktop name the program would inherit the caller's window station and
        // desktop, and a service's are normally not visible to the user.
        startup.lpDesktop = const_cast<LPWSTR>(kInteractiveDesktop);
        PROCESS_INFORMATION started{};
        BOOL result = CreateProcessAsUserW(token.Get(), executablePath, buffer, nullptr, nullptr, FALSE,
                                           CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                                           &started);
        if (result) {
            KernelHandle process(started.hProcess), thread(started.hThread);
            // The outcome of the wait is not looked at: a program still running after 120000 ms
            // gives TRUE too. The impersonation lasts through the wait.
            if (wait)
                WaitForSingleObject(process.Get(), kLaunchWaitMs);
        }
        return result;
    });
}

void CUserContext::LaunchAndWait(LPCWSTR executablePath, DWORD milliseconds)
{
    Guarded({L"CUserContext::LaunchAndWait"}, [&] {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        // With no command line given, Windows passes the path itself as the command line.
        if (!CreateProcessW(executablePath, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &started)) {
            CString entry;
            entry.Format(L">>> Failed to Launch with Error ==> %d", static_cast<int>(GetLastError()));
            AddLogEntry(entry);
            return;
        }
        KernelHandle process(started.hProcess);
        KernelHandle(started.hThread).Close();
        // INFINITE waits without limit, and 0 returns as soon as the program is started.
        if (milliseconds != 0)
            WaitForSingleObject(process.Get(), milliseconds);
    });
}
