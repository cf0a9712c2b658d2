/*
 * Waits on, releases and closes Win32 objects, with CSingleLock recording in m_bAcquired whether
 * it holds one, so that it releases only what it acquired.
 */
#include "classlib/Sync.h"

CSyncObject::~CSyncObject()
{
    if (m_hObject)
        CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout)
{
    DWORD result = WaitForSingleObject(m_hObject, timeout);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_pObject(object), m_hObject(object->m_hObject)
{
    if (initialLock)
        Lock();
}

BOOL CSingleLock::Lock(DWORD timeout)
{
    m_bAcquired = m_pObject->Lock(timeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // A failed release leaves m_bAcquired set, so the destructor tries again.
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG count, LPLONG previousCount)
{
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(count, previousCount);
    return !m_bAcquired;
}
