// CServiceLinkSecurity: the absolute descriptor with its three-entry DACL.
#include "foundation/servicelink/ServiceLinkSecurity.h"
#include "foundation/logs/Guard.h"
#include <aclapi.h>

namespace {

EXPLICIT_ACCESSW SetAccessFor(PSID sid, DWORD access, TRUSTEE_TYPE type)
{
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = access;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = type;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(sid);
    return entry;
}

} // namespace

CServiceLinkSecurity::CServiceLinkSecurity()
{
    Guarded({L"CServiceLinkSecurity::CServiceLinkSecurity"}, [&] {
        if (!Build())
            Free();
    });
}

CServiceLinkSecurity::~CServiceLinkSecurity()
{
    Guarded({L"CServiceLinkSecurity::~CServiceLinkSecurity"}, [&] { Free(); });
}

bool CServiceLinkSecurity::Build()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    if (!AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_INTERACTIVE_RID, 0, 0, 0, 0, 0, 0, 0, &m_pInteractiveSid) ||
        !AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &m_pLocalSystemSid) ||
        !AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &m_pAdministratorsSid))
        return false;

    EXPLICIT_ACCESSW entries[] = {
        SetAccessFor(m_pInteractiveSid, kInteractiveAccess, TRUSTEE_IS_WELL_KNOWN_GROUP),
        SetAccessFor(m_pLocalSystemSid, kLocalSystemAccess, TRUSTEE_IS_USER),
        SetAccessFor(m_pAdministratorsSid, kAdministratorsAccess, TRUSTEE_IS_GROUP),
    };
    if (SetEntriesInAclW(ARRAYSIZE(entries), entries, nullptr, &m_pAcl) != ERROR_SUCCESS) {
        m_pAcl = nullptr;
        return false;
    }

    m_pSecurityDescriptor = LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH);
    if (!m_pSecurityDescriptor || !InitializeSecurityDescriptor(m_pSecurityDescriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(m_pSecurityDescriptor, TRUE, m_pAcl, FALSE))
        return false;

    m_securityAttributes.nLength = sizeof(m_securityAttributes);
    m_securityAttributes.lpSecurityDescriptor = m_pSecurityDescriptor;
    m_securityAttributes.bInheritHandle = FALSE;
    return true;
}

void CServiceLinkSecurity::Free()
{
    for (PSID* sid : {&m_pInteractiveSid, &m_pLocalSystemSid, &m_pAdministratorsSid}) {
        if (*sid)
            FreeSid(*sid);
        *sid = nullptr;
    }
    if (m_pAcl)
        LocalFree(m_pAcl);
    m_pAcl = nullptr;
    if (m_pSecurityDescriptor)
        LocalFree(m_pSecurityDescriptor);
    m_pSecurityDescriptor = nullptr;
    m_securityAttributes = SECURITY_ATTRIBUTES{};
}
