// Prints the version tag and DPI of the suite's CCPUInfo and of the 2013
// programs' one it is built over, one "NAME=value" line each in UTF-8, so a
// test can run it under a chosen Windows version.
#include "suite/foundation/SystemInfo.h"
#include "foundation/tests/probes/ProbeOutput.h"

using namespace probe;

int wmain()
{
    suite::CCPUInfo suiteInfo;
    ::CCPUInfo info;
    PrintLine("SUITE_TAG", CString(suiteInfo.GetOSVerTag()));
    PrintLine("SUITE_DPI", Number(suiteInfo.GetDpiValue()));
    PrintLine("TAG", info.GetOSVerTag());
    PrintLine("DPI", Number(info.GetDpiValue()));
    return 0;
}
