/*
 * Opens one SQLite file, runs SQL on it and turns failures into codes a report can show. The
 * constructor sets m_db only once the file has proved readable; while it is null, the methods that
 * run SQL return false or -1 and leave m_error alone, so the reason for the failed open can still
 * be asked for. On an open connection Execute, Number, Texts and ExecuteForEach each replace
 * m_error, so it has to be read before the next of them runs.
 */
#include "privacy/servers/SqliteDatabase.h"
#include <sqlite3.h>

namespace {

// How long a statement waits for a lock that the browser holds only briefly.
const int kBusyWaitMs = 1500;

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. Both get the length of the text, so no closing null is
    // counted: L"é" gives two bytes, and an empty text an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

CSqliteDatabase::CSqliteDatabase(const std::wstring& path, Mode mode)
{
    // A read-only connection keeps a log or journal that is there as it is,
    // but would leave behind the empty log and index it makes where there is
    // none; a connection that may write, and only reads, takes them away.
    const bool keepAsItIs = mode == ReadOnly && (Exists(path + L"-wal") || Exists(path + L"-journal"));
    // Neither choice has SQLITE_OPEN_CREATE, so a missing file is an error. SQLITE_OPEN_NOMUTEX
    // means that two threads must not use this connection at once.
    const int flags = (keepAsItIs ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    m_error = sqlite3_open_v2(Utf8(path).c_str(), &db, flags, nullptr);
    if (m_error != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return;
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, kBusyWaitMs);
    // Otherwise the last connection to close would fold the log into the database and delete it.
    if (keepAsItIs)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Opening reads nothing yet: the header tells whether this is a database.
    if (Number("PRAGMA schema_version") < 0) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

CSqliteDatabase::~CSqliteDatabase()
{
    if (m_db)
        sqlite3_close(m_db);
}

bool CSqliteDatabase::Execute(const std::string& sql)
{
    if (!m_db)
        return false;
    m_error = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    return m_error == SQLITE_OK;
}

bool CSqliteDatabase::ExecuteForEach(const std::string& sql, const std::vector<std::string>& texts)
{
    if (!m_db)
        return false;
    sqlite3_stmt* statement = nullptr;
    m_error = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
    for (size_t i = 0; m_error == SQLITE_OK && i < texts.size(); ++i) {
        m_error = sqlite3_bind_text(statement, 1, texts[i].data(), static_cast<int>(texts[i].size()),
                                    SQLITE_TRANSIENT);
        // A statement must be reset before it can be bound again. One that gives a row ends the
        // loop as a failure, and runs already done stay unless the caller opened a transaction.
        if (m_error == SQLITE_OK && (m_error = sqlite3_step(statement)) == SQLITE_DONE)
            m_error = sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return m_error == SQLITE_OK;
}

bool CSqliteDatabase::Texts(const std::string& sql, std::vector<std::string>& texts)
{
    if (!m_db)
        return false;
    sqlite3_stmt* statement = nullptr;
    m_error = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
    // Each row puts m_error back to SQLITE_OK to keep the loop going. Rows read before a failure
    // stay in texts, which is added to and not cleared.
    while (m_error == SQLITE_OK && (m_error = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        m_error = SQLITE_OK;
    }
    if (m_error == SQLITE_DONE)
        m_error = SQLITE_OK;
    sqlite3_finalize(statement);
    return m_error == SQLITE_OK;
}

bool CSqliteDatabase::Erase(const std::string& sql)
{
    // BEGIN IMMEDIATE takes the write lock at once, so a database in use fails here, before a row
    // is touched and with nothing to roll back.
    if (!Execute("PRAGMA secure_delete = ON") || !Execute("BEGIN IMMEDIATE"))
        return false;
    if (Execute(sql) && Execute("COMMIT"))
        return true;
    const int error = m_error;
    // A failed COMMIT can leave the transaction open, so it is rolled back too.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_error = error;
    return false;
}

long long CSqliteDatabase::Number(const std::string& sql)
{
    if (!m_db)
        return -1;
    sqlite3_stmt* statement = nullptr;
    m_error = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
    long long value = -1;
    if (m_error == SQLITE_OK) {
        m_error = sqlite3_step(statement);
        if (m_error == SQLITE_ROW) {
            value = sqlite3_column_int64(statement, 0);
            m_error = SQLITE_OK;
        } else if (m_error == SQLITE_DONE) {
            // A query without rows counts as 0, which keeps it apart from the -1 of an error.
            value = 0;
            m_error = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return value;
}

bool CSqliteDatabase::HasTable(const char* table)
{
    return HasColumn(table, nullptr);
}

bool CSqliteDatabase::HasColumn(const char* table, const char* column)
{
    if (!m_db)
        return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    bool found = false;
    while (!found && sqlite3_step(statement) == SQLITE_ROW)
        found = !column || sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), column) == 0;
    sqlite3_finalize(statement);
    return found;
}

bool CSqliteDatabase::HeldByAnother() const
{
    // Extended codes keep the primary one in the low byte: SQLITE_BUSY_SNAPSHOT, 517, is 2 * 256 +
    // 5, and 5 is SQLITE_BUSY.
    const int primary = m_error & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

DWORD CSqliteDatabase::WindowsError() const
{
    const int primary = m_error & 0xFF;
    if (HeldByAnother())
        return ERROR_SHARING_VIOLATION;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return ERROR_FILE_CORRUPT;
    return ERROR_ACCESS_DENIED;
}
