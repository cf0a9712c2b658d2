// A critical section owned by an object, and the scoped lock over it.
#pragma once
#include <windows.h>

namespace suite {

class CKelCriticalSection {
public:
    CKelCriticalSection() { InitializeCriticalSection(&m_section); }
    virtual ~CKelCriticalSection() { DeleteCriticalSection(&m_section); }
    CKelCriticalSection(const CKelCriticalSection&) = delete;
    CKelCriticalSection& operator=(const CKelCriticalSection&) = delete;
    void Enter() { EnterCriticalSection(&m_section); }
    void Leave() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

class CAutoCriticalSection {
public:
    explicit CAutoCriticalSection(CKelCriticalSection* section) : m_section(section) { m_section->Enter(); }
    virtual ~CAutoCriticalSection() { m_section->Leave(); }
    CAutoCriticalSection(const CAutoCriticalSection&) = delete;
    CAutoCriticalSection& operator=(const CAutoCriticalSection&) = delete;

private:
    CKelCriticalSection* m_section;
};

} // namespace suite
