// The mutex behind CSingleInstance.
#pragma once
#include "classlib/Types.h"

// Decides by a named mutex whether the process is the first under a name; the result comes from
// Create alone, not from state.
class CSingleInstance;

class CSingleInstanceImpl {
public:
    explicit CSingleInstanceImpl(CSingleInstance* owner);
    virtual ~CSingleInstanceImpl();
    CSingleInstanceImpl(const CSingleInstanceImpl&) = delete;
    CSingleInstanceImpl& operator=(const CSingleInstanceImpl&) = delete;

    // See CSingleInstance::Create.
    BOOL Create(LPCWSTR name);

private:
    CSingleInstance* m_pOwner;
};
