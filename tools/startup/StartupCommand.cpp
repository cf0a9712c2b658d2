// The program of a startup entry's data.
#include "tools/startup/StartupCommand.h"
#include <shlobj.h>
#include <vector>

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

// The path with its variables expanded, when each is one that names the same
// folder in every session; false otherwise.
bool ExpandSystemVariables(const CString& path, CString& expanded)
{
    static const LPCWSTR kSameForEveryone[] = {L"windir", L"SystemRoot", L"ProgramFiles", L"ProgramFiles(x86)",
                                               L"ProgramW6432"};
    for (int open = path.Find(L'%'); open >= 0;) {
        int close = path.Find(L'%', open + 1);
        if (close < 0)
            return false;
        const CString name = path.Mid(open + 1, close - open - 1);
        bool known = false;
        for (LPCWSTR candidate : kSameForEveryone)
            known = known || name.CompareNoCase(candidate) == 0;
        if (!known)
            return false;
        open = path.Find(L'%', close + 1);
    }
    wchar_t buffer[MAX_PATH * 2] = {};
    const DWORD length = ExpandEnvironmentStringsW(path, buffer, MAX_PATH * 2);
    if (length == 0 || length > MAX_PATH * 2 || wcschr(buffer, L'%'))
        return false;
    expanded = buffer;
    return true;
}

// The Program Files folders and the Windows folder, without a trailing backslash.
std::vector<CString> SystemProgramFolders()
{
    std::vector<CString> folders;
    for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_WINDOWS}) {
        wchar_t folder[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK && folder[0])
            folders.emplace_back(folder);
    }
    return folders;
}

bool IsCanonicalFullPath(const CString& path)
{
    if (path.GetLength() < 4 || path[1] != L':' || path[2] != L'\\')
        return false;
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameW(path, MAX_PATH * 2, full, nullptr);
    return length > 0 && length < MAX_PATH * 2 && path.Compare(full) == 0;
}

// Every folder below the drive's root on the way to the path, and the path
// itself: there, and no reparse point; the path a file.
bool IsPlainPathDown(const CString& path)
{
    for (int slash = path.Find(L'\\', 3);; slash = path.Find(L'\\', slash + 1)) {
        const CString step = slash < 0 ? path : path.Left(slash);
        const DWORD attributes = GetFileAttributesW(step);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
        if (slash < 0)
            return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
}

} // namespace

bool IsSystemProgram(const CString& data)
{
    CString program;
    if (!ExpandSystemVariables(ProgramOf(data), program) || !IsCanonicalFullPath(program))
        return false;
    bool inside = false;
    for (const CString& folder : SystemProgramFolders())
        inside = inside || (program.GetLength() > folder.GetLength() + 1 &&
                            program.Left(folder.GetLength() + 1).CompareNoCase(folder + L"\\") == 0);
    return inside && IsPlainPathDown(program);
}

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
