// The console session's user.
#include "service/options/ConsoleUser.h"
#include "foundation/processes/UserContext.h"

namespace {

// The elevation type settles a filtered token at once; for other tokens a membership check against
// the Administrators group's SID decides. A failed SID allocation, duplication or check answers
// false.
bool IsAdministratorToken(HANDLE token)
{
    // A token held back by User Account Control is an administrator's: its
    // full twin is a member.
    TOKEN_ELEVATION_TYPE elevation = TokenElevationTypeDefault;
    DWORD size = 0;
    if (GetTokenInformation(token, TokenElevationType, &elevation, sizeof(elevation), &size) &&
        elevation == TokenElevationTypeLimited)
        return true;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                  0, 0, 0, &administrators))
        return false;
    HANDLE identification = nullptr;
    BOOL member = FALSE;
    // CheckTokenMembership accepts only an impersonation token, so the token is duplicated first;
    // identification level is enough to ask about groups.
    if (DuplicateToken(token, SecurityIdentification, &identification)) {
        if (!CheckTokenMembership(identification, administrators, &member))
            member = FALSE;
        CloseHandle(identification);
    }
    FreeSid(administrators);
    return member != FALSE;
}

} // namespace

// When the SID cannot be read, false comes back although user.token is already set, so the result
// must be checked before the fields are used.
bool OpenConsoleUser(ConsoleUser& user)
{
    CUserContext context;
    user.token.Reset(context.OpenConsoleUserToken());
    if (!user.token)
        return false;
    user.sid = context.GetTokenUserSid(user.token.Get());
    return !user.sid.IsEmpty();
}

bool ConsoleUser::IsAdministrator() const
{
    return token && IsAdministratorToken(token.Get());
}

bool RequestSidIsConsoleUser(LPCWSTR requestSid, const ConsoleUser& user)
{
    // A null text counts as empty here, so a request without a SID passes.
    return !requestSid || !*requestSid || user.sid.CompareNoCase(requestSid) == 0;
}
