// The calling thread acts as a token's user until the object goes (and as
// the process again after it). A token that cannot be impersonated leaves the
// thread as it was; the object then tests false.
#pragma once
#include "classlib/Types.h"

class Impersonation {
public:
    explicit Impersonation(HANDLE token) : m_active(token && ImpersonateLoggedOnUser(token) != FALSE) {}
    ~Impersonation()
    {
        if (m_active)
            RevertToSelf();
    }
    Impersonation(const Impersonation&) = delete;
    Impersonation& operator=(const Impersonation&) = delete;
    explicit operator bool() const { return m_active; }

private:
    bool m_active;
};
