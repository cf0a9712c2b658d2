// The Application event log: how many records it holds and their bytes.
#include "engine/categories/traces/EventLogAccess.h"
#include "engine/categories/traces/SystemTraceLists.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"

void CWinAppLogWormList::Scan()
{
    EngineGuarded({L"CWinAppLogWormList ::Scan"}, [&] {
        CEventLogHandle log(L"Application");
        if (!log.IsOpen()) {
            engine::AddLogEntry(L"Could not open the Application event log.");
            return;
        }
        CEventLogAccess& access = log.Access();
        DWORD records = 0;
        if (!access.GetNumberOfRecords(log.Get(), records)) {
            engine::AddLogEntry(L"Could not get Application log number of records.");
            return;
        }
        DWORD oldest = 0;
        access.GetOldestRecord(log.Get(), oldest);
        // A record larger than the buffer ends the reading: the size counts
        // the records before it.
        BYTE buffer[1024];
        double total = 0;
        DWORD read = 0, needed = 0;
        while (access.Read(log.Get(), EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 0, buffer, sizeof(buffer),
                           read, needed))
            total += read;
        if (records == 0)
            return;
        CString key;
        key.Format(L"%d records of %.2f KB. are present in Application Event Log.", int(records), total / 1024);
        _ReportWalked(key, L"", L"", 0);
    });
}
