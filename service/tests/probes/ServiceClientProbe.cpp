// The product's side of the service link in a test: a client laid in the
// install folder (so that it reads the install folder's recover database)
// that sends requests through RCIPCMgr as the main program does, and reports
// what came back as NAME=value lines.
//
//   hold <seconds>                      keeps Wine's session alive
//   status <service>                    STATE, CONTROLS, EXIT of a service
//   linkexists                          LINK=1 when "Global\VTR_SM" exists
//   running <program name>              RUNNING=1 when a process of that name runs
//   isadmin                             ADMIN as the administrator-rights library answers
//   quarantine <key> <value> <data> <category> <index name>
//   recover [<name>]                    every recorded removal (of that value
//                                       name or key), the last recorded first:
//                                       SENT, RESTORED
//   defrag <mode>                       RESULT, BEFORE, AFTER, PERCENT
//   launch <text>                       sets the launch event with the text
//   options <code> <text>               an options request with one text (1-3, 9-11)
//   command <code>                      an options request without a text (8)
//   restorepoint <description>          RESULT, POINT, SEQUENCE of code 6
//   removepoint <sequence>              code 7
//   network <code> <flags>              code 4 or 5 with the optimizer flags,
//                                       one digit each ("1111111110")
//   qrddword <key> <name> <number>      QRD command 3 on HKEY_CURRENT_USER
//   qrddelete <path>                    QRD command 2
//   qrdclear                            QRD command 1
//   reglink <key> <target>              makes HKEY_CURRENT_USER\<key> a registry
//                                       link to the key of the registry's own
//                                       name <target> ("\Registry\Machine\..."):
//                                       LINK=1 when made
// quarantine takes "foreignwindow" after its arguments to send a window of
// its own (no window of Veltrix.exe) as the main window.
#include "RawLink.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/processes/EnumProcess.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <cstdio>
#include <cwchar>

namespace {

void Print(LPCWSTR name, long long value) { wprintf(L"%ls=%lld\n", name, value); }

int Status(LPCWSTR name)
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? OpenServiceW(manager, name, SERVICE_QUERY_STATUS) : nullptr;
    SERVICE_STATUS status{};
    BOOL queried = service && QueryServiceStatus(service, &status);
    if (service)
        CloseServiceHandle(service);
    if (manager)
        CloseServiceHandle(manager);
    if (!queried) {
        Print(L"STATE", 0);
        return 1;
    }
    Print(L"STATE", status.dwCurrentState);
    Print(L"CONTROLS", status.dwControlsAccepted);
    Print(L"EXIT", status.dwWin32ExitCode);
    return 0;
}

// valueName null: every record.
int Recover(RCIPCMgr& link, LPCWSTR valueName)
{
    int sent = 0, restored = 0;
    const std::vector<CRecoverRecord> records = CRecoverDatabase::ReadAll();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const CRecoverRecord& record = *it;
        if (valueName && record.value != valueName && record.key != valueName)
            continue;
        ++sent;
        restored += link.RecoverUsingService(record.key, record.value, record.data, record.valueType,
                                             record.backupFile) == 1;
    }
    Print(L"SENT", sent);
    Print(L"RESTORED", restored);
    return sent && sent == restored ? 0 : 1;
}

int PrintResult(int result)
{
    Print(L"RESULT", result);
    return result == 1 ? 0 : 1;
}

