// Drives CRegistryManipulation for the host-side test of the restore at the
// next start (HiveBackupRestore.sh), one step per run, printing "NAME=value"
// lines in UTF-8:
//   hives <folder> <name>...  makes, loads and lists a test hive per name
//                             (file <folder>\<name>.hive, "marker" = <name>)
//   list-unmovable <name>     lists \REGISTRY\MACHINE\<name> with a file path
//                             onto which no move can be registered
//   backup                    CreateBackupFolder, then the backup into it: FOLDER, RESULT
//   restore <folder>          GetRegistryFileList and RestoreBackUp: RESULT
//   schedule-delete <file>    registers a deletion at the next start, as others do
//   pending                   PendingFileRenameOperations, one PENDING line per string
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/backups/RegistryManipulation.h"
#include "testsupport/hives/HiveFixture.h"
#include "foundation/tests/probes/ProbeOutput.h"
#include <string>
#include <vector>

using namespace probe;

namespace {

int PrintPending()
{
    DWORD size = 0;
    LPCWSTR key = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", value = L"PendingFileRenameOperations";
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size))
        return 0;
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_MULTI_SZ, nullptr, data.data(), &size);
    // Pairs of source and target; an empty target is a deletion.
    for (size_t at = 0; at < size / sizeof(wchar_t) && data[at];) {
        for (int part = 0; part < 2; ++part) {
            CString text(data.data() + at);
            PrintLine("PENDING", text);
            at += text.GetLength() + 1;
        }
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    CString command = argc > 1 ? argv[1] : L"";
    CRegistryManipulation hives;
    if (command == L"hives" && argc > 3) {
        for (int i = 3; i < argc; ++i) {
            CString file = CString(argv[2]) + L"\\" + argv[i] + L".hive";
            if (!hivefixture::AddLoadedHive(HKEY_LOCAL_MACHINE, argv[i], file, argv[i]))
                return 2;
        }
        return 0;
    }
    if (command == L"list-unmovable" && argc == 3) {
        // Longer than any path Windows takes: no move onto it can be registered.
        CString tooLong = hivefixture::DevicePath(L"C:\\") + CString(L'x', 40000);
        return hivefixture::List(hivefixture::ListName(HKEY_LOCAL_MACHINE, argv[2]), tooLong) ? 0 : 2;
    }
    if (command == L"backup") {
        CString folder, name, base = CCPUInfo().GetWindowsDir() + L"\\OrlidenBackup";
        PrintLine("COUNT_BEFORE", Number(hives.GetCountSubDirectories(base)));
        if (!hives.CreateBackupFolder(folder, name))
            return 2;
        hives.GetRegistryFileList();
        hives.SearchFiles();
        PrintLine("FOLDER", folder);
        PrintLine("COUNT_AFTER", Number(hives.GetCountSubDirectories(base)));
        PrintLine("RESULT", Number(hives.MakeBKFiles(folder)));
        return 0;
    }
    if (command == L"restore" && argc == 3) {
        hives.GetRegistryFileList();
        PrintLine("RESULT", Number(hives.RestoreBackUp(argv[2])));
        return 0;
    }
    if (command == L"schedule-delete" && argc == 3)
        return MoveFileExW(argv[2], nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? 0 : 2;
    if (command == L"pending")
        return PrintPending();
    return 1;
}
