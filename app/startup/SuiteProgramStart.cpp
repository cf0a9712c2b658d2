/*
 * Finds a program in the install folder by its file name and starts it from there.
 */
#include "app/startup/SuiteProgramStart.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <shellapi.h>

CString SuiteProgramPath(LPCWSTR fileName)
{
    // Joined without a separator, so the install path must end in a backslash.
    CString path = CProductInfo::GetInstallPath() + fileName;
    DWORD attributes = GetFileAttributesW(path);
    bool isFile = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return isFile ? path : CString();
}

bool StartSuiteProgram(LPCWSTR fileName)
{
    CString path = SuiteProgramPath(fileName);
    if (path.IsEmpty())
        return false;
    // ShellExecuteW reports success with a value above 32 and an error with a lower one.
    return (INT_PTR)ShellExecuteW(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL) > 32;
}
