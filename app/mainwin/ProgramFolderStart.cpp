/*
 * Builds a path inside the install folder read from the registry and starts a program by such a
 * path; an empty path from the first step makes the second return false.
 */
#include "app/mainwin/ProgramFolderStart.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include <shellapi.h>

CString InstallFolderFile(LPCWSTR fileName)
{
    // In a 32-bit process on 64-bit Windows the default view would redirect the lookup to another
    // branch.
    CRegistry registry;
    registry.Set64BitView(TRUE);
    CString folder;
    if (!registry.Get(CSTR_PRODUCT_KEY, CSTR_VALUE_APP_FOLDER, folder) || folder.IsEmpty())
        return CString();
    if (folder.Right(1) != L"\\")
        folder += L"\\";
    return folder + fileName;
}

bool OpenInstalledProgram(const CString& path, LPCWSTR parameters)
{
    if (path.IsEmpty() || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    // ShellExecuteW reports success with a value above 32.
    return INT_PTR(ShellExecuteW(nullptr, L"open", path, parameters, nullptr, SW_SHOWNORMAL)) > 32;
}