int Qrd(const CString& command, int argc, wchar_t** argv)
{
    QRDIPCMgr qrd;
    qrd.Init();
    const UINT64 currentUser = static_cast<UINT64>(reinterpret_cast<UINT_PTR>(HKEY_CURRENT_USER));
    if (command == L"qrddword" && argc == 5)
        return PrintResult(SendRawQRD(qrd, [&](REGSET_SHARED_BLOCK& record) {
            wcsncpy(record.szKeyPath, argv[2], 499);
            wcsncpy(record.szValueName, argv[3], 499);
            record.dwData = static_cast<DWORD>(_wtoi(argv[4]));
            record.ullRootKey = currentUser;
            record.nCommand = 3;
        }));
    if (command == L"qrddelete" && argc == 3)
        return PrintResult(SendRawQRD(qrd, [&](REGSET_SHARED_BLOCK& record) {
            wcsncpy(record.szFilePath, argv[2], 511);
            record.nCommand = 2;
        }));
    if (command == L"qrdclear")
        return PrintResult(SendRawQRD(qrd, [&](REGSET_SHARED_BLOCK& record) { record.nCommand = 1; }));
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    CString command = argv[1];
    if (command == L"hold" && argc == 3) {
        Sleep(static_cast<DWORD>(_wtoi(argv[2])) * 1000);
        return 0;
    }
    if (command == L"status" && argc == 3)
        return Status(argv[2]);
    if (command == L"linkexists") {
        HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Global\\VTR_SM");
        Print(L"LINK", mapping != nullptr);
        if (mapping)
            CloseHandle(mapping);
        return 0;
    }
    if (command == L"running" && argc == 3) {
        Print(L"RUNNING", CEnumProcess().IsProcessRunning(argv[2], 0, 0, 0) ? 1 : 0);
        return 0;
    }
    if (command == L"reglink" && argc == 4) {
        HKEY key = nullptr;
        const CString target = argv[3];
        // Wine keeps links only as volatile keys.
        bool made = RegCreateKeyExW(HKEY_CURRENT_USER, argv[2], 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
        if (made) {
            made = RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.GetString()),
                                  DWORD(target.GetLength() * sizeof(wchar_t))) == ERROR_SUCCESS;
            RegCloseKey(key);
        }
        Print(L"LINK", made);
        return made ? 0 : 1;
    }
    if (command == L"isadmin") {
        Print(L"ADMIN", CCPUInfo().IsAdmin() ? 1 : 0);
        return 0;
    }

    ServiceLinkTimeOuts timeOuts;
    timeOuts.dwShortMs = timeOuts.dwLongMs = 120000;
    RCIPCMgr link(timeOuts);
    link.Init();
    if (command == L"quarantine" && (argc == 7 || argc == 8)) {
        CString index = CProductInfo::GetInstallPath() + L"NewBackupDB\\" + argv[6];
        if (argc == 8)
            link.SetMainWindow(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        // Said before the request, so a test can act while it is served.
        wprintf(L"SENDING\n");
        fflush(stdout);
        BYTE result = link.ProcessUsingService(argv[2], argv[3], argv[4], argv[5], 0, index);
        Print(L"RESULT", result);
        return result == 1 ? 0 : 1;
    }
    if (command == L"recover" && (argc == 2 || argc == 3))
        return Recover(link, argc == 3 ? argv[2] : nullptr);
    if (command == L"defrag" && argc == 3) {
        UINT64 before = 0, after = 0, percent = 0;
        BYTE result = link.DefragUsingService(&before, &after, &percent, static_cast<BYTE>(_wtoi(argv[2])));
        Print(L"RESULT", result);
        Print(L"BEFORE", static_cast<long long>(before));
        Print(L"AFTER", static_cast<long long>(after));
        Print(L"PERCENT", static_cast<long long>(percent));
        return result == 1 ? 0 : 1;
    }
    if (command == L"launch" && argc == 3) {
        CString text = argv[2];
        bool sent = SendRawLaunch(link, [&](SERVICE_SHARED_BLOCK& record) {
            wcsncpy(record.szLaunchCommandLine, text, 259);
            record.szLaunchCommandLine[259] = L'\0';
        });
        Print(L"SENT", sent);
        return sent ? 0 : 1;
    }
    if (command == L"options" && argc == 4)
        return PrintResult(link.ProcessUsingService(argv[3], _wtoi(argv[2])));
    if (command == L"command" && argc == 3)
        return PrintResult(link.CommandUsingService(_wtoi(argv[2])));
    if (command == L"restorepoint" && argc == 3) {
        CString sequence;
        int point = 0;
        BYTE result = link.RestorePointUsingService(argv[2], sequence, point);
        Print(L"POINT", point);
        wprintf(L"SEQUENCE=%ls\n", sequence.GetString());
        return PrintResult(result);
    }
    if (command == L"removepoint" && argc == 3) {
        CString sequence = argv[2];
        return PrintResult(SendRawRequest(link, kServiceRequestOptions, [&](SERVICE_SHARED_BLOCK& record) {
            record.nOptionCode = 7;
            wcsncpy(record.szUserSid, sequence, 127);
        }));
    }
    if (command == L"network" && argc == 4) {
        const CString flags = argv[3];
        return PrintResult(SendRawRequest(link, kServiceRequestOptions, [&](SERVICE_SHARED_BLOCK& record) {
            record.nOptionCode = _wtoi(argv[2]);
            for (int i = 0; i < flags.GetLength() && i < static_cast<int>(sizeof(record.byOptimizerFlags)); ++i)
                record.byOptimizerFlags[i] = flags[i] == L'1';
        }));
    }
    if (command.Left(3) == L"qrd")
        return Qrd(command, argc, argv);
    return 2;
}
