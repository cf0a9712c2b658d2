// The Windows event log behind CEventLogAccess.
#include "engine/categories/traces/EventLogAccess.h"
#include <atomic>

namespace {

// Holds no data of its own, so one shared object can serve all callers.
class CWindowsEventLog final : public CEventLogAccess {
public:
    HANDLE Open(LPCWSTR logName) override { return OpenEventLogW(nullptr, logName); }
    BOOL GetNumberOfRecords(HANDLE log, DWORD& count) override { return GetNumberOfEventLogRecords(log, &count); }
    BOOL GetOldestRecord(HANDLE log, DWORD& number) override { return GetOldestEventLogRecord(log, &number); }
    BOOL Read(HANDLE log, DWORD flags, DWORD recordOffset, void* buffer, DWORD size, DWORD& read,
              DWORD& needed) override
    {
        return ReadEventLogW(log, flags, recordOffset, buffer, size, &read, &needed);
    }
    BOOL Clear(HANDLE log, LPCWSTR backupFile) override { return ClearEventLogW(log, backupFile); }
    BOOL Close(HANDLE log) override { return CloseEventLog(log); }
};

CWindowsEventLog g_windowsEventLog;
// Null stands for the Windows event log; Current() makes that choice on each call.
std::atomic<CEventLogAccess*> g_installed{nullptr};

} // namespace

// CEventLogHandle keeps this reference until it closes its log, so an installed access must
// outlive the handles opened through it.
CEventLogAccess& CEventLogAccess::Current()
{
    CEventLogAccess* installed = g_installed.load();
    return installed ? *installed : g_windowsEventLog;
}

// Swaps in one atomic step and takes no ownership. After Install(&a) returned null,
// Install(nullptr) returns &a and Windows' log is back.
CEventLogAccess* CEventLogAccess::Install(CEventLogAccess* access)
{
    return g_installed.exchange(access);
}
