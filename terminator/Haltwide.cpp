// Haltwide: run by the suite's uninstaller before it removes the files. Stops
// and deletes the suite's service, ends the suite's running programs, logs the
// tray program's end, and with "UNINSTALL" in its first argument opens the
// uninstall feedback page. Prints nothing; the exit code is always 0.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/processes/EnumProcess.h"
#include "foundation/logs/TimeOfDayLog.h"
#include "terminator/ServiceRemoval.h"
#include "terminator/SuiteProcesses.h"
#include <shellapi.h>

#ifndef VTR_MAKER_SITE
#define VTR_MAKER_SITE L"http://www.kelveltrix.com/"
#endif

namespace {

const LPCWSTR kServiceNames[] = {L"VLXVistaSvc", L"VLXVistaService", L"VLXVISTASERVICE.EXE"};

bool IsVistaOrLater()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion > 5;
}

class HaltwideLog {
public:
    explicit HaltwideLog(const CString& installFolder) : m_file(installFolder + L"Log\\VeltrixLog.Log") {}
    void Add(LPCSTR text) const { AppendTimeOfDayEntry(m_file, text, nullptr, nullptr, 1); }

private:
    CString m_file;
};

// The tray program, when it still runs after the suite's programs were ended.
void EndTrayProgram(const CString& installFolder, const HaltwideLog& log)
{
    const CString trayPath = LongFormFolder(installFolder) + L"VTRSysTray.exe";
    if (installFolder.IsEmpty() || !CEnumProcess().IsProcessRunning(trayPath, 0, 1, 0)) {
        log.Add("Process Tray Not Running : VTRSysTray.exe");
        return;
    }
    if (CEnumProcess().IsProcessRunning(trayPath, 1, 1, 0))
        log.Add("Process Tray Killed Successfully : VTRSysTray.exe");
    else
        log.Add("Process Tray Killing Failed : VTRSysTray.exe");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const CString installFolder = CCPUInfo().GetRCInstallPath();
    const HaltwideLog log(installFolder);
    if (IsVistaOrLater())
        for (LPCWSTR name : kServiceNames)
            StopAndDeleteService(name, true);
    EndSuitePrograms(installFolder);
    EndTrayProgram(installFolder, log);
    if (argc > 1 && wcsstr(argv[1], L"UNINSTALL"))
        ShellExecuteW(nullptr, L"open", VTR_MAKER_SITE L"uninstallkelveltrix.htm", nullptr, nullptr, SW_SHOWNORMAL);
    return 0;
}
