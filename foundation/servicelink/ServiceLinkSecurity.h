// The security of the service link's kernel objects, the same for both object
// sets: a DACL that lets the logged-on user's programs (INTERACTIVE) and the
// service (LocalSystem) create or open every object with full access, and the
// Administrators with all but the right to synchronize; Everyone has no entry.
// Built once with the manager and freed with it; when it cannot be built the
// objects are created with the caller's default security.
#pragma once
#include "classlib/Types.h"
#include "foundation/handles/SecurityAttributes.h"

class CServiceLinkSecurity {
public:
    static const DWORD kInteractiveAccess = 0x1F003F;
    static const DWORD kLocalSystemAccess = 0x1F003F;
    static const DWORD kAdministratorsAccess = 0xF003F;

    CServiceLinkSecurity();
    CServiceLinkSecurity(const CServiceLinkSecurity&) = delete;
    CServiceLinkSecurity& operator=(const CServiceLinkSecurity&) = delete;

    // The attributes to create the objects with (not inheritable); null when
    // the descriptor could not be built.
    LPSECURITY_ATTRIBUTES Attributes() { return m_security.Attributes(); }

private:
    CSecurityAttributes m_security;
};
