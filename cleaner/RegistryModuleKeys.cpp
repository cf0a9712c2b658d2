/*
 * Writes the registry module's separator line and its message for an empty result to the log.
 */
#include "cleaner/RegistryModuleKeys.h"
#include "foundation/logs/Log.h"

void LogSeparatorLine() { AddLogEntry((CString(L'=', 72) + L"\n").GetString(), nullptr, nullptr, 0); }

void LogNoEntriesToDelete()
{
    AddLogEntry(L" No Entries to delete");
    LogSeparatorLine();
}
