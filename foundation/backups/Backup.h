// CBackup: the full registry backups of "%windir%\OrlidenBackup", for the
// main program (in process, as an administrator or before Vista) and for the
// service (options codes 8 to 11, for a standard user). Every folder it is
// given must be a backup folder (BackupFolder.h); anything else is refused
// with a line through the steps' refusal writer and result 0. A backup holds
// the ".bk" copies of the hives with the manifest that proves them
// (BackupManifest.h); only such a folder is restored or deleted.
//
// The object keeps the hive list it last built: the service builds it with
// code 8 for the following code 9; the main program calls
// GetRegistryFileList itself before StartBackup.
#pragma once
#include "foundation/backups/RegistryManipulation.h"
#include <functional>

class CBackup : public CRegistryManipulation {
public:
    enum class Operation { StartBackup, RestoreBackup, DeleteBackup };

    // What the operations do outside the hive files: Explorer is ended while
    // the hives are saved (endExplorer: true when it was ended) and started
    // again with the tray program afterwards; a confirmed restore restarts
    // Windows; refusals are written by refuse. Tests put their own in place.
    struct Steps {
        std::function<bool()> endExplorer;
        std::function<void()> startExplorer;
        std::function<void()> restartWindows;
        std::function<void(Operation, LPCWSTR reason)> refuse;
    };
    // The main program's: Explorer ended and started again in the user's own
    // session (CEnumProcess, the tray program through CUserContext), the
    // refusals in the program log.
    static Steps ProgramSteps();
    // What every build's restart is: Explorer ended, Windows restarted, forced.
    static void EndExplorerAndRestart();
    // The tray program of the install folder, started after Explorer.
    static CString TrayProgramPath();

    explicit CBackup(Steps steps = ProgramSteps());
    void SetSteps(Steps steps) { m_steps = std::move(steps); }

    // Code 8: 1 when the system drive keeps at least 5120 units (free GB as
    // the drive report prints it, times 1048576) after the hive files.
    BYTE CheckBackupSpace();
    // Saves every hive of the hive list into folder (it and OrlidenBackup
    // made admin-only when missing) with the manifest beside the copies. 1
    // only when every existing hive was saved and the manifest written; on a
    // failure a folder this call made is removed again with what it holds.
    BYTE StartBackup(LPCWSTR folder);
    // Registers the replacement of the hives by the folder's copies at the
    // next start, only when the manifest proves every copy; each registration
    // is checked and all are taken back on a failure. Windows is restarted
    // only when restart is set (the user confirmed it) and the registrations
    // stand. 1 when they stand. Asks nothing: the caller has asked the user.
    BYTE RestoreBackup(LPCWSTR folder, BYTE restart);
    // Deletes the files of a backup (a folder holding a manifest), read-only
    // ones too, then the folder. 1 only when the folder itself is gone.
    BYTE DeleteBackup(LPCWSTR folder);
    // The sub-folder of backupFolder created longest before reference (local
    // time), other than skip, into oldest; empty when none was created before
    // it (a clock set back). True when the folder could be walked.
    BYTE GetMinMaxBackup(LPCWSTR backupFolder, const SYSTEMTIME& reference, CString& oldest, LPCWSTR skip = L"");

    // The free space of the drive report for drive ("C:"), in decimal GB.
    static double FreeGBytesOfReport(const CString& report, const CString& drive);
    // Code 8's answer for that free space and the hive files' KB: 1 when
    // 5120 or more units stay.
    static BYTE RoomForBackup(double freeGBytes, long long hiveKilobytes);

private:
    Steps m_steps;
};
