/*
 * Keeps a process-wide table from dialog id to runner, filled by registrations and searched on
 * request.
 */
#include "suite/frame/ScheduleDialogs.h"
#include <map>

namespace suite {

namespace {

std::map<UINT, ScheduleDialogRunner>& Runners()
{
    // Built at first use, so registrations made during static initialisation in other source files
    // find it ready.
    static std::map<UINT, ScheduleDialogRunner> runners;
    return runners;
}

} // namespace

void RegisterScheduleDialog(UINT dialogId, ScheduleDialogRunner run) { Runners()[dialogId] = run; }

ScheduleDialogRunner RegisteredScheduleDialog(UINT dialogId)
{
    const auto found = Runners().find(dialogId);
    return found == Runners().end() ? nullptr : found->second;
}

} // namespace suite
