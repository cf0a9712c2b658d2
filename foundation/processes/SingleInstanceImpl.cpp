#include "foundation/processes/SingleInstanceImpl.h"
#include "foundation/logs/Guard.h"

CSingleInstanceImpl::CSingleInstanceImpl(CSingleInstance* owner) : m_pOwner(owner) {}

CSingleInstanceImpl::~CSingleInstanceImpl()
{
    Guarded({L"CSingleInstanceImpl::~CSingleInstanceImpl"}, [] {});
}

BOOL CSingleInstanceImpl::Create(LPCWSTR name)
{
    return Guarded({L"CSingleInstanceImpl::Create"}, FALSE, [&]() -> BOOL {
        // Left open on purpose: it holds the name until the process ends.
        HANDLE guard = CreateMutexW(nullptr, FALSE, name);
        if (guard && GetLastError() == ERROR_ALREADY_EXISTS) {
            // A later instance lets go of the name at once, so that it is free
            // as soon as the first one ends, whatever this one does meanwhile.
            CloseHandle(guard);
            return FALSE;
        }
        return TRUE;
    });
}
