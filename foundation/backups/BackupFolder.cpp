// The registry backup folders of the service.
#include "foundation/backups/BackupFolder.h"
#include "foundation/sysinfo/CPUInfo.h"

namespace {

// digits, at least min and at most max of them, from at; at moves past them.
bool Digits(const CString& text, int& at, int min, int max)
{
    int count = 0;
    // Stops after max digits, so a surplus digit is left for the next check to reject.
    while (at < text.GetLength() && text[at] >= L'0' && text[at] <= L'9' && count < max) {
        ++at;
        ++count;
    }
    return count >= min;
}

bool Char(const CString& text, int& at, wchar_t ch)
{
    if (at >= text.GetLength() || text[at] != ch)
        return false;
    ++at;
    return true;
}

// Each check moves at onward for the next, so their order is the name's layout: "7-3-2024_9-5"
// passes, while "007-3-2024_9-5" fails at the first hyphen. The digit counts are checked, not the
// calendar ranges, and the final comparison rejects trailing text.
bool IsBackupName(const CString& name)
{
    int at = 0;
    return Digits(name, at, 1, 2) && Char(name, at, L'-') && Digits(name, at, 1, 2) && Char(name, at, L'-') &&
           Digits(name, at, 4, 4) && Char(name, at, L'_') && Digits(name, at, 1, 2) && Char(name, at, L'-') &&
           Digits(name, at, 1, 2) && at == name.GetLength();
}

bool IsReparsePoint(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

CString BackupBaseFolder()
{
    return CCPUInfo().GetWindowsDir() + L"\\OrlidenBackup";
}

// The numbers are unpadded and go no finer than the minute: 7 March 2024, 09:05 gives
// "7-3-2024_9-5", and a second call in that minute gives the same name. The format must stay one
// IsBackupName accepts.
CString BackupFolderName(const SYSTEMTIME& localTime)
{
    CString name;
    name.Format(L"%u%s%u%s%u%s%u%s%u", localTime.wDay, L"-", localTime.wMonth, L"-", localTime.wYear, L"_",
                localTime.wHour, L"-", localTime.wMinute);
    return name;
}

bool IsServiceBackupFolderPath(const CString& path)
{
    wchar_t full[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    // A length of MAX_PATH or more means the result did not fit. The comparison lets through only
    // a path that is already in full form, so relative paths, ".." parts and forward slashes are
    // refused.
    if (length == 0 || length >= MAX_PATH || path.CompareNoCase(full) != 0)
        return false;
    const int slash = path.ReverseFind(L'\\');
    const CString base = BackupBaseFolder();
    if (slash < 0 || path.Left(slash).CompareNoCase(base) != 0 || !IsBackupName(path.Mid(slash + 1)))
        return false;
    // A path that does not exist is no reparse point, so a folder still to be made passes.
    return !IsReparsePoint(base) && !IsReparsePoint(path);
}
