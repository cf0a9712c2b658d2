// CBackup: the service's side of the main program's full registry backup
// (options codes 8 to 11). The service keeps one object, so the hive list that
// code 8 builds serves the following code 9. Every folder it is given must be
// a service backup folder (BackupFolder.h); anything else is refused with a
// line in the service log and result 0.
#pragma once
#include "foundation/RegistryManipulation.h"
#include <functional>

class CBackup : public CRegistryManipulation {
public:
    CBackup();

    // Code 8: 1 when the system drive keeps at least 5120 units (free GB as
    // the drive report prints it, times 1048576) after the hive files.
    BYTE CheckBackupSpace();
    // Code 9: saves every hive of the last code 8's list into folder (made
    // admin-only when missing) with the manifest beside the copies. 1 only
    // when every existing hive was saved and the manifest written.
    BYTE StartBackup(LPCWSTR folder);
    // Code 10: registers the replacement of the hives by the folder's copies
    // at the next start, only when the manifest proves every copy; each
    // registration is checked and all are taken back on a failure. Windows is
    // restarted only when restart is set (the user confirmed it) and the
    // registrations stand. 1 when they stand.
    BYTE RestoreBackup(LPCWSTR folder, BYTE restart);
    // Code 11: deletes the files of a folder the service wrote (one holding a
    // manifest), then the folder when it is empty. 1 when the walk ran.
    BYTE DeleteBackup(LPCWSTR folder);

    // What a restart does: Explorer is ended and Windows restarted, forced.
    // Tests put their own in its place.
    void SetRestart(std::function<void()> restart) { m_restart = std::move(restart); }

    // The free space of the drive report for drive ("C:"), in decimal GB.
    static double FreeGBytesOfReport(const CString& report, const CString& drive);
    // Code 8's answer for that free space and the hive files' KB: 1 when
    // 5120 or more units stay.
    static BYTE RoomForBackup(double freeGBytes, long long hiveKilobytes);

private:
    std::function<void()> m_restart;
};
