// Synchronisation objects of the class library: thin wrappers over the Win32
// critical section, event, mutex and semaphore, and CSingleLock, which holds
// one of them for a scope.
#pragma once
#include "classlib/Types.h"

// A waitable object; the handle is closed with the object. Creation failures
// leave m_hObject null (GetLastError tells why); opening an existing named
// object leaves GetLastError() == ERROR_ALREADY_EXISTS after the constructor.
class CSyncObject {
public:
    CSyncObject() = default;
    virtual ~CSyncObject();
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    operator HANDLE() const { return m_hObject; }
    // TRUE when the object was acquired (an abandoned mutex counts), FALSE
    // on a timeout or an error.
    virtual BOOL Lock(DWORD timeout = INFINITE);
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG count, LPLONG previousCount = nullptr) { return TRUE; }

    HANDLE m_hObject = nullptr;
};

// Has no handle; Lock waits without a timeout whatever it is given.
class CCriticalSection : public CSyncObject {
public:
    CCriticalSection() { InitializeCriticalSection(&m_sect); }
    ~CCriticalSection() override { DeleteCriticalSection(&m_sect); }

    operator CRITICAL_SECTION*() { return &m_sect; }
    BOOL Lock() { EnterCriticalSection(&m_sect); return TRUE; }
    BOOL Lock(DWORD timeout) override { return Lock(); }
    using CSyncObject::Unlock;
    BOOL Unlock() override { LeaveCriticalSection(&m_sect); return TRUE; }

    CRITICAL_SECTION m_sect;
};

class CEvent : public CSyncObject {
public:
    CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCWSTR name = nullptr,
           LPSECURITY_ATTRIBUTES security = nullptr)
    {
        m_hObject = CreateEventW(security, manualReset, initiallyOwn, name);
    }

    BOOL SetEvent() { return ::SetEvent(m_hObject); }
    BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
    BOOL PulseEvent() { return ::PulseEvent(m_hObject); }
    using CSyncObject::Unlock;
    BOOL Unlock() override { return TRUE; }
};

// Owned by one thread at a time, recursively; Unlock releases one hold.
class CMutex : public CSyncObject {
public:
    CMutex(BOOL initiallyOwn = FALSE, LPCWSTR name = nullptr, LPSECURITY_ATTRIBUTES security = nullptr)
    {
        m_hObject = CreateMutexW(security, initiallyOwn, name);
    }

    using CSyncObject::Unlock;
    BOOL Unlock() override { return ReleaseMutex(m_hObject); }
};

class CSemaphore : public CSyncObject {
public:
    CSemaphore(LONG initialCount = 1, LONG maxCount = 1, LPCWSTR name = nullptr,
               LPSECURITY_ATTRIBUTES security = nullptr)
    {
        m_hObject = CreateSemaphoreW(security, initialCount, maxCount, name);
    }

    BOOL Unlock() override { return Unlock(1); }
    BOOL Unlock(LONG count, LPLONG previousCount = nullptr) override
    {
        return ReleaseSemaphore(m_hObject, count, previousCount);
    }
};

// Holds one object for a scope: Lock acquires it, Unlock and the destructor
// release it if this lock acquired it.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeout = INFINITE);
    // TRUE when the object is no longer held by this lock.
    BOOL Unlock();
    BOOL Unlock(LONG count, LPLONG previousCount = nullptr);
    BOOL IsLocked() const { return m_bAcquired; }

protected:
    CSyncObject* m_pObject;
    HANDLE m_hObject;
    BOOL m_bAcquired = FALSE;
};
