// The recover databases and the clean runs' backup index files: UTF-16LE text,
// one field per line, a fixed number of lines per record and no separator
// after a record's last line.
//   NewRecoverDB.db          6 lines, line feed between lines (written and read)
//   RecoverDB.db             5 lines, no category line (read only)
//   NewBackupDB\<clean run>  6 lines, carriage return and line feed
// A record's last line is its backup file, followed by "|sha256:" and the
// backup's digest when the record carries one.
// Every write is serialised between the main program and the service by one
// named mutex and reports whether the record reached the file. A field that
// holds a carriage return or a line feed would shift every later record, so
// such a record is refused.
#pragma once
#include "classlib/Afx.h"
#include <string>
#include <unordered_map>
#include <vector>

class CRecoverDatabaseLock;
class CRegistry;

struct CRecoverRecord {
    CString key;          // root name + "\" + path, or a file path
    CString value;        // "-" for a key
    CString data;         // "-" for a key
    int category = -1;
    int valueType = 0;
    CString backupFile;   // "-" for a value kept in its text
    // The SHA-256 of the backup file as it was made, 64 lower-case
    // hexadecimal digits, kept on the backup line after "|sha256:" (a
    // character no path holds); empty for a record without a backup file and
    // for one written before records carried it. Not compared by ==: the
    // backup's name alone tells records apart.
    CString backupHash;

    enum class Kind { Key, Value, File, None };
    // A value whose backup line names a value file is a value, not a file:
    // its key names a registry root.
    Kind GetKind() const;
    bool operator==(const CRecoverRecord& other) const;
};

class CRecoverDatabase {
public:
    enum class Format { Old5Lines, New6Lines };

    // Program folder + "NewRecoverDB.db" / "RecoverDB.db" / "NewBackupDB\".
    static CString NewDatabasePath();
    static CString OldDatabasePath();
    static CString IndexFolderPath();
    // The recover databases set aside as damaged ("NewRecoverDB.db.damaged-…"
    // in the program folder), oldest first.
    static std::vector<CString> SetAsidePaths();

    // The name of the kernel object that serialises the writers.
    static LPCWSTR MutexName();

    // Whether a record's backup file lies inside the files folder's "Backup"
    // folder: its canonical path, no ".." step, no link or junction on the way
    // below the files folder. What a recover or a discard may act on.
    static bool IsBackupInBackupFolder(const CString& backupFile);
    // A record that a recover may act on: no backup file ("-") or one inside
    // the Backup folder.
    static bool IsRecoverable(const CRecoverRecord& record);

    // False (and a log line) when a field holds a carriage return, a line
    // feed or a NUL, which the record's lines cannot carry.
    static bool IsWritable(const CRecoverRecord& record);

    // Where an appended record went, so that it can be taken back.
    struct AppendReceipt {
        CString file;
        LONGLONG sizeBefore = -1;
        LONGLONG sizeAfter = -1;
        CRecoverRecord record;
    };
    // Appends one record, whole or not at all, and flushes it: to
    // NewRecoverDB.db (line feed) or to a backup index file (carriage return
    // and line feed). A file that does not end on a whole record is set aside
    // first and a new one begun. False when it was not written.
    static BYTE AppendToRecoverDB(const CRecoverRecord& record, AppendReceipt* receipt = nullptr);
    static BYTE AppendToIndexFile(const CString& indexFile, const CRecoverRecord& record,
                                  AppendReceipt* receipt = nullptr);
    // The same by a writer that holds the lock already (a removal holds it
    // from its checks to its last step): not taken again. False when held
    // does not hold it.
    static BYTE AppendToRecoverDB(const CRecoverDatabaseLock& held, const CRecoverRecord& record,
                                  AppendReceipt* receipt = nullptr);
    static BYTE AppendToIndexFile(const CRecoverDatabaseLock& held, const CString& indexFile,
                                  const CRecoverRecord& record, AppendReceipt* receipt = nullptr);
    // Takes an appended record out again: the file is cut back to its length
    // before the append when nothing came after it, otherwise the last record
    // equal to it is dropped. With held, under the lock held already.
    static BYTE TakeBack(const AppendReceipt& receipt);
    static BYTE TakeBack(const CRecoverDatabaseLock& held, const AppendReceipt& receipt);
    // The files this process set aside as damaged, in order (none without the lock).
    static std::vector<CString> SetAsideThisRun();

    // The records of a file, read past any line that is not part of a record;
    // the backup line gets the old product folder's name rewritten. False when
    // the file is missing or cannot be read, or the lock was not taken.
    static bool Read(const CString& file, Format format, std::vector<CRecoverRecord>& records);
    // Where in a database a record begins that could not be read.
    struct UnreadableRecord {
        CString file;
        int line = 0;   // from 1
    };
    // The records of RecoverDB.db, of the set-aside databases, then of
    // NewRecoverDB.db. Each database that exists but could not be read is
    // logged and added to unreadable; each run of lines in them that is no
    // record (CRecoverFile::UnreadableLines) to unreadableRecords. Without the
    // lock no database is read: each one there counts as unreadable.
    static std::vector<CRecoverRecord> ReadAll(std::vector<CString>* unreadable = nullptr,
                                               std::vector<UnreadableRecord>* unreadableRecords = nullptr);

    // The digest each record of the databases and of the backup index files
    // keeps for its backup file, by the backup file's path in lower case:
    // what a recover from a record's fields alone (which carry no digest)
    // proves the backup against. Empty without the lock.
    static std::unordered_map<std::wstring, CString> BackupDigests();

    // Drops the records equal to one of removed from every database, keeping
    // everything else as it was. NewRecoverDB.db is rewritten with the
    // records of RecoverDB.db first, which is then deleted, when RecoverDB.db
    // was read whole; otherwise RecoverDB.db keeps what it holds. Nothing is
    // changed (false) when a database cannot be read or rewritten.
    static BYTE RemoveRecords(const std::vector<CRecoverRecord>& removed);
    // Rewrites NewRecoverDB.db to exactly these records and drops RecoverDB.db
    // and the set-aside databases; refused (false) while any of them holds a
    // line that is not a record, or when a record cannot be written.
    static BYTE ReplaceAll(const std::vector<CRecoverRecord>& records);

    // Writes the text's UTF-16 code units, without an end mark, at the end of
    // the open file: 1 when every byte was written.
    static BYTE AppendUnits(HANDLE file, const CString& text);

    // The text of records as they are written.
    static CString Serialise(const std::vector<CRecoverRecord>& records, LPCWSTR separator);
    // A decimal text: leading blanks, an optional sign, the digits up to the
    // first other character; 0 without digits.
    static int ParseNumber(const CString& line);

private:
    // Under held, or under the lock taken for the append when it is null.
    static BYTE Append(LPCWSTR where, const CString& file, const CRecoverRecord& record, LPCWSTR separator,
                       AppendReceipt* receipt, const CRecoverDatabaseLock* held);
};
