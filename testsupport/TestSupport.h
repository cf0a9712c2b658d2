// Fixtures shared by the test programs of every subsystem: scratch registry
// keys and folders that vanish with the test, file bytes, and child programs.
#pragma once
#include "classlib/Afx.h"
#include "foundation/xp/LaterFunction.h"
#include <sddl.h>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The folder of the running test program, with its trailing backslash.
CString ProgramFolder();

// The running program's own key below HKCU and HKLM,
// "Software\VeltrixTests\<program name>": test programs run side by side in
// one prefix, and a walk of a key that another program changes meanwhile can
// pass over a subkey or see one twice. scripts/test.sh makes these keys before
// the programs start. Inline, so that probe programs use it too.
inline CString OwnKeyPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString name(path);
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    const int dot = name.ReverseFind(L'.');
    return L"Software\\VeltrixTests\\" + (dot < 0 ? name : name.Left(dot));
}

// A key of its own under root (default: below the program's own key), created
// in the 64-bit view and deleted with its tree on destruction.
class ScratchRegKey {
public:
    explicit ScratchRegKey(HKEY root = HKEY_CURRENT_USER, const CString& parent = OwnKeyPath());
    ~ScratchRegKey();
    ScratchRegKey(const ScratchRegKey&) = delete;
    ScratchRegKey& operator=(const ScratchRegKey&) = delete;

    HKEY Root() const { return m_root; }
    const CString& Path() const { return m_path; }          // relative to Root()
    CString Sub(LPCWSTR relative) const { return m_path + L"\\" + relative; }

    // Plain Win32 writes and reads, so tests check the product against the registry itself.
    void SetString(LPCWSTR subKey, LPCWSTR name, LPCWSTR data, DWORD type = REG_SZ) const;
    void SetDword(LPCWSTR subKey, LPCWSTR name, DWORD data) const;
    void SetRaw(LPCWSTR subKey, LPCWSTR name, DWORD type, const void* data, DWORD size) const;
    bool Exists(LPCWSTR subKey) const;
    bool ValueExists(LPCWSTR subKey, LPCWSTR name) const;
    // Type and bytes of a value; false when it is missing.
    bool Read(LPCWSTR subKey, LPCWSTR name, DWORD& type, std::vector<BYTE>& data) const;

private:
    CString Full(LPCWSTR subKey) const;
    HKEY m_root;
    CString m_path;
};

// A folder of its own inside the test program's folder, removed with its
// contents on destruction. Path() ends with a backslash.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const CString& Path() const { return m_path; }
    CString operator/(LPCWSTR name) const { return m_path + name; }

private:
    CString m_path;
};

std::vector<BYTE> ReadFileBytes(LPCWSTR path);
void WriteFileBytes(LPCWSTR path, const std::vector<BYTE>& bytes);
std::string ReadFileText(LPCWSTR path);
void RemoveTree(LPCWSTR folder);
// The names of the files (not the subfolders) in a folder, in the order found.
std::vector<CString> FileNames(LPCWSTR folder);

// A file made unusable while the object lives, in one of the ways a user's
// machine does it: a folder made in its place (the path must be free), the
// read-only attribute set on it, or the file held open by the test without
// sharing. Its bytes stay as they are; the object undoes what it did.
class BlockedFile {
public:
    enum Kind { FolderInPlace, ReadOnly, HeldOpen };
    static constexpr Kind kKinds[] = {FolderInPlace, ReadOnly, HeldOpen};
    static const char* Describe(Kind kind);

    BlockedFile(LPCWSTR path, Kind kind);
    ~BlockedFile();
    BlockedFile(const BlockedFile&) = delete;
    BlockedFile& operator=(const BlockedFile&) = delete;
    // Whether the fault is in place.
    bool Blocked() const { return m_blocked; }

private:
    CString m_path;
    Kind m_kind;
    HANDLE m_held = INVALID_HANDLE_VALUE;
    bool m_blocked = false;
};

// Runs a command line, waits at most timeoutMs, and gives its exit code
// (-1 when it could not start or did not end); standard output is collected.
int RunProgram(LPCWSTR commandLine, std::string* output = nullptr, DWORD timeoutMs = 60000);

