// CEventLogAccess: the event log calls of the application-log category
// (advapi32's OpenEventLogW, GetNumberOfEventLogRecords, ...), one virtual
// member per call with the call's own arguments and answers. The engine reads
// and clears the log through Current(): the Windows event log, unless a
// program (a test) installed another access in its place.
#pragma once
#include "classlib/Types.h"

class CEventLogAccess {
public:
    virtual ~CEventLogAccess() = default;

    // OpenEventLogW on the local computer: the log's handle, null on failure.
    virtual HANDLE Open(LPCWSTR logName) = 0;
    virtual BOOL GetNumberOfRecords(HANDLE log, DWORD& count) = 0;
    virtual BOOL GetOldestRecord(HANDLE log, DWORD& number) = 0;
    // ReadEventLogW: whole records into the buffer; FALSE at the end
    // (ERROR_HANDLE_EOF) and when the next record does not fit
    // (ERROR_INSUFFICIENT_BUFFER, needed set).
    virtual BOOL Read(HANDLE log, DWORD flags, DWORD recordOffset, void* buffer, DWORD size, DWORD& read,
                      DWORD& needed) = 0;
    // ClearEventLogW; backupFile null: no backup.
    virtual BOOL Clear(HANDLE log, LPCWSTR backupFile) = 0;
    virtual BOOL Close(HANDLE log) = 0;

    // The access the engine uses.
    static CEventLogAccess& Current();
    // Puts access in place of the current one (null: the Windows event log
    // again) and gives back the one it replaced (null for Windows' own).
    static CEventLogAccess* Install(CEventLogAccess* access);
};

// One open event log, closed with the object.
class CEventLogHandle {
public:
    explicit CEventLogHandle(LPCWSTR logName) : m_access(CEventLogAccess::Current()), m_log(m_access.Open(logName)) {}
    ~CEventLogHandle()
    {
        if (m_log)
            m_access.Close(m_log);
    }
    CEventLogHandle(const CEventLogHandle&) = delete;
    CEventLogHandle& operator=(const CEventLogHandle&) = delete;

    bool IsOpen() const { return m_log != nullptr; }
    CEventLogAccess& Access() const { return m_access; }
    HANDLE Get() const { return m_log; }

private:
    CEventLogAccess& m_access;
    HANDLE m_log;
};
