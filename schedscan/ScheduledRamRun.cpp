#include "schedscan/ScheduledRamRun.h"
#include "foundation/ProgramFolderLibrary.h"
#include "schedscan/SchedulerLog.h"
#include <cwchar>

namespace schedscan {

CScheduledRamRun::CScheduledRamRun(IScheduledJobHost& host, const CStopToken& stop, IRunProgressSink& progress,
                                   Events events)
    : m_host(host), m_stop(stop), m_progress(progress), m_events(std::move(events)),
      m_closing(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

CScheduledRamRun::~CScheduledRamRun() { CloseHandle(m_closing); }

void CScheduledRamRun::Run()
{
    try {
        using OptimizeMemoryFn = void(__stdcall*)(unsigned int);
        {
            const CProgramFolderLibrary memvane(L"Memvane.dll");
            const auto optimize = memvane.Export<OptimizeMemoryFn>("OptimizeMemory");
            if (!optimize) {
                const std::wstring code = std::to_wstring(GetLastError());
                AddLogEntry(L"LoadLibrary Failed GetLastError(%s)", code.c_str(), nullptr, 3, 1);
                m_events.ended();
                return;
            }
            m_events.activity(true);
            optimize(m_amount);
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
        m_progress.ShowRunText(RunLine::Status, text);
        m_events.activity(false);
    } catch (...) {
    }
    m_events.ended();
}

} // namespace schedscan
