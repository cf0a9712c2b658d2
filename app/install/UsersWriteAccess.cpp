// UsersWriteAccess.exe: gives the built-in Users group write access to
// registry keys and folders, passed on to what is made inside them, as the
// suite's installer does for the places the main program writes as the user.
//   UsersWriteAccess grant (key <MACHINE\...> | folder <C:\...>)...
//   UsersWriteAccess show (key <MACHINE\...> | folder <C:\...>)
// grant changes each in turn (exit 1 at the first that fails, named on
// stderr); show prints the DACL in SDDL.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <cstdio>
#include <cwchar>

namespace {

bool ObjectType(const wchar_t* kind, SE_OBJECT_TYPE& type)
{
    if (wcscmp(kind, L"key") == 0)
        type = SE_REGISTRY_KEY;
    else if (wcscmp(kind, L"folder") == 0)
        type = SE_FILE_OBJECT;
    else
        return false;
    return true;
}

DWORD GrantUsersWrite(SE_OBJECT_TYPE type, wchar_t* path)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = GetNamedSecurityInfoW(path, type, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                                        &descriptor);
    if (error != ERROR_SUCCESS)
        return error;
    BYTE usersSid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof(usersSid);
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, usersSid, &sidSize)) {
        LocalFree(descriptor);
        return GetLastError();
    }
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = type == SE_REGISTRY_KEY
                                      ? (DWORD)(KEY_READ | KEY_WRITE)
                                      : (DWORD)(FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE);
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    BuildTrusteeWithSidW(&access.Trustee, usersSid);
    PACL granted = nullptr;
    error = SetEntriesInAclW(1, &access, dacl, &granted);
    if (error == ERROR_SUCCESS)
        error = SetNamedSecurityInfoW(path, type, DACL_SECURITY_INFORMATION, nullptr, nullptr, granted, nullptr);
    LocalFree(granted);
    LocalFree(descriptor);
    return error;
}

int Show(SE_OBJECT_TYPE type, wchar_t* path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path, type, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                              &descriptor) != ERROR_SUCCESS)
        return 1;
    LPWSTR sddl = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                              &sddl, nullptr)) {
        LocalFree(descriptor);
        return 1;
    }
    wprintf(L"%ls\n", sddl);
    LocalFree(sddl);
    LocalFree(descriptor);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SE_OBJECT_TYPE type;
    if (argc == 4 && wcscmp(argv[1], L"show") == 0 && ObjectType(argv[2], type))
        return Show(type, argv[3]);
    if (argc < 4 || argc % 2 != 0 || wcscmp(argv[1], L"grant") != 0)
        return 2;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!ObjectType(argv[i], type))
            return 2;
        if (DWORD error = GrantUsersWrite(type, argv[i + 1])) {
            fwprintf(stderr, L"%ls %ls: error %lu\n", argv[i], argv[i + 1], error);
            return 1;
        }
    }
    return 0;
}
