// The backup folder of the scan engine and the files in it: one registry hive
// file per removed key, one byte copy per removed file and one value file per
// removed value that its record's text cannot give back (numbers, bytes).
//
// Names have the form "<folder>\<day> <month> <year> <HH-MM-SS>[<name part>].dat"
// with the date and time taken once per backup. The name part is the key's
// last component (or the file's name); when that name is taken, the whole key
// path (or file path); when that is taken too, the whole path followed by a
// blank and a counter from 2, so no backup ever overwrites another. A name is
// claimed by creating its file (CREATE_NEW): two programs removing entries in
// the same second never share one, and each deletes only the files it made.
#pragma once
#include "classlib/Afx.h"
#include "foundation/backups/RecoverDatabase.h"
#include <functional>
#include <vector>

class CRegistry;

class CBackupFiles {
public:
    // Program folder + "Backup", without a trailing backslash; made when missing.
    static CString FolderPath();

    // The name part of a key: the forbidden characters \ / : * ? " < > | become "-".
    static CString KeyNamePart(const CString& text);
    // The date part "<day> <month> <year> <HH-MM-SS>" of a local time.
    static CString DatePart(const SYSTEMTIME& time);
    // A name claimed in folder (its file created, empty) for a key's subkey
    // (root excluded) or for a file path; empty when none could be created.
    static CString ClaimKeyBackupName(const CString& folder, const SYSTEMTIME& time, const CString& subKey);
    static CString ClaimFileBackupName(const CString& folder, const SYSTEMTIME& time, const CString& path);
    // The same for a value of the key: the name part is the key's last
    // component, "-" and the value name ("(Default)" for the unnamed value).
    static CString ClaimValueBackupName(const CString& folder, const SYSTEMTIME& time, const CString& subKey,
                                        const CString& valueName);

    // Whether a record's backup file may be restored from: a file (not a
    // link) directly in the backup folder whose name is one the engine gives
    // the backup of that entry (a key's, a value's or a file's). Logs why not.
    static bool IsBackupOf(const CRecoverRecord& record);
    // The same, told apart: Usable (IsBackupOf), Spent (a name the engine
    // gives the entry's backup in the backup folder, but no file there: its
    // entry was put back from it, which deletes it), Refused (anything else).
    enum class BackupState { Usable, Spent, Refused };
    static BackupState StateOfBackup(const CRecoverRecord& record);

    // Saves root\subKey into a new backup file, flushed, and hands its name
    // and the SHA-256 of the bytes saved back; false (no file left, no name)
    // when the key does not exist or could not be saved. The hive is saved
    // and digested in the files folder, which only administrators may write,
    // and only then moved into the backup folder, which every user may: the
    // digest is of what the registry saved, never of what a user put there.
    static BYTE BackupRegistryKey(CRegistry& registry, HKEY root, const CString& subKey, CString& fileName,
                                  CString* digest = nullptr);
    // The same for a key held open (subKey names the backup): the key the
    // handle holds, which its removal deletes through the same handle.
    static BYTE BackupHeldRegistryKey(CRegistry& registry, HKEY key, const CString& subKey, CString& fileName,
                                      CString& digest);
    // Loads a key backup into root\subKey, replacing what is there; the backup
    // file is deleted after a successful restore unless told to keep it.
    static BYTE RestoreRegistryKey(CRegistry& registry, HKEY root, const CString& subKey, const CString& fileName,
                                   bool deleteBackup = true);

    // The text types, whose record data gives the value back; every other
    // type is kept in a value file.
    static bool IsTextType(DWORD type);
    // Saves the value's type and bytes into a new value file, flushed, and
    // hands back the SHA-256 of the bytes written (digested in memory, not
    // read back from the folder every user may write); false (no file left,
    // no name) when the value cannot be read or the file not written.
    static BYTE BackupRegistryValue(CRegistry& registry, HKEY root, const CString& subKey, const CString& valueName,
                                    CString& fileName, CString* digest = nullptr);
    // The same for the value of a key held open (subKey names the backup):
    // the value read through the handle that its removal deletes through.
    static BYTE BackupHeldRegistryValue(HKEY key, const CString& subKey, const CString& valueName,
                                        CString& fileName, CString& digest);
    // True when the file is a value file (it begins with the value file's mark).
    static bool IsValueBackup(const CString& fileName);
    // Writes the value kept in a value file back with its type and bytes
    // (creating the key when missing), only when the file's type is the
    // record's (or the file's is REG_NONE: a value of no type is recorded
    // with the type its finding named); the file is deleted after success.
    static BYTE RestoreRegistryValue(CRegistry& registry, HKEY root, const CString& subKey, const CString& valueName,
                                     const CString& fileName, int recordedType);

    // More than 0.098 decimal gigabytes free on the system drive: only then
    // are records of a removal written.
    static bool HasRoomForRecords();

private:
    static CString ClaimName(const CString& folder, const SYSTEMTIME& time, const CString& first,
                             const CString& whole);
    static CString NameWith(const CString& folder, const SYSTEMTIME& time, const CString& part);
    static BYTE SaveKeyBackup(const CString& subKey, const std::function<bool(const CString& file)>& save,
                              CString& fileName, CString& digest);
};
