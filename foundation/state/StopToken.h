// CStopToken: a stop asked of a run from another thread. The window's thread
// (Stop, a close during the run) requests it; the run's worker polls it
// between its steps and ends the step it is in; the next run clears it
// before it starts.
#pragma once
#include <atomic>

class CStopToken {
public:
    void Request() noexcept { m_requested.store(true); }
    void Clear() noexcept { m_requested.store(false); }
    bool IsRequested() const noexcept { return m_requested.load(); }

private:
    std::atomic<bool> m_requested{false};
};
