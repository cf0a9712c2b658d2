// The suite's restart in a process of its own, for the host-side test.
//   SuiteRebootProbe sleep <ms>   prints ASLEEP=1 and sleeps
//   SuiteRebootProbe reboot       prints BEFORE=1, restarts Windows and waits to be ended; AFTER=1 if not
#include "suite/foundation/SuiteProcess.h"
#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && wcscmp(argv[1], L"sleep") == 0) {
        std::printf("ASLEEP=1\n");
        std::fflush(stdout);
        Sleep(wcstoul(argv[2], nullptr, 10));
        return 0;
    }
    if (argc == 2 && wcscmp(argv[1], L"reboot") == 0) {
        std::printf("BEFORE=1\n");
        std::fflush(stdout);
        suite::CEnumProcess().RebootSystem();
        Sleep(60000);
        std::printf("AFTER=1\n");
        return 0;
    }
    return 2;
}
