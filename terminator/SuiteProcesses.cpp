/*
 * Ends programs in two passes: the enumeration callback gathers the matching process ids in a
 * Walk, and they are ended after the enumeration has returned. Paths are compared as text, so the
 * folder is first brought to long form; a short form such as "PROGRA~1" would match nothing.
 */
#include "terminator/SuiteProcesses.h"
#include "foundation/processes/EnumProcess.h"
#include "foundation/processes/ProcessAccess.h"
#include <vector>

const LPCWSTR kSuiteProgramNames[3] = {L"Veltrix.exe", L"VTRSysTray.exe", L"VTRUpdate.exe"};

bool IsSuiteProgramPath(const CString& installFolder, const CString& processPath)
{
    if (installFolder.IsEmpty() || processPath.IsEmpty())
        return false;
    // The name is appended without a separator, so installFolder must end in a backslash: "C:\Kel"
    // would give "C:\KelVeltrix.exe".
    for (LPCWSTR name : kSuiteProgramNames)
        if (processPath.CompareNoCase(installFolder + name) == 0)
            return true;
    return false;
}

CString LongFormFolder(const CString& folder)
{
    wchar_t longForm[MAX_PATH * 2] = {};
    const DWORD length = GetLongPathNameW(folder, longForm, MAX_PATH * 2);
    // GetLongPathNameW gives 0 on failure and the needed size when the buffer is too small; both
    // return the folder unchanged.
    return length && length < MAX_PATH * 2 ? CString(longForm) : folder;
}

namespace {

struct Walk {
    CString installFolder;
    std::vector<DWORD> matches;
};

BOOL CALLBACK CollectSuiteProgram(LPCWSTR, LPCWSTR longPath, DWORD processId, HANDLE, LPVOID context, int*)
{
    Walk& walk = *static_cast<Walk*>(context);
    if (longPath && IsSuiteProgramPath(walk.installFolder, longPath))
        walk.matches.push_back(processId);
    return TRUE;
}

} // namespace

int EndSuitePrograms(const CString& installFolder)
{
    Walk walk{LongFormFolder(installFolder), {}};
    if (walk.installFolder.IsEmpty())
        return 0;
    CEnumProcess().EnumRunningProcesses(&CollectSuiteProgram, &walk);
    int ended = 0;
    for (DWORD processId : walk.matches)
        ended += EndProcessById(processId, 0) ? 1 : 0;
    return ended;
}
