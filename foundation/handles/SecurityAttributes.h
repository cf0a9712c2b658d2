// CSecurityAttributes: the one way this system builds the security of the
// kernel objects and pipes it makes: a descriptor from its SDDL text, held in
// not inheritable SECURITY_ATTRIBUTES and freed with the object.
#pragma once
#include <windows.h>

class CSecurityAttributes {
public:
    explicit CSecurityAttributes(const wchar_t* sddl);
    ~CSecurityAttributes();
    CSecurityAttributes(const CSecurityAttributes&) = delete;
    CSecurityAttributes& operator=(const CSecurityAttributes&) = delete;

    // Null when the descriptor could not be built.
    SECURITY_ATTRIBUTES* Attributes() { return m_attributes.lpSecurityDescriptor ? &m_attributes : nullptr; }

private:
    SECURITY_ATTRIBUTES m_attributes{};
};
