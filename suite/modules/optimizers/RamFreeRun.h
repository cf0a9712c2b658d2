// CRamFreeRun: one call of OptimizeMemory of Memvane.dll, without a window,
// shared by the RAM optimizer page and the scheduled RAM job. The run loads
// the library by its full path on the first run that reaches it and keeps it
// until the run object goes; it looks the export up before every call. The
// call blocks until the memory is freed; the run then reads the free memory,
// leaves it the settling time it was given (cut short by a stop) and shows it
// on its sink's status line as "Free Physical Memory: %d Free Page File: %d".
// A stop asked before the call keeps the call from being made; the call
// itself cannot be cut short. A library or export that is missing, or a call
// that throws, ends the run as failed with nothing on the status line.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include <windows.h>
#include <functional>
#include <string>

namespace suite {

struct RamFreeOutcome {
    enum class Result { Freed, Stopped, LibraryMissing, ExportMissing, CallFailed };
    Result result = Result::Stopped;
    // The system's error code when the library or its export was missing.
    DWORD error = 0;
    // The free amounts (MB) as the run ended, whatever its result.
    long long freePhysicalMb = 0;
    long long freePageFileMb = 0;

    bool Failed() const { return result != Result::Freed && result != Result::Stopped; }
};

class CRamFreeRun {
public:
    // library: the full path of Memvane.dll.
    CRamFreeRun(std::wstring library, const CStopToken& stop, IRunProgressSink& progress);
    ~CRamFreeRun();
    CRamFreeRun(const CRamFreeRun&) = delete;
    CRamFreeRun& operator=(const CRamFreeRun&) = delete;

    // Memvane.dll in the folder of the module this code runs in (the suite
    // library's folder, the scheduled scanner's).
    static std::wstring LibraryBesideThisModule();

    // On the caller's thread: frees megabytes; settleMs is how long the
    // memory is left to settle before the figures are shown. calling, when
    // given, is called just before the call is made.
    RamFreeOutcome Run(unsigned int megabytes, DWORD settleMs = 0, const std::function<void()>& calling = {});

private:
    using OptimizeMemoryFn = void(__stdcall*)(unsigned int);
    // The export, loading the library first if it is not loaded yet; null
    // (and outcome told why) when the library or the export is missing.
    OptimizeMemoryFn Export(RamFreeOutcome& outcome);
    void Settle(DWORD settleMs) const;

    const std::wstring m_library;
    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    HMODULE m_module = nullptr;
};

} // namespace suite
