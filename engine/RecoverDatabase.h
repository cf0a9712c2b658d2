// The recover databases and the clean runs' backup index files: UTF-16LE text,
// one field per line, a fixed number of lines per record and no separator
// after a record's last line.
//   NewRecoverDB.db          6 lines, line feed between lines (written and read)
//   RecoverDB.db             5 lines, no category line (read only)
//   NewBackupDB\<clean run>  6 lines, carriage return and line feed
// Every write is serialised between the main program and the service by one
// named mutex and reports whether the record reached the file. A field that
// holds a carriage return or a line feed would shift every later record, so
// such a record is refused.
#pragma once
#include "classlib/Afx.h"
#include <vector>

class CRegistry;

struct CRecoverRecord {
    CString key;          // root name + "\" + path, or a file path
    CString value;        // "-" for a key
    CString data;         // "-" for a key
    int category = -1;
    int valueType = 0;
    CString backupFile;   // "-" for a value kept in its text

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

    // The name of the kernel object that serialises the writers.
    static LPCWSTR MutexName();

    // False (and a log line) when a field holds a carriage return or a line feed.
    static bool IsWritable(const CRecoverRecord& record);

    // Appends one record: to NewRecoverDB.db (line feed) or to a backup index
    // file (carriage return and line feed). False when it was not written.
    static BYTE AppendToRecoverDB(const CRecoverRecord& record);
    static BYTE AppendToIndexFile(const CString& indexFile, const CRecoverRecord& record);

    // The records of a file, up to the first empty key; the backup line gets
    // the old product folder's name rewritten. False when the file does not open.
    static bool Read(const CString& file, Format format, std::vector<CRecoverRecord>& records);
    // The records of RecoverDB.db, then of NewRecoverDB.db.
    static std::vector<CRecoverRecord> ReadAll();

    // Rewrites NewRecoverDB.db with the records of both databases less those
    // equal to one of removed, and drops RecoverDB.db. Nothing is changed
    // (false) when a kept record cannot be written.
    static BYTE RemoveRecords(const std::vector<CRecoverRecord>& removed);
    // Rewrites NewRecoverDB.db to exactly these records and drops RecoverDB.db.
    static BYTE ReplaceAll(const std::vector<CRecoverRecord>& records);

    // Writes the text's UTF-16 code units, without an end mark, at the end of
    // the open file: 1 when every byte was written.
    static BYTE AppendUnits(HANDLE file, const CString& text);

    // The text of records as they are written.
    static CString Serialise(const std::vector<CRecoverRecord>& records, LPCWSTR separator);
    // A decimal line: leading blanks, an optional sign, the digits up to the
    // first other character; 0 without digits.
    static int ParseNumber(const CString& line);

private:
    // where names the operation in the guard's log line.
    static BYTE Append(LPCWSTR where, const CString& file, const CRecoverRecord& record, LPCWSTR separator);
};
