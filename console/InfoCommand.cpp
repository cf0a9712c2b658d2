/*
 * Prints installation and machine facts as tagged lines, all read from one information object,
 * then writes a line to the program log. It has no failure path and returns 0.
 */
#include "console/InfoCommand.h"
#include "foundation/ConsoleOutput.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Log.h"

int RunInfoCommand()
{
    CCPUInfo info;
    CString dpi, admin;
    dpi.Format(L"%d", info.GetDpiValue());
    admin.Format(L"%d", info.IsAdmin() ? 1 : 0);
    PrintLine({L"INSTALL", info.GetRCInstallPath()});
    PrintLine({L"PROGRAM", info.GetInstallPath()});
    PrintLine({L"WINDOWS", info.GetOSVerTag()});
    PrintLine({L"ADMIN", admin});
    PrintLine({L"COMPUTER", info.GetPCName()});
    PrintLine({L"DPI", dpi});
    AddLogEntry(L"VeltrixScan: info");
    return 0;
}
