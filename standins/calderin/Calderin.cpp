// The administrator-rights library: ISAdminRights answers whether the calling
// process runs with the rights of the Administrators group. The check is the
// token's effective membership, so a filtered (not elevated) token of an
// administrator answers 0 as a standard user's does.
#include <windows.h>

extern "C" int ISAdminRights()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS,
                                  0, 0, 0, 0, 0, 0, &administrators))
        return 0;
    BOOL member = FALSE;
    if (!CheckTokenMembership(nullptr, administrators, &member))
        member = FALSE;
    FreeSid(administrators);
    return member ? 1 : 0;
}
