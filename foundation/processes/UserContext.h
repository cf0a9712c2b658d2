// CUserContext: who the person at the desk is, and starting programs as that
// person. The object has no data: make one on the stack or keep one as a
// member, and call its operations. A service runs with other rights than the
// user; it reaches the user's registry as HKEY_USERS\<SID> with the SID this
// class gives, and starts the user's programs through it.
#pragma once
#include "classlib/String.h"

class CUserContext {
public:
    CUserContext();
    ~CUserContext();

    // The text SID of the logged-on user: the user of the active console
    // session, or, when Windows will not give that session's token (the
    // caller is no service, or nobody is logged on at the console), the owner
    // of the first "explorer.exe" of the process list. Empty when neither is
    // found or readable.
    CString GetExplorerUserSid();

    // The first running process whose executable name equals the given one,
    // compared without regard to case; on Windows 2000 the last
    // "explorer.exe", whatever name is given. Opened only for querying, not
    // inheritable; null when none is found or it cannot be opened. The caller
    // closes the handle.
    HANDLE OpenProcessByName(LPCWSTR executableName);

    // The text SID of the user a process runs as; empty when its token cannot
    // be opened or read.
    CString GetProcessOwnerSid(HANDLE process);

    // The text SID of a token's user; empty when it cannot be read.
    CString GetTokenUserSid(HANDLE token);

    // The token of the user logged on at the active console session (for the
    // service), null when Windows does not give it. The caller closes it.
    HANDLE OpenConsoleUserToken();

    // The standard text form "S-1-<authority>-<sub>-<sub>...". The authority is
    // decimal when its two high bytes are 0, else "0x" and its six bytes in
    // hexadecimal. length is the buffer's size as 56 + 24 per sub-authority
    // counts it (the text itself never takes more than half of that many
    // characters); when it is smaller it is set to the size needed, the last
    // error becomes ERROR_INSUFFICIENT_BUFFER and the result is false. An
    // invalid SID gives false.
    bool SidToText(PSID sid, LPWSTR text, LPDWORD length);

    // "Windows XP Professional Edition", "Windows 2000", "Windows Vista" ...
    // (see OsProductName); empty when the version cannot be read.
    CString GetOSProductName();

    // Starts a program on the interactive desktop "winsta0\default" as the
    // logged-on user: the user of the active console session or, when that
    // token is not given, the owner of the process named tokenProcessName
    // ("explorer.exe" when that process is not found). commandLine is the
    // program's whole command line, at most 259 characters. With wait, returns
    // when the program has ended or after 120000 ms. TRUE when it was started.
    BOOL LaunchAsLoggedOnUser(LPCWSTR executablePath, LPCWSTR commandLine, LPCWSTR tokenProcessName, BYTE wait);

    // Starts a program as the caller, without a command line, and waits for it
    // up to the given time when that is not 0. A failure is logged.
    void LaunchAndWait(LPCWSTR executablePath, DWORD milliseconds);

private:
    // The token of the named process, the token of "explorer.exe" when there
    // is none, opened for starting a program with it; null when neither opens.
    HANDLE OpenTokenOfProcess(LPCWSTR processName);
};

// GetOSProductName's text for a version record: the Windows version tag
// (OsVersionTag), except that workstations 6.1 to 6.9 have no product name.
CString OsProductName(const OSVERSIONINFOEXW& version);
