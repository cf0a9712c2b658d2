// A stand-in for the event log, kept in a file of the test's own: Wine's event
// log functions record nothing. The file holds whole EVENTLOGRECORD records
// one after the other, as a Windows log file does; a log whose file is
// missing does not open, and one whose records do not add up is corrupt.
#pragma once
#include "classlib/Afx.h"
#include "engine/categories/traces/EventLogAccess.h"
#include <vector>

namespace enginetest {

class CFileEventLog : public CEventLogAccess {
public:
    CFileEventLog(const CString& logName, const CString& file) : m_logName(logName), m_file(file) {}

    HANDLE Open(LPCWSTR logName) override;
    BOOL GetNumberOfRecords(HANDLE log, DWORD& count) override;
    BOOL GetOldestRecord(HANDLE log, DWORD& number) override;
    // Sequential forward reads only, as many whole records as fit.
    BOOL Read(HANDLE log, DWORD flags, DWORD recordOffset, void* buffer, DWORD size, DWORD& read,
              DWORD& needed) override;
    BOOL Clear(HANDLE log, LPCWSTR backupFile) override;
    BOOL Close(HANDLE log) override;

    // Appends records of these lengths in bytes (each at least the size of
    // the record header and its closing length) to the log file.
    static void AppendRecords(const CString& file, const std::vector<DWORD>& lengths);

private:
    struct Reader {
        size_t offset = 0;
    };
    // The lengths of the file's records; false when they do not fit the file.
    bool _Records(std::vector<BYTE>& bytes, std::vector<size_t>& starts) const;
    // The number of records and the oldest one's number (0 without any);
    // FALSE, the last error set, for no log or a corrupt one.
    BOOL _Summary(HANDLE log, DWORD& count, DWORD& oldest) const;
    CString m_logName, m_file;
};

// The stand-in installed as the engine's event log while the object lives.
class InstalledEventLog {
public:
    explicit InstalledEventLog(CEventLogAccess& access) : m_previous(CEventLogAccess::Install(&access)) {}
    ~InstalledEventLog() { CEventLogAccess::Install(m_previous); }
    InstalledEventLog(const InstalledEventLog&) = delete;
    InstalledEventLog& operator=(const InstalledEventLog&) = delete;

private:
    CEventLogAccess* m_previous;
};

} // namespace enginetest
