// The stand-ins of the maker's programs that the main window only starts and
// never hears back from (the launcher KelLauncher.exe, the report mailer
// Tarnwell.exe): each start appends one line to "<program name>.starts.txt"
// in the program's own folder, in UTF-8, and ends:
//   "START" TAB <the program's own path> TAB <its command line after the program>
#include <windows.h>
#include <string>

namespace {

std::wstring OwnPath()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), (DWORD)path.size()));
    return path;
}

// The command line without its first word (the program), as it was given.
std::wstring Arguments()
{
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
        if (*line == L'"')
            quoted = !quoted;
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    const std::wstring ownPath = OwnPath();
    const std::wstring line = L"START\t" + ownPath + L"\t" + Arguments() + L"\r\n";
    std::string utf8(line.size() * 4, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), utf8.data(), (int)utf8.size(),
                                    nullptr, nullptr));
    std::wstring record = ownPath.substr(0, ownPath.rfind(L'.')) + L".starts.txt";
    HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, utf8.data(), (DWORD)utf8.size(), &written, nullptr);
    CloseHandle(file);
    return ok ? 0 : 1;
}
