// Prints what CCPUInfo says about the Windows it runs on, one "NAME=value" line
// each in UTF-8, so tests can run it under a chosen Windows version, with or
// without an administrator-rights library beside it.
#include "foundation/CPUInfo.h"
#include <string>

namespace {

void PrintLine(const char* name, const CString& value)
{
    std::string line = std::string(name) + "=" + ToUtf8(value) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace

int wmain()
{
    CCPUInfo info;
    PrintLine("TAG", info.GetOSVerTag());
    PrintLine("VISTA_NORMAL_BOOT", Number(info.IsVistaNormalBoot()));
    PrintLine("ADMIN", Number(info.IsAdmin()));
    PrintLine("DPI", Number(info.GetDpiValue()));
    return 0;
}
