#include "suite/foundation/GuardedOperation.h"

namespace suite {

namespace {

// A system thread-local slot: the crash filter reads it without allocating.
DWORD CurrentSlot()
{
    static const DWORD slot = TlsAlloc();
    return slot;
}

} // namespace

CGuardedOperation::CGuardedOperation(const wchar_t* context, bool dump)
    : m_context(context), m_dump(dump), m_outer(Current())
{
    TlsSetValue(CurrentSlot(), this);
}

CGuardedOperation::~CGuardedOperation() { TlsSetValue(CurrentSlot(), const_cast<CGuardedOperation*>(m_outer)); }

const CGuardedOperation* CGuardedOperation::Current()
{
    const DWORD slot = CurrentSlot();
    return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<const CGuardedOperation*>(TlsGetValue(slot));
}

} // namespace suite
