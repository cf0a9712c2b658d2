// The older version's service "VLXVistaService", removed with the system's
// sc.exe when one of the control sets still holds its key.
#include "service/VistaServiceApp.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/Registry.h"
#include "service/ServiceLog.h"
#include <shellapi.h>

namespace {

// CurrentControlSet is a link to one of the numbered sets, so a key left in another set is found
// only under that set's own name.
const LPCWSTR kOldServiceKeys[] = {
    L"SYSTEM\\CurrentControlSet\\Services\\VLXVistaService", L"SYSTEM\\ControlSet001\\Services\\VLXVistaService",
    L"SYSTEM\\ControlSet002\\Services\\VLXVistaService",     L"SYSTEM\\ControlSet003\\Services\\VLXVistaService",
    L"SYSTEM\\ControlSet004\\Services\\VLXVistaService",
};

bool OldServiceInstalled()
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    for (LPCWSTR key : kOldServiceKeys)
        if (registry.KeyExists(key, HKEY_LOCAL_MACHINE))
            return true;
    return false;
}

} // namespace

void CVTRVistaServiceApp::RemoveOldService()
{
    Guarded({L"CVTRVistaServiceApp::RemoveOldService"}, [&] {
        AddServiceLogEntry(L"In Remove service");
        CString sc = CCPUInfo().GetWindowsDir() + L"\\system32\\sc.exe";
        AddServiceLogEntry(L"sc.exe path is%s", sc);
        if (!OldServiceInstalled()) {
            AddServiceLogEntry(L"ADT VLXVistService is Not installed..");
            return;
        }
        AddServiceLogEntry(L"ADT VLXVistService is installed..Removing");
        // With no file at the path both launches are skipped, and the function goes on to the
        // closing log line.
        if (GetFileAttributesW(sc) != INVALID_FILE_ATTRIBUTES) {
            // The stop is asked for before the delete, because Windows only marks a running
            // service for deletion and drops it once it has stopped and its handles are closed.
            // ShellExecuteW returns without waiting for sc.exe to end, so nothing below tells how
            // either command came out.
            ShellExecuteW(nullptr, L"runas", sc, L"stop VLXVistaService", nullptr, SW_SHOWNORMAL);
            ShellExecuteW(nullptr, L"runas", sc, L"delete VLXVistaService", nullptr, SW_SHOWNORMAL);
        }
        CString line;
        line.Format(L"Last error is %d", static_cast<int>(GetLastError()));
        AddServiceLogEntry(line);
    });
}
