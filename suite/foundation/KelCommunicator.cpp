/*
 * Sends fixed-size requests over a named pipe and can read one reply. A send connects first when
 * there is no link, and where Windows can name the server process, its program must lie in the
 * trusted folder before anything is written. A failed write closes the link, so the next send
 * connects and checks again. The scanner link wraps one such client, made at its first send, and
 * puts its callers in turn with one lock.
 */
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/GuardedOperation.h"
#include "suite/foundation/KelCriticalSection.h"
#include "suite/foundation/PipeSecurity.h"
#include "suite/foundation/SuiteLog.h"
#include <cstring>
#include <memory>

namespace suite {

CKelCommunicator::CKelCommunicator(const wchar_t* pipeName, bool wait, std::wstring trustedFolder)
    : m_pipeName(pipeName), m_wait(wait), m_trustedFolder(std::move(trustedFolder))
{
    if (m_trustedFolder.empty()) {
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        m_trustedFolder = program;
        // Keeps the last backslash: C:\Suite\app.exe becomes C:\Suite\. Without a backslash rfind
        // gives npos, npos + 1 wraps to 0, and the whole string goes.
        m_trustedFolder.erase(m_trustedFolder.rfind(L'\\') + 1);
    }
}

bool CKelCommunicator::Connect()
{
    CGuardedOperation guard(L"Communicator Connect Mode", true);
    if (Connected())
        return true;
    for (int attempt = 0;; ++attempt) {
        m_pipe.Reset(CreateFileW(m_pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (m_pipe)
            break;
        // attempt runs from 0 to 30, so a waiting client tries 31 times with 30 sleeps between,
        // about 30 seconds. m_wait is cleared on success and failure alike, so later calls try
        // once.
        if (!m_wait || attempt >= 30) {
            m_wait = false;
            return false;
        }
        Sleep(1000);
    }
    m_wait = false;
    // Before a record goes out: is the server one of ours? Windows XP cannot
    // tell a pipe's server process, and there the check is left out.
    const std::wstring server = PipeServerImagePath(m_pipe.Get());
    if (CanTellPipeServer() && !ImageIsInFolder(server, m_trustedFolder)) {
        AddLogEntry(L"Pipe server refused: %s", server.empty() ? L"(unknown)" : server.c_str());
        m_pipe.Close();
        return false;
    }
    // Stored only after the check and not cleared by Close, so it goes on naming the last accepted
    // server.
    m_serverProcessId = PipeServerProcessId(m_pipe.Get());
    return true;
}

bool CKelCommunicator::SendData(const void* record) { return SendData(record, kRequestRecordSize); }

bool CKelCommunicator::SendData(const void* record, size_t size)
{
    CGuardedOperation guard(L"Communication SendData", true);
    if (!Connect())
        return false;
    DWORD written = 0;
    if (WriteFile(m_pipe.Get(), record, static_cast<DWORD>(size), &written, nullptr) && written == size)
        return true;
    Close();
    return false;
}

bool CKelCommunicator::ReadData(void* record, DWORD timeoutMs)
{
    CGuardedOperation guard(L"Communicator ReadData Mode", true);
    if (!Connected())
        return false;
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD available = 0;
        // The handle is not overlapped, so ReadFile alone could block without end; peeking every
        // 10 ms keeps the time bound. A bound of 0 still peeks once.
        if (!PeekNamedPipe(m_pipe.Get(), nullptr, 0, nullptr, &available, nullptr))
            return false;
        if (available)
            break;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(10);
    }
    DWORD got = 0;
    return ReadFile(m_pipe.Get(), record, kRequestRecordSize, &got, nullptr) && got == kRequestRecordSize;
}

void CKelCommunicator::Close()
{
    CGuardedOperation guard(L"Communicator Close Mode", false);
    if (!Connected())
        return;
    FlushFileBuffers(m_pipe.Get());
    m_pipe.Close();
}

CScannerLink::CScannerLink(const wchar_t* pipeName, std::wstring trustedFolder)
    : m_pipeName(pipeName), m_trustedFolder(std::move(trustedFolder))
{
}

void CScannerLink::Close()
{
    CAutoCriticalSection hold(&m_lock);
    delete m_client;
    m_client = nullptr;
}

DWORD CScannerLink::ServerProcessId()
{
    CAutoCriticalSection hold(&m_lock);
    return m_client ? m_client->ServerProcessId() : 0;
}

bool CScannerLink::SendToScanner(const void* payload, size_t size)
{
    CAutoCriticalSection hold(&m_lock);
    // The first 4 bytes are the code, so a shorter payload has none. A 20-byte payload goes out as
    // a full record with zeros behind it.
    if (!payload || size < 4 || size > kRequestRecordSize)
        return false;
    auto envelope = std::make_unique<ScannerRequestRecord>();
    std::memset(envelope.get(), 0, sizeof(ScannerRequestRecord));
    std::memcpy(envelope.get(), payload, size);
    if (!m_client)
        m_client = new CKelCommunicator(m_pipeName.c_str(), false, m_trustedFolder);
    const bool exit = envelope->code == kExitRequest;
    bool sent = m_client->SendData(envelope.get());
    if (!sent && !exit) {
        Sleep(1000);
        sent = m_client->SendData(envelope.get());
    }
    // Returns at once when the failed send has closed the link; otherwise waits up to 3000 ms,
    // with the lock held.
    if (exit)
        m_client->ReadData(envelope.get());
    return sent;
}

} // namespace suite
