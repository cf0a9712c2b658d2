// CBackup: room for a backup, the backup, its restore and its deletion.
#include "service/options/Backup.h"
#include "service/options/BackupFolder.h"
#include "service/options/BackupManifest.h"
#include "service/options/OptionsRefusal.h"
#include "foundation/AdminOnlyFolder.h"
#include "foundation/CPUInfo.h"
#include "foundation/EnumProcess.h"
#include "foundation/Guard.h"
#include "foundation/UserContext.h"
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const wchar_t kStartBackup[] = L"options 9 (start backup)";
const wchar_t kRestoreBackup[] = L"options 10 (restore backup)";
const wchar_t kDeleteBackup[] = L"options 11 (delete backup)";
const wchar_t kNoBackupFolder[] = L"the folder is no backup folder of the service under OrlidenBackup";

bool FolderExists(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CBackup::CBackup()
    : m_restart([] {
          // Only stored here; RestoreBackup runs it after a successful restore when a restart is
          // asked for.
          CEnumProcess processes;
          processes.KillExplorer();
          processes.RebootSystem(0);
      })
{
}

// Reads the number between the last colon and the first "GBytes" after the drive's name. For the
// drive "C:" and a report such as "C: free: 12.5 GBytes", the cut text is "C: free: 12.5 ", the
// part after its last colon is 12.5 once blanks are gone, and the result is 12.5. The last colon
// is needed because the drive's name has one too. A drive not found gives 0.0, which
// CheckBackupSpace turns into no room.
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
        GetRegistryFileList();
        CCPUInfo info;
        double freeGBytes = FreeGBytesOfReport(info.GetHardDiskStatus(), info.GetRootDrive());
        long long hives = 0;
        for (INT64 i = 0; i < GetHiveCount(); ++i) {
            HIVE_RECORD hive = GetHiveRecord(i);
            if (!hive.strFilePath.IsEmpty())
                hives += GetFileSize(hive.strFilePath);
        }
        return RoomForBackup(freeGBytes, hives);
    });
}

BYTE CBackup::RoomForBackup(double freeGBytes, long long hiveKilobytes)
{
    // Brings the free space to the unit of the hive sizes. For 0.5 the room is 524288: hives of
    // 519168 leave 5120 and give 1, hives of 519169 leave 5119 and give 0.
    const long long room = static_cast<long long>(freeGBytes * 1024 * 1024);
    return room - hiveKilobytes > 5119 ? 1 : 0;
}

BYTE CBackup::StartBackup(LPCWSTR folder)
{
    return Guarded({L"CBackup::StartBackup "}, BYTE(0), [&]() -> BYTE {
        // Tested first, so a refused folder leaves the disk and the running Explorer untouched.
        if (!IsServiceBackupFolderPath(folder)) {
            LogOptionsRefusal(kStartBackup, kNoBackupFolder);
            return 0;
        }
        const CString base = BackupBaseFolder();
        if (!FolderExists(base) && !MakeAdminOnlyFolder(base)) {
            LogOptionsRefusal(kStartBackup, L"OrlidenBackup cannot be made");
            return 0;
        }
        CEnumProcess processes;
        // KillExplorer is called only when the first test holds, and the flag is set only when it
        // reports success, so the code below restarts only what was ended here.
        const bool explorerEnded = !CCPUInfo().IsVistaNormalBoot() && processes.KillExplorer();
        const CString installFolder = CCPUInfo().GetRCInstallPath();
        // When SearchFiles fails no copy is attempted, but the code goes on instead of returning,
        // so that an ended Explorer is started again.
        BYTE saved = SearchFiles() ? MakeBKFiles(folder) : 0;
        std::vector<CString> copies;
        for (INT64 i = 0; i < GetHiveCount(); ++i) {
            HIVE_RECORD hive = GetHiveRecord(i);
            // Only hives marked as saved are listed. The name is the key name plus .bk, for
            // example SYSTEM.bk, and RestoreBackup builds it the same way, so the two must change
            // together.
            if (hive.bSaved)
                copies.push_back(hive.strKeyName + L".bk");
        }
        // With no copies no manifest is written, and the backup counts as failed.
        const bool listed = !copies.empty() && CBackupManifest::Write(folder, copies);
        // Runs before the result is judged, so the user gets the desktop back after a failed
        // backup too.
        if (explorerEnded) {
            CUserContext user;
            user.LaunchAsLoggedOnUser(CCPUInfo().GetWindowsDir() + L"\\Explorer.exe", L"", L"explorer.exe", 0);
            CString tray = installFolder;
            // An empty install folder gets no backslash, which would otherwise point the path at
            // the root of the current drive.
            if (!tray.IsEmpty() && tray.Right(1) != L"\\")
                tray += L"\\";
            user.LaunchAsLoggedOnUser(tray + L"VTRSysTray.exe", L"", L"explorer.exe", 0);
        }
        if (!saved || !listed) {
            // When both went wrong, the missing manifest is the reason logged.
            LogOptionsRefusal(kStartBackup, listed ? L"not every hive was saved" : L"no manifest of saved hives written");
            return 0;
        }
        return 1;
    });
}

