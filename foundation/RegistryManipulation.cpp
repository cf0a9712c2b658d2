// CRegistryManipulation: the hive list, the backup folders and the backup.
#include "foundation/RegistryManipulation.h"
#include "foundation/AdminOnlyFolder.h"
#include "foundation/CPUInfo.h"
#include "foundation/Guard.h"
#include "foundation/Log.h"
#include "foundation/Registry.h"
#include <sys/stat.h>

namespace {

// Each value here is named by a hive's registry path, such as \REGISTRY\MACHINE\SOFTWARE, and
// holds the device path of the hive's file.
const wchar_t kHiveListKey[] = L"SYSTEM\\CurrentControlSet\\Control\\hivelist";
const wchar_t kBackupBaseName[] = L"\\OrlidenBackup";

} // namespace

// Takes the error code as an argument because the logging itself may change the thread's last
// error; callers read GetLastError before they build the line.
void CRegistryManipulation::LogFailure(const CString& line, DWORD code)
{
    Guarded({L"CRegistryManipulation::LogFailure"}, [&] {
        AddLogEntry(line);
        CString text;
        text.Format(L"Error Code : %d", static_cast<int>(code));
        AddLogEntry(text);
    });
}

bool CRegistryManipulation::IsFile(const CString& path)
{
    return Guarded({L"CRegistryManipulation::IsFile"}, false, [&] {
        // An empty path counts as missing. GetRegistryFileList leaves such paths in the records it
        // skips and where no drive matched.
        DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path);
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    });
}

HIVE_RECORD CRegistryManipulation::GetHiveRecord(INT64 index) const
{
    return Guarded({L"CRegistryManipulation::GetHiveRecord"}, HIVE_RECORD(), [&] {
        // Checked against the vector itself, not m_nHiveCount, which is set before the vector is
        // resized. An index outside it gives an empty record.
        bool inRange = index >= 0 && index < static_cast<INT64>(m_hives.size());
        return inRange ? m_hives[static_cast<size_t>(index)] : HIVE_RECORD();
    });
}

BYTE CRegistryManipulation::CreateBackupFolder(CString& folderPath, CString& folderName)
{
    return Guarded({L"CRegistryManipulation::CreateBackupFolder"}, BYTE(0), [&]() -> BYTE {
        CCPUInfo info;
        CString base = info.GetWindowsDir() + kBackupBaseName;
        // -1 means that the base folder is missing or is no folder; 0 is an existing one without
        // subfolders. A failure here is only logged, as the dated folder below decides the result.
        if (GetCountSubDirectories(base) == -1 && !MakeAdminOnlyFolder(base)) {
            DWORD error = GetLastError();
            LogFailure(L"Error caught in CRegistryManipulation::CreateBackupFolder > " + base, error);
        }
        SYSTEMTIME now = info.GetCurrSystemTime();
        // The numbers are not padded: 5 March 2024, 14:07 gives 5-3-2024_14-7. Two calls within
        // one minute give the same name.
        folderName.Format(L"%u%s%u%s%u%s%u%s%u", now.wDay, L"-", now.wMonth, L"-", now.wYear, L"_", now.wHour, L"-",
                          now.wMinute);
        folderPath.Format(L"%s%s%s", base.GetString(), L"\\", folderName.GetString());
        if (!MakeAdminOnlyFolder(folderPath)) {
            DWORD error = GetLastError();
            LogFailure(L"Error caught in CRegistryManipulation::CreateBackupFolder > " + folderPath, error);
            return 0;
        }
        return 1;
    });
}

int CRegistryManipulation::GetCountSubDirectories(LPCWSTR folder)
{
    return Guarded({L"CRegistryManipulation::GetCountSubDirectories"}, -1, [&] {
        DWORD attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return -1;
        int count = 0;
        CFileFind find;
        BOOL more = find.FindFile(CString(folder) + L"/*.*");
        while (more) {
            // FindNextFile must run before the entry's attributes can be read, and it returns
            // FALSE while delivering the last entry. So the entry is counted after the call,
            // whatever the call returned.
            more = find.FindNextFile();
            if (find.IsDirectory() && !find.IsDots())
                ++count;
        }
        return count;
    });
}

