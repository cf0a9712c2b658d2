// CRegistryManipulation: the hive list, the backup folders and the backup.
#include "foundation/backups/RegistryManipulation.h"
#include "foundation/backups/AdminOnlyFolder.h"
#include "foundation/backups/BackupFolder.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include <sys/stat.h>

// The code is a parameter because building the line or writing to the log may change the thread's
// last error; callers read GetLastError first.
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
    return Guarded({L"CRegistryManipulation::IsFile"}, false, [&] { return IsHiveFile(path); });
}

HIVE_RECORD CRegistryManipulation::GetHiveRecord(INT64 index) const
{
    return Guarded({L"CRegistryManipulation::GetHiveRecord"}, HIVE_RECORD(), [&] {
        // The range is checked on the signed index, before the cast would turn a negative one into
        // a huge position.
        bool inRange = index >= 0 && index < static_cast<INT64>(m_hives.size());
        return inRange ? m_hives[static_cast<size_t>(index)] : HIVE_RECORD();
    });
}

BYTE CRegistryManipulation::CreateBackupFolder(CString& folderPath, CString& folderName)
{
    return Guarded({L"CRegistryManipulation::CreateBackupFolder"}, BYTE(0), [&]() -> BYTE {
        CCPUInfo info;
        CString base = BackupBaseFolder();
        // -1 means that the base folder does not exist yet. A failure to make it is only logged;
        // the result depends on the dated folder below.
        if (GetCountSubDirectories(base) == -1 && !MakeAdminOnlyFolder(base)) {
            DWORD error = GetLastError();
            LogFailure(L"Error caught in CRegistryManipulation::CreateBackupFolder > " + base, error);
        }
        SYSTEMTIME now = info.GetCurrSystemTime();
        // The name goes down to the minute, so two backups begun in the same minute get the same
        // folder. Both output texts are set even when the folder then cannot be made.
        folderName = BackupFolderName(now);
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
        // This check tells a missing folder (-1) from one without sub-folders (0), which the
        // search alone would not.
        DWORD attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return -1;
        int count = 0;
        CFileFind find;
        BOOL more = find.FindFile(CString(folder) + L"/*.*");
        while (more) {
            // FindNextFile comes before the questions about the entry: it moves to the entry found
            // and returns FALSE on the last one, which is still valid and must be counted.
            more = find.FindNextFile();
            if (find.IsDirectory() && !find.IsDots())
                ++count;
        }
        return count;
    });
}

void CRegistryManipulation::CreateDriveMapping()
{
    Guarded({L"CRegistryManipulation::CreateDriveMapping"}, [&] { m_drives.Build(); });
}

// Answers from the drive map as last built, so CreateDriveMapping has to run before it.
CString CRegistryManipulation::GetLogicalPath(const CString& devicePath)
{
    return Guarded({L"CRegistryManipulation::GetLogicalPath"}, CString(),
                   [&] { return m_drives.LogicalPath(devicePath); });
}

void CRegistryManipulation::GetRegistryFileList()
{
    Guarded({L"CRegistryManipulation::GetRegistryFileList"}, [&] {
        m_hives.clear();
        m_nHiveCount = 0;
        // The map has to be rebuilt before ReadHiveList, which is given it to work with.
        CreateDriveMapping();
        m_hives = ReadHiveList(m_drives);
        m_nHiveCount = static_cast<INT64>(m_hives.size());
        // Set last, so that a list that was read and is empty can be told from one not read yet.
        m_bHiveListRead = true;
    });
}

BYTE CRegistryManipulation::SearchFiles()
{
    return Guarded({L"CRegistryManipulation::SearchFiles"}, BYTE(0), [&]() -> BYTE {
        for (HIVE_RECORD& hive : m_hives)
            hive.bExists = IsFile(hive.strFilePath);
        // The answer tells only whether there are records, not whether their files exist: it is 1
        // even when every bExists is false.
        return m_hives.empty() ? 0 : 1;
    });
}

// Relies on the bExists flags, so SearchFiles must run after GetRegistryFileList and before this.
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
            // A hive without a file is passed over and does not spoil the result. Its file path is
            // emptied too, so another backup with this object needs GetRegistryFileList again.
            if (hive.bExists != 1) {
                hive.bSaved = 0;
                hive.strFilePath.Empty();
                hive.strBackupPath.Empty();
                continue;
            }
            hive.strBackupPath = GetBackupFilePath(backupFolder, hive.strKeyName);
            hive.bSaved =
                !hive.strBackupPath.IsEmpty() && CopyRegFile(hive.strRootName, hive.strKeyName, hive.strBackupPath);
            // One failed hive does not stop the others. Its backup path is emptied after the log
            // entry, so that afterwards only saved hives carry one.
            if (!hive.bSaved) {
                AddLogEntry(L"Error caught in CRegistryManipulation::MakeBKFiles > " + hive.strRootName + L"\\" +
                            hive.strKeyName + L" not saved to " + hive.strBackupPath);
                hive.strBackupPath.Empty();
            }
            allSaved = allSaved && hive.bSaved;
            anySaved = anySaved || hive.bSaved;
        }
        // allSaved starts true and would stay so if no hive existed, hence anySaved. Two saved and
        // one missing give 1; one saved and one failed give 0; all missing give 0.
        return allSaved && anySaved ? 1 : 0;
    });
}

// The folder is expected without a closing backslash: "D:\b" and "SOFTWARE" give
// "D:\b\SOFTWARE.bk".
CString CRegistryManipulation::GetBackupFilePath(LPCWSTR backupFolder, LPCWSTR keyName)
{
    return Guarded({L"CRegistryManipulation::GetBackupFilePath"}, CString(),
                   [&] { return CString(backupFolder) + L"\\" + keyName + L".bk"; });
}

BYTE CRegistryManipulation::CopyRegFile(LPCWSTR rootName, LPCWSTR keyName, LPCWSTR backupPath)
{
    return Guarded({L"CRegistryManipulation::CopyRegFile"}, BYTE(0),
                   [&]() -> BYTE { return SaveHiveCopy(rootName, keyName, backupPath) ? 1 : 0; });
}

DWORD CRegistryManipulation::GetFileSize(LPCWSTR path)
{
    return Guarded({L"CRegistryManipulation::GetFileSize"}, DWORD(0), [&]() -> DWORD {
        struct _stat status {};
        if (_wstat(path, &status) != 0)
            return 0;
        // The division drops the remainder: 1536 bytes give 1 and 1023 give 0, so 0 can also mean
        // a file smaller than 1 KB.
        return static_cast<DWORD>(status.st_size) / 1024;
    });
}
