// Prints what CCPUInfo says about the Windows it runs on, one "NAME=value" line
// each in UTF-8, so tests can run it under a chosen Windows version, with or
// without an administrator-rights library beside it.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/tests/probes/ProbeOutput.h"

using namespace probe;

int wmain()
{
    CCPUInfo info;
    PrintLine("TAG", info.GetOSVerTag());
    PrintLine("VISTA_NORMAL_BOOT", Number(info.IsVistaNormalBoot()));
    PrintLine("ADMIN", Number(info.IsAdmin()));
    PrintLine("DPI", Number(info.GetDpiValue()));
    return 0;
}