void CRegistryManipulation::CreateDriveMapping()
{
    Guarded({L"CRegistryManipulation::CreateDriveMapping"}, [&] {
        // The two arrays run in parallel: a drive and its device name share one index. Both are
        // emptied first so that a repeated call adds no duplicates.
        m_arrDrives.RemoveAll();
        m_arrDeviceNames.RemoveAll();
        wchar_t drives[256] = {};
        GetLogicalDriveStringsW(ARRAYSIZE(drives) - 1, drives);
        // The buffer holds texts one after another, each with its own terminator, and an empty
        // text ends the list. Each step skips one text and its terminator.
        for (LPCWSTR drive = drives; *drive; drive += wcslen(drive) + 1) {
            // QueryDosDeviceW wants the drive without its backslash, C: and not C:\.
            CString letter = CString(drive).SpanExcluding(L"\\");
            wchar_t device[100] = {};
            // A drive without a device name would match every path.
            if (QueryDosDeviceW(letter, device, ARRAYSIZE(device)) && device[0]) {
                m_arrDrives.Add(letter);
                m_arrDeviceNames.Add(CString(device));
            }
        }
    });
}

CString CRegistryManipulation::GetLogicalPath(const CString& devicePath)
{
    return Guarded({L"CRegistryManipulation::GetLogicalPath"}, CString(), [&] {
        // The device name as a whole component: \Device\HarddiskVolume1 must
        // not claim \Device\HarddiskVolume10\...
        for (INT_PTR i = 0; i < m_arrDeviceNames.GetSize(); ++i) {
            int at = devicePath.Find(m_arrDeviceNames[i] + L"\\");
            // The search included the backslash, but only the device name is cut off. With C:
            // mapped to \Device\HarddiskVolume2, \Device\HarddiskVolume2\Windows\x becomes
            // C:\Windows\x.
            if (at >= 0)
                return m_arrDrives[i] + devicePath.Mid(at + m_arrDeviceNames[i].GetLength());
        }
        return CString();
    });
}

// Fills the hive list that SearchFiles and MakeBKFiles work on, so it has to run before them.
// Calling it again starts the list afresh.
void CRegistryManipulation::GetRegistryFileList()
{
    Guarded({L"CRegistryManipulation::GetRegistryFileList"}, [&] {
        m_hives.clear();
        m_nHiveCount = 0;
        CRegistry registry;
        registry.Set64BitView(TRUE);
        CStringArray names;
        registry.EnumValues(kHiveListKey, names, HKEY_LOCAL_MACHINE);
        m_nHiveCount = names.GetSize();
        // Must come before the loop, where GetLogicalPath reads the drive arrays.
        CreateDriveMapping();
        // One record for each value name, so that record i belongs to name i. The names skipped
        // below keep a default record and still count in m_nHiveCount.
        m_hives.resize(static_cast<size_t>(m_nHiveCount));
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            const CString& name = names[i];
            if (name.Find(L"HARDWARE") >= 0 || name.Find(L"SYSTEM") >= 0)
                continue;
            HIVE_RECORD& hive = m_hives[static_cast<size_t>(i)];
            CString devicePath;
            registry.Get(kHiveListKey, name, devicePath, HKEY_LOCAL_MACHINE);
            hive.strFilePath = GetLogicalPath(devicePath);
            if (name.Find(L"MACHINE") >= 0)
                hive.strRootName = L"HKEY_LOCAL_MACHINE";
            if (name.Find(L"USER") >= 0)
                hive.strRootName = L"HKEY_USERS";
            // \REGISTRY\MACHINE\SOFTWARE ends up as root HKEY_LOCAL_MACHINE and key SOFTWARE,
            // \REGISTRY\USER\.DEFAULT as HKEY_USERS and .DEFAULT.
            hive.strKeyName = name.Mid(name.ReverseFind(L'\\') + 1);
        }
    });
}

