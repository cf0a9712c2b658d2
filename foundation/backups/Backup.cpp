// CBackup: room for a backup, the backup, its restore and its deletion.
#include "foundation/backups/Backup.h"
#include "foundation/backups/AdminOnlyFolder.h"
#include "foundation/backups/BackupFolder.h"
#include "foundation/backups/BackupManifest.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/processes/EnumProcess.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/processes/UserContext.h"
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Operation = CBackup::Operation;
const wchar_t kNoBackupFolder[] = L"the folder is no backup folder of the service under OrlidenBackup";

// False also when the attributes cannot be read, so a folder the caller may not query counts as
// missing.
bool FolderExists(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Deletes the files of folder (read-only ones too; reparse points and
// sub-folders left), then the folder; true when the folder is gone.
bool DeleteFolderAndFiles(LPCWSTR folder)
{
    CString pattern;
    pattern.Format(L"%s%s", folder, L"\\*.*");
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // The "." and ".." entries carry the directory attribute and are passed over here too;
            // continue still runs FindNextFileW in the loop condition.
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
                continue;
            CString entry = CString(folder) + L"\\" + found.cFileName;
            // DeleteFileW refuses a read-only file, so that one attribute is cleared first and the
            // others are kept.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(entry, found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            DeleteFileW(entry);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    // RemoveDirectoryW fails while anything is left inside, so a skipped sub-folder makes the
    // result false; a folder that was already absent counts as gone.
    return RemoveDirectoryW(folder) || !FolderExists(folder);
}

} // namespace

void CBackup::EndExplorerAndRestart()
{
    CEnumProcess processes;
    processes.KillExplorer();
    processes.RebootSystem(0);
}

// The separator is added only when the install path lacks one; an empty path stays empty and gives
// the bare program name.
CString CBackup::TrayProgramPath()
{
    CString tray = CCPUInfo().GetRCInstallPath();
    if (!tray.IsEmpty() && tray.Right(1) != L"\\")
        tray += L"\\";
    return tray + L"VTRSysTray.exe";
}

CBackup::Steps CBackup::ProgramSteps()
{
    return {
        [] { return CEnumProcess().KillExplorer() != 0; },
        [] {
            CEnumProcess().RestoreExplorer();
            CUserContext().LaunchAndWait(TrayProgramPath(), 0);
        },
        EndExplorerAndRestart,
        [](Operation operation, LPCWSTR reason) {
            // Indexed by the Operation value, so the order here must follow the enum's:
            // StartBackup, RestoreBackup, DeleteBackup.
            static const LPCWSTR names[] = {L"CBackup::StartBackup: ", L"CBackup::RestoreBackup: ",
                                            L"CBackup::DeleteBackup: "};
            AddLogEntry(L"%s%s", names[static_cast<int>(operation)], reason);
        },
    };
}

CBackup::CBackup(Steps steps) : m_steps(std::move(steps)) {}

// Takes the number between the last colon before "GBytes" and that word, searching from the
// drive's first mention. For "C:" in "C: Free: 12.5 GBytes" the text between is "C: Free: 12.5 ",
// cut to " 12.5 " and then "12.5", giving 12.5. A missing drive or unit gives 0.0, which
// RoomForBackup answers with 0.
double CBackup::FreeGBytesOfReport(const CString& report, const CString& drive)
{
    int start = report.Find(drive);
    if (drive.IsEmpty() || start < 0)
        return 0.0;
    int end = report.Find(L"GBytes", start);
    if (end < 0)
        return 0.0;
    CString between = report.Mid(start, end - start);
    between = between.Mid(between.ReverseFind(L':') + 1);
    between.Remove(L' ');
    return wcstod(between, nullptr);
}

BYTE CBackup::CheckBackupSpace()
{
    return Guarded({L"CBackup::CheckBackupSpace "}, BYTE(0), [&]() -> BYTE {
        // Builds the hive list that the sum below walks and that a later StartBackup on the same
        // object relies on.
        GetRegistryFileList();
        CCPUInfo info;
        double freeGBytes = FreeGBytesOfReport(info.GetHardDiskStatus(), info.GetRootDrive());
        long long hives = 0;
        for (INT64 i = 0; i < GetHiveCount(); ++i) {
            HIVE_RECORD hive = GetHiveRecord(i);
            // A hive without a file path takes no room and is left out of the sum.
            if (!hive.strFilePath.IsEmpty())
                hives += GetFileSize(hive.strFilePath);
        }
        return RoomForBackup(freeGBytes, hives);
    });
}

BYTE CBackup::RoomForBackup(double freeGBytes, long long hiveKilobytes)
{
    // Scales the free space to the unit of the hive sum. With 1.0 free the room is 1048576: hives
    // of 1043456 leave 5120 and give 1, hives of 1043457 leave 5119 and give 0. The difference is
    // signed, so hives larger than the room give 0 as well.
    const long long room = static_cast<long long>(freeGBytes * 1024 * 1024);
    return room - hiveKilobytes > 5119 ? 1 : 0;
}

// Refuses first whatever can be refused without side effects, then ends Explorer, saves the hives,
// writes the manifest and starts Explorer again before judging the outcome. It uses the hive list
// already in the object and does not build one, so CheckBackupSpace or GetRegistryFileList must
// have run before.
BYTE CBackup::StartBackup(LPCWSTR folder)
{
    return Guarded({L"CBackup::StartBackup "}, BYTE(0), [&]() -> BYTE {
        if (!IsServiceBackupFolderPath(folder)) {
            m_steps.refuse(Operation::StartBackup, kNoBackupFolder);
            return 0;
        }
        if (GetHiveCount() == 0) {
            // The two reasons tell a list that was read but is empty from one that was not read at
            // all.
            m_steps.refuse(Operation::StartBackup,
                           HiveListRead() ? L"the system's hive list names no registry hive files"
                                          : L"no hive list: the room for the backup was not asked for first");
            return 0;
        }
        const CString base = BackupBaseFolder();
        // The parent comes first, since CreateDirectoryW makes only the last part of a path. An
        // OrlidenBackup that already exists is used as it is, without setting its DACL again.
        if (!FolderExists(base) && !MakeAdminOnlyFolder(base)) {
            m_steps.refuse(Operation::StartBackup, L"OrlidenBackup cannot be made");
            return 0;
        }
        // Noted before MakeBKFiles can create the folder; afterwards a new folder could not be
        // told from an older one, and a failure might delete an earlier backup.
        const bool madeHere = !FolderExists(folder);
        const bool explorerEnded = m_steps.endExplorer();
        // When SearchFiles fails nothing is copied and saved stays 0, but the code runs on so that
        // Explorer is started again below.
        BYTE saved = SearchFiles() ? MakeBKFiles(folder) : 0;
        std::vector<CString> copies;
        for (INT64 i = 0; i < GetHiveCount(); ++i) {
            HIVE_RECORD hive = GetHiveRecord(i);
            // Only hives marked as saved go into the manifest; the name must be built as
            // RestoreBackup builds it, key name plus ".bk".
            if (hive.bSaved)
                copies.push_back(hive.strKeyName + L".bk");
        }
        // With no copies no manifest is written, so a backup of nothing counts as a failure.
        const bool listed = !copies.empty() && CBackupManifest::Write(folder, copies);
        // Comes before the failure return so that Explorer is back either way, and only if this
        // call ended it.
        if (explorerEnded)
            m_steps.startExplorer();
        if (!saved || !listed) {
            // When both went wrong the missing manifest is the reason given.
            m_steps.refuse(Operation::StartBackup, listed ? L"not every hive was saved" : L"no manifest of saved hives written");
            // A half backup is no backup: what this call made goes again.
            if (madeHere && FolderExists(folder))
                DeleteFolderAndFiles(folder);
            return 0;
        }
        return 1;
    });
}

// Checks every copy against the manifest before it registers anything, so one bad copy stops the
// whole restore with nothing to take back. The restart comes last, once RestoreBackUp has reported
// success.
BYTE CBackup::RestoreBackup(LPCWSTR folder, BYTE restart)
{
    return Guarded({L"CBackup::RestoreBackup "}, BYTE(0), [&]() -> BYTE {
        CBackupManifest manifest;
        if (!IsServiceBackupFolderPath(folder) || !FolderExists(folder)) {
            m_steps.refuse(Operation::RestoreBackup, kNoBackupFolder);
            return 0;
        }
        if (!manifest.Read(folder)) {
            m_steps.refuse(Operation::RestoreBackup, L"the folder holds no manifest of the service");
            return 0;
        }
        // Built afresh, so the copies are matched with the hives this system has now, not with
        // those of an earlier call.
        GetRegistryFileList();
        bool anyCopy = false;
        for (INT64 i = 0; i < GetHiveCount(); ++i) {
            HIVE_RECORD hive = GetHiveRecord(i);
            CString copy = hive.strKeyName + L".bk";
            // A hive without a copy in the folder is passed over, not refused; anyCopy below
            // catches the folder where that holds for all of them.
            if (hive.strFilePath.IsEmpty() || hive.strKeyName.IsEmpty() || !IsFile(CString(folder) + L"\\" + copy))
                continue;
            // False for a copy the manifest does not list as well as for one whose bytes have
            // changed.
            if (!manifest.Proves(folder, copy)) {
                m_steps.refuse(Operation::RestoreBackup, L"a hive copy is not the one the manifest lists");
                return 0;
            }
            anyCopy = true;
        }
        if (!anyCopy) {
            m_steps.refuse(Operation::RestoreBackup, L"the folder holds no copy of a listed hive");
            return 0;
        }
        if (!RestoreBackUp(folder)) {
            m_steps.refuse(Operation::RestoreBackup, L"the replacements could not all be registered; none is left");
            return 0;
        }
        if (restart)
            m_steps.restartWindows();
        return 1;
    });
}

BYTE CBackup::DeleteBackup(LPCWSTR folder)
{
    return Guarded({L"CBackup::DeleteBackup "}, BYTE(0), [&]() -> BYTE {
        CBackupManifest manifest;
        // The manifest only has to be readable here; the copies are not hashed, so a backup with
        // damaged copies can still be deleted.
        if (!IsServiceBackupFolderPath(folder) || !manifest.Read(folder)) {
            m_steps.refuse(Operation::DeleteBackup, L"the folder is no backup folder the service wrote");
            return 0;
        }
        return DeleteFolderAndFiles(folder) ? 1 : 0;
    });
}

// Walks the folder once and keeps the path with the largest age so far. With the reference on day
// 10 and folders created on days 3, 7 and 12, the ages are 7 and 3 days, day 12 is passed over,
// and the folder of day 3 is returned.
BYTE CBackup::GetMinMaxBackup(LPCWSTR backupFolder, const SYSTEMTIME& reference, CString& oldest, LPCWSTR skip)
{
    return Guarded({L"CBackup::GetMinMaxBackup "}, BYTE(0), [&]() -> BYTE {
        oldest.Empty();
        FILETIME referenceTime{};
        if (!SystemTimeToFileTime(&reference, &referenceTime))
            return 0;
        // Joined into one 64-bit count of 100-nanosecond steps, so that ages can be had by plain
        // subtraction.
        const ULONGLONG now = (ULONGLONG(referenceTime.dwHighDateTime) << 32) | referenceTime.dwLowDateTime;
        CString pattern;
        pattern.Format(L"%s%s", backupFolder, L"\\*.*");
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW(pattern, &found);
        // An unreadable folder gives 0, whereas a folder without a fitting sub-folder gives 1 with
        // oldest empty; callers must check both.
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        ULONGLONG largestAge = 0;
        do {
            const CString name = found.cFileName;
            if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            const CString path = CString(backupFolder) + L"\\" + name;
            // The default skip is an empty string, which equals no path, so nothing is left out
            // then.
            if (skip && path.CompareNoCase(skip) == 0)
                continue;
            FILETIME created{};
            // Creation times come in UTC while the reference is local time, so they are converted
            // before comparing.
            if (!FileTimeToLocalFileTime(&found.ftCreationTime, &created))
                continue;
            const ULONGLONG then = (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
            // The values are unsigned: without the first test a folder newer than the reference
            // would wrap round to a huge age and win. Of equal ages the first one found stays.
            if (then < now && now - then > largestAge) {
                largestAge = now - then;
                oldest = path;
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
        return 1;
    });
}
