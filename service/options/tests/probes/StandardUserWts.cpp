// wtsapi32.dll whose console user is a standard user: the token it hands out
// is the calling process's own with the Administrators group for denying
// only, as Windows gives a user who is no administrator. Laid beside a test
// program and picked with a native override of wtsapi32 for it.
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI WTSQueryUserToken(ULONG, PHANDLE token)
{
    if (!token)
        return FALSE;
    *token = nullptr;
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own))
        return FALSE;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    BOOL made = AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0,
                                         0, 0, 0, 0, 0, &administrators);
    if (made) {
        SID_AND_ATTRIBUTES denyOnly = {administrators, 0};
        made = CreateRestrictedToken(own, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, token);
        FreeSid(administrators);
    }
    CloseHandle(own);
    return made;
}