// Sets the bExists flags by which MakeBKFiles picks its hives, so it belongs between
// GetRegistryFileList and MakeBKFiles. The result 1 says only that the list has records, not that
// a file was found.
BYTE CRegistryManipulation::SearchFiles()
{
    return Guarded({L"CRegistryManipulation::SearchFiles"}, BYTE(0), [&]() -> BYTE {
        for (HIVE_RECORD& hive : m_hives)
            hive.bExists = IsFile(hive.strFilePath);
        return m_hives.empty() ? 0 : 1;
    });
}

BYTE CRegistryManipulation::MakeBKFiles(LPCWSTR backupFolder)
{
    return Guarded({L"CRegistryManipulation::MakeBKFiles"}, BYTE(0), [&]() -> BYTE {
        if (m_hives.empty())
            return 0;
        // Whoever named the folder, the copies go only into one that ordinary users cannot open.
        if (!MakeAdminOnlyFolder(backupFolder)) {
            DWORD error = GetLastError();
            LogFailure(CString(L"Error caught in CRegistryManipulation::MakeBKFiles > ") + backupFolder, error);
            return 0;
        }
        bool allSaved = true, anySaved = false;
        for (HIVE_RECORD& hive : m_hives) {
            // A record without a file is no failure: it loses its paths and leaves allSaved
            // untouched.
            if (hive.bExists != 1) {
                hive.bSaved = 0;
                hive.strFilePath.Empty();
                hive.strBackupPath.Empty();
                continue;
            }
            hive.strBackupPath = GetBackupFilePath(backupFolder, hive.strKeyName);
            hive.bSaved =
                !hive.strBackupPath.IsEmpty() && CopyRegFile(hive.strRootName, hive.strKeyName, hive.strBackupPath);
            if (!hive.bSaved) {
                AddLogEntry(L"Error caught in CRegistryManipulation::MakeBKFiles > " + hive.strRootName + L"\\" +
                            hive.strKeyName + L" not saved to " + hive.strBackupPath);
                // A backup path left in a record thus means that its copy was made.
                hive.strBackupPath.Empty();
            }
            allSaved = allSaved && hive.bSaved;
            anySaved = anySaved || hive.bSaved;
        }
        // One failed hive makes the result 0, though the copies already made stay, with their
        // records marked as saved. anySaved is needed because allSaved is still true when every
        // record was skipped.
        return allSaved && anySaved ? 1 : 0;
    });
}

CString CRegistryManipulation::GetBackupFilePath(LPCWSTR backupFolder, LPCWSTR keyName)
{
    return Guarded({L"CRegistryManipulation::GetBackupFilePath"}, CString(),
                   [&] { return CString(backupFolder) + L"\\" + keyName + L".bk"; });
}

BYTE CRegistryManipulation::CopyRegFile(LPCWSTR rootName, LPCWSTR keyName, LPCWSTR backupPath)
{
    return Guarded({L"CRegistryManipulation::CopyRegFile"}, BYTE(0), [&]() -> BYTE {
        CRegistry registry;
        registry.Set64BitView(TRUE);
        HKEY root = registry.GetHiveByName(rootName);
        // An unknown root name ends in 0 before any save is tried.
        return root && registry.SaveRegKeyPath(root, keyName, backupPath) ? 1 : 0;
    });
}

DWORD CRegistryManipulation::GetFileSize(LPCWSTR path)
{
    return Guarded({L"CRegistryManipulation::GetFileSize"}, DWORD(0), [&]() -> DWORD {
        struct _stat status {};
        if (_wstat(path, &status) != 0)
            return 0;
        // Whole kilobytes, rounded down: 1535 bytes give 1. A file under 1024 bytes gives 0, just
        // as a failed query does.
        return static_cast<DWORD>(status.st_size) / 1024;
    });
}
