// The steps of a compaction that reach beyond the page: ending the Windows
// shell while the scanner rewrites the hives, starting it again when no
// restart follows, and restarting Windows. The page calls them through this
// interface; the program's steps are the system's own, a test's record.
#pragma once
#include <memory>

namespace suite {

class IDefragSystemSteps {
public:
    virtual ~IDefragSystemSteps() = default;
    virtual void EndShell() = 0;
    virtual void StartShell() = 0;
    // Asks Windows to restart, letting the programs save their work (never
    // forced); false when Windows refused.
    virtual bool RestartWindows() = 0;
};

// Explorer ended and started again, Windows restarted.
std::unique_ptr<IDefragSystemSteps> MakeWindowsSystemSteps();

} // namespace suite
