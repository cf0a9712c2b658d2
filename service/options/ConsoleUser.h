// The user a request acts for: always the user of the active console
// session, whose SID and token the service asks Windows for itself. The SID a
// request carries is only compared with it.
#pragma once
#include "classlib/String.h"
#include "foundation/handles/KernelHandle.h"

struct ConsoleUser {
    CString sid;
    KernelHandle token;
    // A member of the Administrators group, with its rights in force or
    // held back by User Account Control (a filtered token linked to a full
    // one); asked of the token each time, as only some requests need it.
    bool IsAdministrator() const;
};

// The console session's user; false when nobody is logged on there or the
// token cannot be read.
bool OpenConsoleUser(ConsoleUser& user);

// Whether a request's SID text leaves the console user in charge: empty, or
// that user's SID (compared without regard to case).
bool RequestSidIsConsoleUser(LPCWSTR requestSid, const ConsoleUser& user);
