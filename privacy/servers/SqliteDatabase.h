// One connection to an SQLite database file that a browser keeps, for the
// length of one option's work on it. It never makes a database: one that is
// not there does not open. Opened to read, it leaves every file as it was: it
// neither folds a write-ahead log into the database nor rolls a journal back,
// and the log and index that SQLite makes to read a log-mode database whose
// log is gone go again when it closes.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct sqlite3;

class CSqliteDatabase {
public:
    enum Mode { ReadOnly, ReadWrite };
    CSqliteDatabase(const std::wstring& path, Mode mode);
    ~CSqliteDatabase();
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    // Runs statements that give no rows; false (and the error kept) on the
    // first that fails.
    bool Execute(const std::string& sql);
    // Statements that erase rows, in one transaction: all of them or, after
    // a failure, none. What they erase is overwritten in the file, not left
    // in its free pages.
    bool Erase(const std::string& sql);
    // The first column of the first row as a number; -1 on an error.
    long long Number(const std::string& sql);
    // Runs one statement once for each of the texts, bound to its parameter
    // ?1 (never put into the statement's own text); false (and the error
    // kept) on the first run that fails.
    bool ExecuteForEach(const std::string& sql, const std::vector<std::string>& texts);
    // The first column of every row as UTF-8 text; false on an error.
    bool Texts(const std::string& sql, std::vector<std::string>& texts);
    bool HasTable(const char* table);
    bool HasColumn(const char* table, const char* column);

    // The result code of the last failure (SQLITE_OK when none), and whether
    // it says that another program holds the database.
    int LastError() const { return m_error; }
    bool HeldByAnother() const;
    // The error as a Windows error for the reports: ERROR_SHARING_VIOLATION
    // when another program holds it, ERROR_FILE_CORRUPT when it is no
    // database or a damaged one, ERROR_ACCESS_DENIED otherwise.
    DWORD WindowsError() const;

private:
    sqlite3* m_db = nullptr;
    int m_error = 0;
};
