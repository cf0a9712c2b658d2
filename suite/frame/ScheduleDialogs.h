// The modules' schedule settings dialogs, as the common scheduler page opens
// them: a module's page library registers a runner for its dialog id
// (SUITE_SCHEDULE_DIALOG), which runs the dialog modally over the parent and
// answers whether the user saved its settings. The scheduler page knows the
// dialogs only by these ids.
#pragma once
#include "classlib/Afx.h"

namespace suite {

// The dialog ids of the three module schedule dialogs.
inline constexpr UINT IDD_REGISTRY_CLEANER_SCHEDULE = 260;
inline constexpr UINT IDD_PRIVACY_GUARD_SCHEDULE = 9487;
inline constexpr UINT IDD_RAM_SCHEDULE = 9485;

// Runs the dialog modally; true when it closed after saving.
using ScheduleDialogRunner = bool (*)(CWnd* parent);

// A later registration for the same id wins.
void RegisterScheduleDialog(UINT dialogId, ScheduleDialogRunner run);
// The registered runner of a dialog id, or null.
ScheduleDialogRunner RegisteredScheduleDialog(UINT dialogId);

struct CScheduleDialogRegistration {
    CScheduleDialogRegistration(UINT dialogId, ScheduleDialogRunner run) { RegisterScheduleDialog(dialogId, run); }
};

} // namespace suite

// In the dialog's own source file, at namespace scope: runner is a function
// bool(CWnd* parent) that runs the dialog and reads its saved flag.
#define SUITE_SCHEDULE_DIALOG(dialogId, runner) \
    static const ::suite::CScheduleDialogRegistration g_scheduleDialog_##runner(dialogId, runner)
