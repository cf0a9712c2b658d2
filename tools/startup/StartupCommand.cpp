// The program of a startup entry's data.
#include "tools/startup/StartupCommand.h"

namespace {

// Environment variables in the path ("%SystemRoot%\...", as expandable
// values hold them) are expanded for the look-up only.
bool IsExistingFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    wchar_t expanded[MAX_PATH * 2] = {};
    const DWORD length = ExpandEnvironmentStringsW(path, expanded, MAX_PATH * 2);
    if (length == 0 || length > MAX_PATH * 2)
        return false;
    DWORD attributes = GetFileAttributesW(expanded);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program part of the data; empty for an unclosed quote.
CString ProgramOf(const CString& data)
{
    if (data.Left(1) == L"\"") {
        int close = data.Find(L'"', 1);
        return close < 0 ? CString() : data.Mid(1, close - 1);
    }
    int blank = data.Find(L' ');
    return blank < 0 ? data : data.Left(blank);
}

} // namespace

bool StartupProgramExists(const CString& data)
{
    return IsExistingFile(ProgramOf(data));
}

bool MachineStartupCommand(const CString& data, CString& command)
{
    if (StartupProgramExists(data)) {
        command = data;
        return true;
    }
    if (data.Left(1) != L"\"" && data.Find(L' ') >= 0 && IsExistingFile(data)) {
        command = L"\"" + data + L"\"";
        return true;
    }
    return false;
}