// Wine's per-program Windows version (winxp64, vista, win7, win8; empty:
// the prefix's own), read at the program's next start.
void SetProgramWindowsVersion(LPCWSTR exeName, LPCWSTR version);

// Wine's Windows version for one program name, back to the prefix's own when
// the object goes.
class ProgramWindowsVersion {
public:
    ProgramWindowsVersion(LPCWSTR exeName, LPCWSTR version) : m_exeName(exeName)
    {
        SetProgramWindowsVersion(exeName, version);
    }
    ~ProgramWindowsVersion() { SetProgramWindowsVersion(m_exeName, L""); }
    ProgramWindowsVersion(const ProgramWindowsVersion&) = delete;
    ProgramWindowsVersion& operator=(const ProgramWindowsVersion&) = delete;

private:
    CString m_exeName;
};

// A value set (or removed) under a key, in the 64-bit view, for one test; what
// it replaced (or its absence) comes back when the object goes.
class TemporaryValue {
public:
    TemporaryValue(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR text);
    TemporaryValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD number);
    // The number as a DWORD value; without one the value is removed.
    TemporaryValue(HKEY root, LPCWSTR subKey, LPCWSTR name, std::optional<DWORD> number);
    ~TemporaryValue();
    TemporaryValue(const TemporaryValue&) = delete;
    TemporaryValue& operator=(const TemporaryValue&) = delete;

private:
    void Set(DWORD type, const void* data, DWORD size);
    void Remove();
    // Keeps the value that the key holds now, to put back.
    void KeepOld(HKEY key);
    HKEY m_root;
    CString m_subKey, m_name;
    bool m_hadValue = false;
    DWORD m_oldType = REG_NONE;
    std::vector<BYTE> m_oldData;
};

// The text SID of the calling process's user, as Windows writes it; empty
// when it cannot be read. Inline, so that probe programs use it too.
inline CString ProcessUserSid()
{
    HANDLE token = nullptr;
    CString text;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return text;
    BYTE buffer[512];
    DWORD size = 0;
    LPWSTR sid = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return text;
}

// The XP ways of foundation/xp (the functions of later Windows taken as
// missing) for the whole process when VTR_XP_PATHS is "1" in its environment:
// the test entries "<program>_xp_paths" run a program's tests so. Inline, so
// that probe programs take them too.
inline void TakeXpPathsWhenAsked()
{
    wchar_t value[4] = {};
    if (GetEnvironmentVariableW(L"VTR_XP_PATHS", value, 4) == 1 && value[0] == L'1')
        xp::ForceXpPaths(true);
}

// The XP ways forced (or not) for one test; what was set comes back after it.
class ForcedXpPaths {
public:
    explicit ForcedXpPaths(bool forced = true) : m_before(xp::XpPathsForced()) { xp::ForceXpPaths(forced); }
    ~ForcedXpPaths() { xp::ForceXpPaths(m_before); }
    ForcedXpPaths(const ForcedXpPaths&) = delete;
    ForcedXpPaths& operator=(const ForcedXpPaths&) = delete;

private:
    bool m_before;
};

// Unique text for names of scratch things.
CString UniqueName(LPCWSTR prefix);

// The m_cause of the class-library exception E* that fn throws (deleting
// it), or -1 when fn throws none.
template <class E, class F>
int CauseOf(F fn)
{
    try {
        fn();
    } catch (E* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// A program started for the test and left running; ended (exit code 1) with
// the object when it still runs.
class RunningProgram {
public:
    explicit RunningProgram(LPCWSTR commandLine);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return m_process.hProcess != nullptr; }
    bool IsRunning() const;
    DWORD Id() const { return m_process.dwProcessId; }
    HANDLE Handle() const { return m_process.hProcess; }
    // Its exit code once it has ended, waiting at most timeoutMs; STILL_ACTIVE
    // while it runs.
    DWORD WaitForExit(DWORD timeoutMs) const;

private:
    PROCESS_INFORMATION m_process{};
};

// What the test adds to the program log (Log\VeltrixLog.Log in the install
// folder the installer stand-in wrote as AppFolder).
class ProgramLogWatch {
public:
    ProgramLogWatch();
    std::string Added() const;
    const CString& Path() const { return m_path; }

private:
    CString m_path;
    size_t m_before;
};

} // namespace testsupport
