// IDefragSystemSteps: the steps of a registry compaction that reach beyond
// the program: ending the Windows shell while the hives are rewritten,
// starting it again when no restart follows, and restarting Windows. Both
// product lines' defragmenter pages call them through this interface; the
// programs' steps are the system's own (CExplorerSystemSteps and what a line
// builds over it), a test's are a record.
#pragma once

class IDefragSystemSteps {
public:
    virtual ~IDefragSystemSteps() = default;
    virtual void EndShell() = 0;
    virtual void StartShell() = 0;
    // Restarts Windows; false when Windows refused.
    virtual bool RestartWindows() = 0;
};

// Explorer ended and started again through CEnumProcess; Windows restarted,
// forced (CEnumProcess::RebootSystem, which logs a refusal).
class CExplorerSystemSteps : public IDefragSystemSteps {
public:
    void EndShell() override;
    void StartShell() override;
    bool RestartWindows() override;
};
