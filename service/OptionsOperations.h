// What the options requests do, once the dispatcher has checked their fields
// and the user: the startup entry store (codes 0-3), the network settings
// (4, 5), restore points (6, 7) and the registry backups (8-11). Each call
// gives the operation's real result byte.
#pragma once
#include "classlib/String.h"

class COptionsOperations {
public:
    BYTE ChangeStartupEntry(const CString& label, const CString& valueName, const CString& data, const CString& sid);
    BYTE InsertStartupEntry(const CString& entry, const CString& sid);
    BYTE DeleteStartupEntry(const CString& entry, const CString& sid);
    BYTE ExportStartUpEntries(const CString& reportFile, const CString& sid);
    BYTE OptimizeNetwork(const BYTE (&flags)[10]);
    BYTE RollbackNetwork(const BYTE (&flags)[10]);
    // result: 1, 0 or -1; sequence: the new point's number as text.
    BYTE CreateRestorePoint(const CString& description, int& result, CString& sequence);
    BYTE RemoveRestorePoint(const CString& sequence);
    BYTE CheckBackupSpace();
    BYTE StartBackup(const CString& folder);
    BYTE RestoreBackup(const CString& folder);
    BYTE DeleteBackup(const CString& folder);
};
