// The guard of one pipe operation. While it lives, a structured exception that
// no handler on this thread takes is logged by the crash filter with the
// operation's context text, and dumped when the operation asks for a dump.
// Guards nest: the innermost one names the operation. GCC has no __try, so
// the fault still ends the process, after its line and its dump are written.
#pragma once
#include <windows.h>

namespace suite {

class CGuardedOperation {
public:
    CGuardedOperation(const wchar_t* context, bool dump);
    ~CGuardedOperation();
    CGuardedOperation(const CGuardedOperation&) = delete;
    CGuardedOperation& operator=(const CGuardedOperation&) = delete;

    const wchar_t* Context() const { return m_context; }
    bool Dump() const { return m_dump; }
    // This thread's innermost guarded operation, or null.
    static const CGuardedOperation* Current();

private:
    const wchar_t* m_context;
    bool m_dump;
    const CGuardedOperation* m_outer;
};

} // namespace suite
