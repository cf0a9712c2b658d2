// CRegistryManipulation: full backups of the registry hive files and their
// restore. A backup saves every loaded hive that Windows lists under HKLM
// "SYSTEM\CurrentControlSet\Control\hivelist" (but HARDWARE and SYSTEM) with
// RegSaveKeyW into "<key name>.bk" in a dated folder of
// "%windir%\OrlidenBackup" that only SYSTEM and the Administrators may open.
// A restore registers, for every listed hive whose copy the chosen folder
// holds, the replacement of the hive file by the copy at the next start of
// Windows; the caller then restarts Windows.
//
// A backup runs GetRegistryFileList, SearchFiles and MakeBKFiles (into the
// folder of CreateBackupFolder); a restore runs GetRegistryFileList and
// RestoreBackUp.
#pragma once
#include "classlib/Afx.h"
#include "foundation/registry/HiveList.h"
#include <vector>

class CRegistryManipulation {
public:
    CRegistryManipulation() = default;
    ~CRegistryManipulation() = default;   // the records go with m_hives
    CRegistryManipulation(const CRegistryManipulation&) = delete;
    CRegistryManipulation& operator=(const CRegistryManipulation&) = delete;

    // Makes "%windir%\OrlidenBackup\<d-m-yyyy_h-m>" (local time, numbers
    // unpadded) admin-only; a folder of that name is reused. 0 when it cannot
    // be made or secured.
    BYTE CreateBackupFolder(CString& folderPath, CString& folderName);
    // The number of sub-folders of folder; -1 when it does not exist.
    int GetCountSubDirectories(LPCWSTR folder);
    // Rebuilds the hive records from the hivelist key.
    void GetRegistryFileList();
    // Sets each record's exists flag; 0 when there are no records.
    BYTE SearchFiles();
    // Saves every existing hive into backupFolder (made admin-only first).
    // 1 only when every existing hive was saved and at least one was.
    BYTE MakeBKFiles(LPCWSTR backupFolder);
    // Registers the restore of every hive whose copy backupFolder holds. 1
    // when every registration was made; otherwise 0, and none is left.
    BYTE RestoreBackUp(LPCWSTR backupFolder);
    // The file's size in KB (a 32-bit byte count / 1024); 0 when unreadable.
    DWORD GetFileSize(LPCWSTR path);

    INT64 GetHiveCount() const { return m_nHiveCount; }
    // Whether GetRegistryFileList has read the hive list (which may be empty).
    bool HiveListRead() const { return m_bHiveListRead; }
    // A copy of one record; an empty one for an index out of range.
    HIVE_RECORD GetHiveRecord(INT64 index) const;

protected:
    // Fills the drive map: each drive text ("C:") with its device name.
    void CreateDriveMapping();
    // A device path ("\Device\HarddiskVolume1\...") in drive-letter form;
    // empty when no drive of the map holds it.
    CString GetLogicalPath(const CString& devicePath);
    CString GetBackupFilePath(LPCWSTR backupFolder, LPCWSTR keyName);
    // Saves the hive's key (64-bit view) into backupPath.
    BYTE CopyRegFile(LPCWSTR rootName, LPCWSTR keyName, LPCWSTR backupPath);
    // Registers existing to replace newName at the next start.
    BOOL MoveAFile(LPCWSTR existing, LPCWSTR newName);
    // Whether path names an existing file (not a folder).
    static bool IsFile(const CString& path);
    // The two stamped lines of a failed Windows call: line, then "Error Code : <code>".
    static void LogFailure(const CString& line, DWORD code);

    INT64 m_nHiveCount = 0;
    bool m_bHiveListRead = false;
    CHiveDriveMap m_drives;
    std::vector<HIVE_RECORD> m_hives;
};
