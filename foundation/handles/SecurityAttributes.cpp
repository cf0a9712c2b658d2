/*
 * Builds security attributes from SDDL text; a null or invalid text leaves the descriptor null,
 * which Attributes() reports as null.
 */
#include "foundation/handles/SecurityAttributes.h"
#include <sddl.h>

CSecurityAttributes::CSecurityAttributes(const wchar_t* sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (sddl && ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
        m_attributes.nLength = sizeof(m_attributes);
        m_attributes.lpSecurityDescriptor = descriptor;
        m_attributes.bInheritHandle = FALSE;
    }
}

CSecurityAttributes::~CSecurityAttributes()
{
    // The conversion allocates the descriptor with LocalAlloc, so LocalFree must release it.
    if (m_attributes.lpSecurityDescriptor)
        LocalFree(m_attributes.lpSecurityDescriptor);
}
