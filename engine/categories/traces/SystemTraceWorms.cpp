// The removals of the system trace categories' items, none with a backup.
#include "engine/categories/traces/EventLogAccess.h"
#include "engine/categories/traces/SystemTraceLists.h"
#include "engine/categories/traces/TraceEntryRemoval.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"

BYTE CRecycleBinWorm::Quarantine()
{
    return EngineGuarded({L"CRecycleBinWorm ::Quarantine"}, BYTE(0), [&] { return RemoveTraceEntry(*this, m_strKey); });
}

BYTE CTempFileWorm::Quarantine()
{
    return EngineGuarded({L"CTempFileWorm::Quarantine"}, BYTE(0), [&] { return RemoveTraceEntry(*this, m_strKey); });
}

BYTE CClipboardWorm::Quarantine()
{
    return EngineGuarded({L"CClipboardWorm ::Quarantine"}, BYTE(0), [&]() -> BYTE {
        // Only a process that has the clipboard open may empty it. While another window holds it
        // open, OpenClipboard fails and the item counts as not removed (0).
        if (!OpenClipboard(CClipboardWormList::GetOwnerWindow()))
            return 0;
        // The result is held back until the clipboard is closed: a return straight from here would
        // leave it open, and no other program could use it.
        const BOOL emptied = EmptyClipboard();
        CloseClipboard();
        return emptied ? 1 : 0;
    });
}

BYTE CWinAppLogWorm::Quarantine()
{
    return EngineGuarded({L"CWinAppLogWorm ::Quarantine"}, BYTE(0), [&]() -> BYTE {
        CEventLogHandle log(L"Application");
        // An unopened log is answered with 0 and a line for the user, before Clear would get a
        // handle that is not open.
        if (!log.IsOpen()) {
            engine::AddLogEntry(L"Could not open the Application event log.");
            return 0;
        }
        return log.Access().Clear(log.Get(), nullptr) ? 1 : 0;
    });
}
