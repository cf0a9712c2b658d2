// The suite's names for the one lock of both product lines: CKelCriticalSection
// is a std::mutex, CAutoCriticalSection a std::lock_guard that holds it for a
// scope. The lock is not recursive: a holder never takes it again.
#pragma once
#include <mutex>

namespace suite {

class CKelCriticalSection : public std::mutex {
public:
    CKelCriticalSection() = default;
    virtual ~CKelCriticalSection() = default;
};

class CAutoCriticalSection : public std::lock_guard<std::mutex> {
public:
    explicit CAutoCriticalSection(CKelCriticalSection* section) : std::lock_guard<std::mutex>(*section) {}
    virtual ~CAutoCriticalSection() = default;
};

} // namespace suite
