// The process and session classes in a process of their own, for what a test
// program cannot do to itself: run as a launched program, hold a guard name,
// see another Windows version, end Explorer or the session. One mode per run
// (the first argument); answers are "NAME=value" lines in UTF-8 on standard
// output. What a mode observes of others it reads with plain Windows calls,
// not with the classes under test.
#include "foundation/processes/EnumProcess.h"
#include "foundation/processes/SingleInstance.h"
#include "foundation/processes/UserContext.h"
#include "testsupport/TestSupport.h"
#include "foundation/tests/probes/ProbeOutput.h"
#include "foundation/tests/support/PlainFacts.h"
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

using namespace probe;

namespace {

// The message a later guarded instance sends the first one (the main
// program's "restore").
const UINT kRestoreMessage = 0x807B;
const LPCWSTR kGuardWindowClass = L"VeltrixGuardProbe";
const DWORD kHoldMs = 60000;

CString OwnPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Written whole under another name first, so that a reader waiting for the
// file never sees half of it.
void WriteText(LPCWSTR path, const CString& text)
{
    std::string bytes = ToUtf8(text);
    CString partial = CString(path) + L".partial";
    HANDLE file = CreateFileW(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(partial, path, MOVEFILE_REPLACE_EXISTING);
}

// No arguments: how CUserContext::LaunchAndWait starts a program. Leaves
// "<own path>.ran" after half a second.
int Ran()
{
    Sleep(500);
    WriteText(OwnPath() + L".ran", testsupport::ProcessUserSid());
    return 0;
}

// report <file> <exit code> [event]: writes the command line it got and the
// user it runs as, waits for the event when one is named, and exits with the code.
int Report(int argc, wchar_t** argv)
{
    WriteText(argv[2], CString(L"COMMAND=") + GetCommandLineW() + L"\nUSER=" + testsupport::ProcessUserSid() + L"\n");
    if (argc > 4) {
        HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
        WaitForSingleObject(event, kHoldMs);
    }
    return _wtoi(argv[3]);
}

// sleep <ms> [child program]: starts the child (itself asleep as long) first,
// then prints ASLEEP=1 and sleeps.
int SleepMode(int argc, wchar_t** argv)
{
    if (argc > 3) {
        CString line = CString(L"\"") + argv[3] + L"\" sleep " + argv[2];
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION child{};
        if (CreateProcessW(argv[3], line.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
            CloseHandle(child.hThread);
            CloseHandle(child.hProcess);
        }
    }
    PrintLine("ASLEEP", 1);
    Sleep(_wtoi(argv[2]));
    return 7;
}

int Sid(int, wchar_t**)
{
    PrintLine("SID", CUserContext().GetExplorerUserSid());
    return 0;
}

// launch <token process> <program> [command line]
int Launch(int argc, wchar_t** argv)
{
    PrintLine("LAUNCHED", CUserContext().LaunchAsLoggedOnUser(argv[3], argc > 4 ? argv[4] : L"", argv[2], 1));
    return 0;
}

// openbyname <name>: the process OpenProcessByName gives, and the order of
// the named and the "explorer.exe" processes in a snapshot.
int OpenByName(int, wchar_t** argv)
{
    HANDLE process = CUserContext().OpenProcessByName(argv[2]);
    PrintLine("PID", process ? GetProcessId(process) : 0);
    if (process)
        CloseHandle(process);
    const std::pair<const char*, LPCWSTR> lists[] = {{"NAMED", argv[2]}, {"EXPLORERS", L"explorer.exe"}};
    for (auto [key, name] : lists) {
        CString ids;
        for (DWORD id : plain::IdsNamed(name))
            ids.AppendFormat(L"%lu ", id);
        PrintLine(key, ids.Trim());
    }
    return 0;
}

// request <name> <fullPath> <end> <endChildren>: one HandleRequest without callback.
int Request(int, wchar_t** argv)
{
    CEnumProcess processes;
    DWORD id = 0;
    BYTE byId = processes.HandleRequest(argv[2], 0, nullptr, nullptr, &id, BYTE(_wtoi(argv[3])), 0);
    PrintLine("ID", byId ? id : 0);
    BYTE matched = processes.HandleRequest(argv[2], BYTE(_wtoi(argv[4])), nullptr, nullptr, nullptr,
                                           BYTE(_wtoi(argv[3])), BYTE(_wtoi(argv[5])));
    PrintLine("RESULT", matched);
    PrintLine("COUNT", processes.m_nMatchCount);
    return 0;
}

// enum <name>: the processes of that executable name EnumRunningProcesses
// reports, "id|name|path" each, joined by ";".
int Enum(int, wchar_t** argv)
{
    struct Seen {
        CString wanted;
        CString list;
    } seen{argv[2], CString()};
    CEnumProcess().EnumRunningProcesses(
        [](LPCWSTR name, LPCWSTR path, DWORD id, HANDLE, LPVOID context, int*) -> BOOL {
            auto* seen = static_cast<Seen*>(context);
            if (seen->wanted.CompareNoCase(name) == 0)
                seen->list.AppendFormat(L"%s%lu|%s|%s", seen->list.IsEmpty() ? L"" : L";", id, name, path);
            return TRUE;
        },
        &seen);
    PrintLine("PROCESSES", seen.list);
    return 0;
}

// modules <id> <with program>: GetProcessModuleNames of the process, its
// entries joined by "|", and the module walk's result.
int Modules(int, wchar_t** argv)
{
    CEnumProcess processes;
    CStringArray names;
    processes.GetProcessModuleNames(DWORD(_wtoi(argv[2])), names, BYTE(_wtoi(argv[3])));
    CString joined;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        joined += (i ? L"|" : L"") + names[i];
    PrintLine("MODULES", joined);
    PrintLine("RESULT", processes.GetProcessModuleList(DWORD(_wtoi(argv[2])), L"", nullptr, nullptr, 0));
    return 0;
}

int KillExplorer(int, wchar_t**)
{
    PrintLine("KILLED", CEnumProcess().KillExplorer());
    return 0;
}

int RestoreExplorer(int, wchar_t**)
{
    CEnumProcess().RestoreExplorer();
    return 0;
}

// reboot <type> [ends]: what is left of the session afterwards, if anything.
// With "ends" the end of the session is awaited (kHoldMs at the most).
int Reboot(int argc, wchar_t** argv)
{
    PrintLine("BEFORE", 1);
    CEnumProcess().RebootSystem(_wtoi(argv[2]));
    if (argc > 3 && wcscmp(argv[3], L"ends") == 0)
        Sleep(kHoldMs);
    PrintLine("SHUTDOWN_PRIVILEGE", plain::PrivilegeEnabled(SE_SHUTDOWN_NAME));
    return 0;
}

LRESULT CALLBACK GuardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRestoreMessage) {
        auto* guard = reinterpret_cast<CSingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        guard->WakeUp();
        PrintLine("WOKEN", GetForegroundWindow() == window);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The first instance's main window, and an owned window of it on top.
bool ShowWindows(CSingleInstance& guard, LPCWSTR name)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = GuardWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kGuardWindowClass;
    RegisterClassW(&windowClass);
    HWND main = CreateWindowExW(0, kGuardWindowClass, name, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
    HWND owned = CreateWindowExW(0, L"STATIC", L"owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 200, 100, main,
                                 nullptr, windowClass.hInstance, nullptr);
    if (!main || !owned)
        return false;
    SetWindowLongPtrW(main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&guard));
    SetForegroundWindow(owned);
    PrintLine("MAIN_IN_FRONT", GetForegroundWindow() == main);
    return true;
}

// guard <name> [window]: FIRST holds the name for a minute, or with window
// until a later instance's restore message woke it; SECOND (exit code 2)
// sends that message to the first one's window.
int Guard(int argc, wchar_t** argv)
{
    const bool window = argc > 3 && wcscmp(argv[3], L"window") == 0;
    CSingleInstance guard;
    if (!guard.Create(argv[2])) {
        PrintLine("INSTANCE", L"SECOND");
        if (window)
            PrintLine("SENT", SendMessageTimeoutW(FindWindowW(kGuardWindowClass, argv[2]), kRestoreMessage, 0, 0,
                                              SMTO_ABORTIFHUNG, 10000, nullptr) != 0);
        return 2;
    }
    PrintLine("INSTANCE", L"FIRST");
    if (!window) {
        Sleep(kHoldMs);
        return 0;
    }
    if (!ShowWindows(guard, argv[2]))
        return 3;
    PrintLine("READY", 1);
    SetTimer(nullptr, 0, kHoldMs, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            return 4;
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return Ran();
    // Each mode with the least argument count it takes (the program name counts).
    const std::map<std::wstring, std::pair<int, std::function<int(int, wchar_t**)>>> modes = {
        {L"report", {4, Report}},
        {L"sleep", {3, SleepMode}},
        {L"sid", {2, Sid}},
        {L"launch", {4, Launch}},
        {L"openbyname", {3, OpenByName}},
        {L"request", {6, Request}},
        {L"enum", {3, Enum}},
        {L"modules", {4, Modules}},
        {L"killexplorer", {2, KillExplorer}},
        {L"restoreexplorer", {2, RestoreExplorer}},
        {L"reboot", {3, Reboot}},
        {L"guard", {3, Guard}},
    };
    auto mode = modes.find(argv[1]);
    if (mode == modes.end() || argc < mode->second.first) {
        PrintLine("ERROR", L"unknown mode or missing arguments");
        return 100;
    }
    return mode->second.second(argc, argv);
}