// Works in two passes: the loop first checks every hive copy present against the manifest, and
// only then does RestoreBackUp, a different method spelled with a capital U, act on the folder.
// One copy that fails the check refuses the whole restore before anything has been registered.
BYTE CBackup::RestoreBackup(LPCWSTR folder, BYTE restart)
{
    return Guarded({L"CBackup::RestoreBackup "}, BYTE(0), [&]() -> BYTE {
        CBackupManifest manifest;
        if (!IsServiceBackupFolderPath(folder) || !FolderExists(folder)) {
            LogOptionsRefusal(kRestoreBackup, kNoBackupFolder);
            return 0;
        }
        if (!manifest.Read(folder)) {
            LogOptionsRefusal(kRestoreBackup, L"the folder holds no manifest of the service");
            return 0;
        }
        GetRegistryFileList();
        bool anyCopy = false;
        for (INT64 i = 0; i < GetHiveCount(); ++i) {
            HIVE_RECORD hive = GetHiveRecord(i);
            CString copy = hive.strKeyName + L".bk";
            // A hive without a copy is passed over, so a folder holding only some of the hives can
            // still be restored; anyCopy rejects one holding none.
            if (hive.strFilePath.IsEmpty() || hive.strKeyName.IsEmpty() || !IsFile(CString(folder) + L"\\" + copy))
                continue;
            if (!manifest.Proves(folder, copy)) {
                LogOptionsRefusal(kRestoreBackup, L"a hive copy is not the one the manifest lists");
                return 0;
            }
            anyCopy = true;
        }
        if (!anyCopy) {
            LogOptionsRefusal(kRestoreBackup, L"the folder holds no copy of a listed hive");
            return 0;
        }
        if (!RestoreBackUp(folder)) {
            LogOptionsRefusal(kRestoreBackup, L"the replacements could not all be registered; none is left");
            return 0;
        }
        if (restart)
            m_restart();
        return 1;
    });
}

BYTE CBackup::DeleteBackup(LPCWSTR folder)
{
    return Guarded({L"CBackup::DeleteBackup "}, BYTE(0), [&]() -> BYTE {
        CBackupManifest manifest;
        // Requiring a readable manifest as well as a fitting path keeps a folder without one from
        // being emptied.
        if (!IsServiceBackupFolderPath(folder) || !manifest.Read(folder)) {
            LogOptionsRefusal(kDeleteBackup, L"the folder is no backup folder the service wrote");
            return 0;
        }
        CString pattern;
        pattern.Format(L"%s%s", folder, L"\\*.*");
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW(pattern, &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                // Links are left alone. In a do-while loop, continue goes to the condition, so the
                // search still moves on to the next entry.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    continue;
                CString entry = CString(folder) + L"\\" + found.cFileName;
                // DeleteFileW fails on a read-only file, so that one attribute is cleared and the
                // others are kept.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                    SetFileAttributesW(entry, found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
                // Also called for "." and ".." and for subfolders, where it fails without effect
                // because it deletes no directories.
                DeleteFileW(entry);
            } while (FindNextFileW(find, &found));
            FindClose(find);
        }
        // Removes only an empty folder, so a link or subfolder left by the loop keeps the folder
        // in place.
        RemoveDirectoryW(folder);
        return 1;
    });
}
