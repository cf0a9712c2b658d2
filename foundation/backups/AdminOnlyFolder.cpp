/*
 * Creates a folder with a DACL built from SDDL text, or puts that DACL on the folder already
 * there.
 */
#include "foundation/backups/AdminOnlyFolder.h"
#include <sddl.h>

const wchar_t kAdminOnlyFolderSddl[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

BOOL MakeAdminOnlyFolder(LPCWSTR path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnlyFolderSddl, SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return FALSE;
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    BOOL made = CreateDirectoryW(path, &attributes);
    if (!made && GetLastError() == ERROR_ALREADY_EXISTS) {
        // The name may belong to a file, which must not get the folder's DACL; that case fails
        // with ERROR_DIRECTORY.
        DWORD found = GetFileAttributesW(path);
        if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY))
            made = SetFileSecurityW(path, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, descriptor);
        else
            SetLastError(ERROR_DIRECTORY);
    }
    // Saved across LocalFree, which may change the last error the caller is to read.
    DWORD error = GetLastError();
    LocalFree(descriptor);
    SetLastError(error);
    return made;
}
