// The console session's user.
#include "service/options/ConsoleUser.h"
#include "foundation/UserContext.h"

bool OpenConsoleUser(ConsoleUser& user)
{
    CUserContext context;
    user.token.Reset(context.OpenConsoleUserToken());
    if (!user.token)
        return false;
    user.sid = context.GetTokenUserSid(user.token.Get());
    return !user.sid.IsEmpty();
}

bool RequestSidIsConsoleUser(LPCWSTR requestSid, const ConsoleUser& user)
{
    return !requestSid || !*requestSid || user.sid.CompareNoCase(requestSid) == 0;
}
