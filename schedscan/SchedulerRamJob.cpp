// The scheduled RAM job: Memvane.dll of the program folder frees the amount
// of `RAMOnTimeRelease` (in MB); the window then shows the free memory.
#include "foundation/ProgramFolderLibrary.h"
#include "schedscan/SchedScanIds.h"
#include "schedscan/SchedulerApp.h"
#include "schedscan/SchedulerDlg.h"
#include "schedscan/SchedulerLog.h"

namespace schedscan {

void CKelSchScannerDlg::StartOptimizingRam()
{
    SchedulerGuarded(L"Exception In CKelSchScannerDlg::StartOptimizingRam", [&] {
        m_ramAmount = m_app.ReadScheduleDword(L"RAMOnTimeRelease");
        StartWorker([this] { OptimizeRamWorker(); });
    });
}

void CKelSchScannerDlg::OptimizeRamWorker()
{
    try {
        using OptimizeMemoryFn = void(__stdcall*)(unsigned int);
        {
            const CProgramFolderLibrary memvane(L"Memvane.dll");
            const auto optimize = memvane.Export<OptimizeMemoryFn>("OptimizeMemory");
            if (!optimize) {
                const std::wstring code = std::to_wstring(GetLastError());
                AddLogEntry(L"LoadLibrary Failed GetLastError(%s)", code.c_str(), nullptr, 3, 1);
                JobEnded(kRam);
                return;
            }
            Animate(m_activityRam, true);
            optimize(m_ramAmount);
        }
        MEMORYSTATUS status{sizeof(status)};
        GlobalMemoryStatus(&status);
        // The memory settles before it is shown; a stop or the close cuts the wait short.
        for (int waited = 0; waited < 2000 && !m_stop.IsRequested(); waited += 100)
            if (WaitForSingleObject(m_closing, 100) == WAIT_OBJECT_0)
                break;
        wchar_t text[128] = {};
        swprintf(text, 128, L"Free Physical Memory: %d Free Page File: %d", static_cast<int>(status.dwAvailPhys >> 20),
                 static_cast<int>(status.dwAvailPageFile >> 20));
        ShowText(IDC_STATUS_RAM, text);
        Animate(m_activityRam, false);
    } catch (...) {
    }
    JobEnded(kRam);
}

} // namespace schedscan
