// The client end of a suite pipe: connects on demand, checks that the server
// is one of the suite's own programs, writes whole 3776-byte records.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include "suite/foundation/KelCriticalSection.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <string>

namespace suite {

class CKelCommunicator {
public:
    // The server must run from trustedFolder (ending with a backslash); by
    // default the folder of the program this client runs in.
    explicit CKelCommunicator(const wchar_t* pipeName, bool wait = false, std::wstring trustedFolder = L"");
    virtual ~CKelCommunicator() { Close(); }
    CKelCommunicator(const CKelCommunicator&) = delete;
    CKelCommunicator& operator=(const CKelCommunicator&) = delete;

    bool Connect();
    // Writes one record of kRequestRecordSize bytes; closes the link when the
    // write fails, so the next send connects again.
    bool SendData(const void* record);
    // Writes size bytes as one message (a request of another length than a record's).
    bool SendData(const void* record, size_t size);
    // One record of kRequestRecordSize bytes; false when none has arrived
    // within timeoutMs or the link is gone.
    bool ReadData(void* record, DWORD timeoutMs = 3000);
    void Close();
    bool Connected() const { return static_cast<bool>(m_pipe); }
    // The process at the server end of the last connection; 0 when unknown.
    DWORD ServerProcessId() const { return m_serverProcessId; }

private:
    KernelHandle m_pipe;
    DWORD m_serverProcessId = 0;
    std::wstring m_pipeName;
    bool m_wait;
    std::wstring m_trustedFolder;
};

// The one way requests go to the scanner: the payload (at most 3776 bytes,
// its code first) in a zeroed envelope, under one lock for the whole send. A
// failed send is tried once more after 1000 ms, except the exit request 323,
// whose one reply record is read (within a bound) and dropped.
class CScannerLink {
public:
    explicit CScannerLink(const wchar_t* pipeName = kScannerRequestPipe, std::wstring trustedFolder = L"");
    ~CScannerLink() { Close(); }
    CScannerLink(const CScannerLink&) = delete;
    CScannerLink& operator=(const CScannerLink&) = delete;
    bool SendToScanner(const void* payload, size_t size);
    // The scanner process the requests went to; 0 before a connection or
    // where Windows cannot tell (XP x64).
    DWORD ServerProcessId();
    void Close();

private:
    std::wstring m_pipeName;
    std::wstring m_trustedFolder;
    CKelCriticalSection m_lock;
    CKelCommunicator* m_client = nullptr;
};

} // namespace suite
