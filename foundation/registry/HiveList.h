// The loaded registry hives that Windows lists under HKEY_LOCAL_MACHINE
// "SYSTEM\CurrentControlSet\Control\hivelist": one value per hive, named
// "\REGISTRY\MACHINE\<key>" or "\REGISTRY\USER\<key>", whose data is the hive
// file as a device path ("\Device\HarddiskVolume1\Windows\System32\config\SAM").
// Shared by the hive backup and the hive defragmenter.
#pragma once
#include "classlib/Afx.h"
#include <atomic>
#include <vector>

// One hive of the hivelist key and the copy made of it.
struct HIVE_RECORD {
    CString strFilePath;    // the hive file in drive-letter form; empty for skipped hives
    CString strBackupPath;  // the copy written of the hive (a backup or a compacted copy); empty when none
    CString strRootName;    // "HKEY_LOCAL_MACHINE" or "HKEY_USERS"
    CString strKeyName;     // the last component of the hivelist value name
    BYTE bExists = 0;       // 1 when the hive file exists
    BYTE bSaved = 0;        // 1 when the copy of this hive was written
};

// The drives and the device name the system gives each ("C:" and
// "\Device\HarddiskVolume1"), in the order of GetLogicalDriveStringsW.
class CHiveDriveMap {
public:
    void Build();
    void Clear();
    // A device path in drive-letter form; empty when no drive of the map holds it.
    CString LogicalPath(const CString& devicePath) const;

private:
    CStringArray m_drives;
    CStringArray m_devices;   // at the same positions
};

// One record per hivelist value, in the key's value order, with file path,
// root name and key name; the HARDWARE and SYSTEM hives keep empty records.
// When *stop becomes nonzero the records not reached yet stay empty.
std::vector<HIVE_RECORD> ReadHiveList(const CHiveDriveMap& drives, const std::atomic<BYTE>* stop = nullptr);

// Whether path names an existing file (not a folder).
bool IsHiveFile(const CString& path);

// Saves the loaded hive rootName\keyName (64-bit view) into file with
// RegSaveKeyW, which writes a compacted copy; an existing file is replaced.
bool SaveHiveCopy(LPCWSTR rootName, LPCWSTR keyName, LPCWSTR file);
