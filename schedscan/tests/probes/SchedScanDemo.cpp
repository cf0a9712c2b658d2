// Runs a scheduled registry and RAM job against the stand-in scanner's script,
// for pictures of the window and the report: lays the run out in its own
// folder (tests/ScheduledRun.h), starts ScannerStandIn.exe and
// KelSchScanner.exe beside it, ends both after the given milliseconds and
// copies the registry report to the given path (a "\\?\unix\..." path reaches
// the host).
//   SchedScanDemo.exe <milliseconds> [report copy]
#include "schedscan/tests/ScheduledRun.h"
#include <fstream>
#include <string>

using namespace scheduledrun;

int wmain(int argc, wchar_t** argv)
{
    const DWORD runMs = argc > 1 ? wcstoul(argv[1], nullptr, 10) : 8000;
    Prepare();
    std::ofstream((Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary)
        << "900 rc 902 -1 0 0 0 0 |||\n"
           "900 rc 902 0 1 0 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run|"
           "Vtr<script>alert('x')</script>|C:\\nowhere\\VtrDemo.exe|Startup Program\n"
           "900 rc 902 0 2 0 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run|"
           "Tools & \"More\"|C:\\nowhere\\Tools.exe|Startup Program\n"
           "900 rc 902 -1 0 20 0 0 |||\n"
           "900 rc 902 -1 0 3 0 0 |||\n"
           "900 rc 902 3 3 0 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts|"
           "Vtr Sans (TrueType)|C:\\nowhere\\vtrsans.ttf|Font\n"
           "900 rc 902 -1 0 23 0 0 |||\n"
           "900 rc 906 -1 0 0 0 0 |||\n";
    SetString(L"RCScanOption", L"0,3,");
    SetDword(L"RCScanType", 0);
    SetDword(L"dwRcschedule", 1);
    SetDword(L"dwRoschedule", 1);
    SetDword(L"RAMOnTimeRelease", 50);
    HANDLE standIn = Start(L"ScannerStandIn.exe", L"--event-size 3776");
    Sleep(500);
    HANDLE scanner = Start(L"KelSchScanner.exe");
    WaitForSingleObject(scanner, runMs);
    if (argc > 2)
        CopyFileW((Folder() + L"reports\\rc_log.htm").c_str(), argv[2], FALSE);
    for (HANDLE process : {scanner, standIn}) {
        if (process) {
            TerminateProcess(process, 0);
            CloseHandle(process);
        }
    }
    return 0;
}
