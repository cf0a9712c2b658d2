// VTRSysTray.exe, the tests' recorder: laid in where a test needs to know
// what a program of the suite was started with. Each start appends one line to VTRSysTray.starts.txt in
// the program's own folder, in UTF-8:
//   "START" TAB <the program's own path> TAB <its arguments, space-separated>
// Then, as the tray program does, it stays: the first instance until
// "VTRSysTray.exe -end" is started or five minutes have passed; a later one
// ends at once. "-end" itself writes nothing.
#include <windows.h>
#include <shellapi.h>
#include <string>

namespace {

const wchar_t kInstanceName[] = L"VTRSysTrayStandInInstance";
const wchar_t kEndEventName[] = L"VTRSysTrayStandInEnd";
const DWORD kLifetimeMs = 5 * 60 * 1000;

std::wstring OwnPath()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), (DWORD)path.size()));
    return path;
}

void RecordStart(const std::wstring& ownPath, int count, LPWSTR* arguments)
{
    std::wstring line = L"START\t" + ownPath + L"\t";
    for (int i = 1; i < count; ++i)
        line += (i > 1 ? L" " : L"") + std::wstring(arguments[i]);
    line += L"\r\n";
    std::string utf8(line.size() * 4, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), utf8.data(), (int)utf8.size(),
                                    nullptr, nullptr));
    std::wstring record = ownPath.substr(0, ownPath.rfind(L'\\') + 1) + L"VTRSysTray.starts.txt";
    HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, utf8.data(), (DWORD)utf8.size(), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return 1;
    HANDLE endEvent = CreateEventW(nullptr, TRUE, FALSE, kEndEventName);
    if (count == 2 && lstrcmpiW(arguments[1], L"-end") == 0) {
        SetEvent(endEvent);
        LocalFree(arguments);
        return 0;
    }
    RecordStart(OwnPath(), count, arguments);
    LocalFree(arguments);
    HANDLE instance = CreateMutexW(nullptr, FALSE, kInstanceName);
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;
    WaitForSingleObject(endEvent, kLifetimeMs);
    CloseHandle(instance);
    return 0;
}
