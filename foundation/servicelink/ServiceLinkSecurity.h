// The security of the service link's kernel objects, the same for both object
// sets: a DACL that lets the logged-on user's programs (INTERACTIVE) and the
// service (LocalSystem) create or open every object with full access, and the
// Administrators with all but the right to synchronize; Everyone has no entry.
// Built once with the manager and freed with it; when any step fails the
// objects are created with the caller's default security.
#pragma once
#include "classlib/Types.h"

class CServiceLinkSecurity {
public:
    static const DWORD kInteractiveAccess = 0x1F003F;
    static const DWORD kLocalSystemAccess = 0x1F003F;
    static const DWORD kAdministratorsAccess = 0xF003F;

    CServiceLinkSecurity();
    ~CServiceLinkSecurity();
    CServiceLinkSecurity(const CServiceLinkSecurity&) = delete;
    CServiceLinkSecurity& operator=(const CServiceLinkSecurity&) = delete;

    // The attributes to create the objects with (not inheritable); null when
    // the descriptor could not be built.
    LPSECURITY_ATTRIBUTES Attributes() { return m_pSecurityDescriptor ? &m_securityAttributes : nullptr; }

private:
    bool Build();
    void Free();

    PSID m_pInteractiveSid = nullptr;
    PSID m_pLocalSystemSid = nullptr;
    PSID m_pAdministratorsSid = nullptr;
    PACL m_pAcl = nullptr;
    PSECURITY_DESCRIPTOR m_pSecurityDescriptor = nullptr;
    SECURITY_ATTRIBUTES m_securityAttributes{};
};
