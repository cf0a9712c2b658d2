/*
 * Makes one blocking call to the memory library and reports the free memory after it. Run asks
 * Export for the function, calls it, reads the figures, waits in Settle and then writes the status
 * line. The loaded module is kept in m_module between runs, while the stop token and the sink are
 * only referenced and must outlive the object.
 */
#include "suite/modules/optimizers/RamFreeRun.h"
#include "foundation/sysinfo/MemoryStatus.h"
#include "suite/foundation/SystemInfo.h"
#include <cwchar>

namespace suite {

namespace {

constexpr DWORD kSettleSliceMs = 100;

} // namespace

CRamFreeRun::CRamFreeRun(std::wstring library, const CStopToken& stop, IRunProgressSink& progress)
    : m_library(std::move(library)), m_stop(stop), m_progress(progress)
{
}

CRamFreeRun::~CRamFreeRun()
{
    // No run may still be inside the library here, since its code is unmapped once the last
    // reference goes.
    if (m_module)
        ::FreeLibrary(m_module);
}

std::wstring CRamFreeRun::LibraryBesideThisModule() { return CCPUInfo().GetProdInstallPath() + L"Memvane.dll"; }

CRamFreeRun::OptimizeMemoryFn CRamFreeRun::Export(RamFreeOutcome& outcome)
{
    // A failed load leaves m_module null, so the next run tries again.
    if (!m_module)
        m_module = ::LoadLibraryW(m_library.c_str());
    if (!m_module) {
        outcome.result = RamFreeOutcome::Result::LibraryMissing;
        outcome.error = ::GetLastError();
        return nullptr;
    }
    const auto optimize =
        reinterpret_cast<OptimizeMemoryFn>(reinterpret_cast<void*>(::GetProcAddress(m_module, "OptimizeMemory")));
    if (!optimize) {
        outcome.result = RamFreeOutcome::Result::ExportMissing;
        outcome.error = ::GetLastError();
    }
    return optimize;
}

void CRamFreeRun::Settle(DWORD settleMs) const
{
    // The wait is cut into slices so that a stop is noticed within about 100 ms. For 250 ms it
    // sleeps 100, 100 and 50; for 0 it does not sleep.
    for (DWORD waited = 0; waited < settleMs && !m_stop.IsRequested(); waited += kSettleSliceMs)
        ::Sleep(settleMs - waited < kSettleSliceMs ? settleMs - waited : kSettleSliceMs);
}

RamFreeOutcome CRamFreeRun::Run(unsigned int megabytes, DWORD settleMs, const std::function<void()>& calling)
{
    RamFreeOutcome outcome;
    // With a stop already asked, the outcome keeps its default result, Stopped, and the library is
    // not even loaded.
    if (!m_stop.IsRequested()) {
        try {
            if (const OptimizeMemoryFn optimize = Export(outcome)) {
                if (calling)
                    calling();
                optimize(megabytes);
                outcome.result = RamFreeOutcome::Result::Freed;
            }
        } catch (...) {
            outcome.result = RamFreeOutcome::Result::CallFailed;
        }
    }
    // Read on each path, so a stopped or failed run still returns the current figures. Shifting by
    // 20 turns bytes into whole megabytes, rounded down.
    MEMORYSTATUS status{};
    ReadMemoryStatus(status);
    outcome.freePhysicalMb = static_cast<long long>(status.dwAvailPhys >> 20);
    outcome.freePageFileMb = static_cast<long long>(status.dwAvailPageFile >> 20);
    if (outcome.result != RamFreeOutcome::Result::Freed)
        return outcome;
    // The figures were taken before this wait, so the line shows the memory as it stood right
    // after the call.
    Settle(settleMs);
    wchar_t text[128] = {};
    std::swprintf(text, 128, L"Free Physical Memory: %lld Free Page File: %lld", outcome.freePhysicalMb,
                  outcome.freePageFileMb);
    m_progress.ShowRunText(RunLine::Status, text);
    return outcome;
}

} // namespace suite
