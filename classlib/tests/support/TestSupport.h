// Fixtures shared by the test programs of every subsystem: scratch registry
// keys and folders that vanish with the test, file bytes, and child programs.
#pragma once
#include "classlib/Afx.h"
#include <string>
#include <vector>

namespace testsupport {

// The folder of the running test program, with its trailing backslash.
CString ProgramFolder();

// A key of its own under root (default HKCU\Software\VeltrixTests\<unique>),
// created in the 64-bit view and deleted with its tree on destruction.
class ScratchRegKey {
public:
    explicit ScratchRegKey(HKEY root = HKEY_CURRENT_USER, LPCWSTR parent = L"Software\\VeltrixTests");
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

// Runs a command line, waits at most timeoutMs, and gives its exit code
// (-1 when it could not start or did not end); standard output is collected.
int RunProgram(LPCWSTR commandLine, std::string* output = nullptr, DWORD timeoutMs = 60000);

// Wine's per-program Windows version (winxp64, vista, win7, win8; empty:
// the prefix's own), read at the program's next start.
void SetProgramWindowsVersion(LPCWSTR exeName, LPCWSTR version);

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

private:
    CString m_path;
    size_t m_before;
};

} // namespace testsupport
