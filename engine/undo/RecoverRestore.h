// Putting back one removed entry from its recover record: a key from its hive
// backup, a value from its record's text or from its value file (type and
// bytes), a file from its copy. A backup file is deleted once its entry is back.
#pragma once
#include "engine/undo/RecoverDatabase.h"

class CRecoverRestore {
public:
    static BYTE Restore(CRegistry& registry, const CRecoverRecord& record);

    static BYTE RestoreKey(CRegistry& registry, const CString& key, const CString& backupFile);
    // The value from its value file when the record names one, else from the
    // data text: "^" separates the strings of a multi-string; a REG_DWORD
    // text is read as a decimal number.
    static BYTE RestoreValue(CRegistry& registry, const CRecoverRecord& record);
    static BYTE RestoreFile(const CString& path, const CString& backupFile);
};
