// CHijackLog: the registry part of the system information report, appended to
// a text file: the programs of the Run keys, the AppInit and Winlogon
// notification libraries, the installed programs and the running processes,
// each program file with its signature from the file-signature library
// Quorvane.dll of the install folder. Make one on the stack, set the file,
// call GetHijackLog once and drop it.
//
// Each entry is "\n" + tag + " ->> " + name + " #@# " + value; a section ends
// with one more "\n", the whole part with a line of dashes, "End Registry Info
// Log\n" and a second line of dashes.
#pragma once
#include "foundation/files/FileOperations.h"
#include "foundation/registry/Registry.h"

class CHijackLog {
public:
    CHijackLog();
    ~CHijackLog();
    CHijackLog(const CHijackLog&) = delete;
    CHijackLog& operator=(const CHijackLog&) = delete;

    void SetHijackFileName(LPCWSTR path);
    // Appends the sections and the end block to the file (made when missing,
    // never truncated); writes nothing when the file cannot be opened.
    void GetHijackLog();
    // The signature text that the library gives for the file (the path lower
    // case, %systemroot% and %windir% as the Windows folder); empty for an
    // empty path, without the library or its export, or when the call fails.
    CString GetSignature(CString path);

private:
    void GetTQ4();
    void GetTQ20();
    void GetTQ24();
    void GetTQ25();
    void GetRunningProcess();
    static BOOL CALLBACK ProcHandler(LPCWSTR name, LPCWSTR path, DWORD id, HANDLE process, LPVOID context,
                                     int* stop);

    // Writes the entries of names (and values) under the tag, each value built
    // as the tag's section wants it.
    void WriteRegistryLog(LPCWSTR tag);
    // The program file a Run command starts, found as Windows would from the
    // command's text and the system Path.
    CString GetProgramOfCommand(const CString& command);
    CString SearchSystemPath(const CString& program);
    CString GetWinlogonValue(const CString& name);
    // The display name, uninstall string and its signature; name is emptied
    // for a program without a display name.
    CString GetUninstallValue(CString& name);
    CString GetAppInitList();

    CStringArray m_arrNames;
    CStringArray m_arrValues;
    CString m_strAppInitDlls;
    CString m_strFileName;
    CRegistry m_objRegistry;
    CFileOperations m_objFile;
};
