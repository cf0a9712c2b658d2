#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/GuardedOperation.h"
#include "suite/foundation/PipeSecurity.h"
#include "suite/foundation/SuiteLog.h"
#include "classlib/Thread.h"
#include <vector>

namespace suite {

namespace {
constexpr DWORD kMaxCloseTimeoutMs = 5000;
}

CKelCommunicatorServer::CKelCommunicatorServer(const wchar_t* pipeName, RecordCallback callback, int recordSize)
    : m_callback(std::move(callback)), m_pipeName(pipeName), m_recordSize(recordSize),
      m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_allClosedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

CKelCommunicatorServer::~CKelCommunicatorServer()
{
    if (m_stopWhenDestroyed)
        StopServer();
    // No listener may outlive the object it calls.
    for (;;) {
        {
            CAutoCriticalSection hold(&m_lock);
            if (m_listeners.empty())
                break;
        }
        WaitForSingleObject(m_allClosedEvent, 100);
    }
    CloseHandle(m_stopEvent);
    CloseHandle(m_allClosedEvent);
}

size_t CKelCommunicatorServer::ListenerCount()
{
    CAutoCriticalSection hold(&m_lock);
    return m_listeners.size();
}

void CKelCommunicatorServer::DeliverRecord(const BYTE* record)
{
    CGuardedOperation guard(L"Exception from CallBack Function", true);
    try {
        if (m_callback)
            m_callback(record);
    } catch (...) {
        AddLogEntry(L"Exception from CallBack Function");
    }
}

bool CKelCommunicatorServer::Run()
{
    CGuardedOperation guard(L"Comm Run Mode", true);
    CAutoCriticalSection hold(&m_lock);
    if (m_stopping)
        return false;
    auto listener = new ListenerRecord;
    listener->notifyBrokenPipe = m_notifyBrokenPipe;
    listener->stopEvent = m_stopEvent;
    listener->server = this;
    listener->ioEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The instance is made here, so that a name held by another process is
    // known to the caller at once.
    static CPipeSecurity security;
    listener->pipe = security.Attributes()
        ? CreateNamedPipeW(m_pipeName.c_str(), PipeOpenMode(!m_firstMade), PipeTypeMode(), PIPE_UNLIMITED_INSTANCES,
                           0, 0, 0, security.Attributes())
        : INVALID_HANDLE_VALUE;
    if (listener->pipe == INVALID_HANDLE_VALUE || !listener->ioEvent) {
        if (listener->ioEvent)
            CloseHandle(listener->ioEvent);
        delete listener;
        return false;
    }
    m_firstMade = true;
    m_listeners.push_back(listener);
    listener->thread = AfxBeginOwnedThread(ListenerThread, listener, THREAD_PRIORITY_NORMAL, &listener->threadId);
    if (!listener->thread) {
        m_listeners.remove(listener);
        CloseHandle(listener->pipe);
        CloseHandle(listener->ioEvent);
        delete listener;
        return false;
    }
    ResetEvent(m_allClosedEvent);
    return true;
}

UINT CKelCommunicatorServer::ListenerThread(LPVOID parameter)
{
    CGuardedOperation guard(L"Comm NamedPipeListenerThread", true);
    auto listener = static_cast<ListenerRecord*>(parameter);
    auto server = static_cast<CKelCommunicatorServer*>(listener->server);
    try {
        server->Listen(*listener);
    } catch (...) {
        AddLogEntry(L"Comm NamedPipeListenerThread");
    }
    server->ListenerEnded(listener);
    return 0;
}

bool CKelCommunicatorServer::Complete(ListenerRecord& listener, OVERLAPPED& overlapped, BOOL started, DWORD& bytes,
                                      DWORD& error)
{
    error = started ? ERROR_SUCCESS : GetLastError();
    if (!started && error != ERROR_IO_PENDING)
        return false;
    if (error == ERROR_IO_PENDING) {
        HANDLE waits[2] = {listener.stopEvent, overlapped.hEvent};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
            // Stopped: the operation is cancelled, and waited for, before the
            // OVERLAPPED it writes to goes away.
            CancelIo(listener.pipe);
            GetOverlappedResult(listener.pipe, &overlapped, &bytes, TRUE);
            error = ERROR_OPERATION_ABORTED;
            return false;
        }
    }
    if (GetOverlappedResult(listener.pipe, &overlapped, &bytes, TRUE)) {
        error = ERROR_SUCCESS;
        return true;
    }
    error = GetLastError();
    return false;
}

bool CKelCommunicatorServer::ReadRecord(ListenerRecord& listener, BYTE* buffer, DWORD& error)
{
    // One message is one record: it must be exactly the record size.
    DWORD total = 0;
    bool tooLong = false;
    for (;;) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = listener.ioEvent;
        ResetEvent(listener.ioEvent);
        DWORD got = 0;
        const DWORD room = total < static_cast<DWORD>(m_recordSize) ? m_recordSize - total : 0;
        BYTE spill[4096];
        BYTE* into = room ? buffer + total : spill;
        const DWORD size = room ? room : sizeof(spill);
        const BOOL started = ReadFile(listener.pipe, into, size, &got, &overlapped);
        if (Complete(listener, overlapped, started, got, error)) {
            total += room ? got : 0;
            tooLong = tooLong || !room;
            break;
        }
        if (error != ERROR_MORE_DATA)
            return false;
        total += room ? got : 0;
        tooLong = tooLong || !room;
    }
    if (!tooLong && total == static_cast<DWORD>(m_recordSize))
        return true;
    wchar_t size[32];
    wsprintfW(size, L"%lu", total);
    AddLogEntry(tooLong ? L"Pipe record refused: longer than its size, %s bytes taken" : L"Pipe record refused: %s bytes",
                size);
    error = ERROR_INVALID_DATA;
    return false;
}

namespace {
thread_local HANDLE t_deliveringPipe = INVALID_HANDLE_VALUE;
} // namespace

DWORD CKelCommunicatorServer::CallingClientProcessId()
{
    return t_deliveringPipe == INVALID_HANDLE_VALUE ? 0 : PipeClientProcessId(t_deliveringPipe);
}

void CKelCommunicatorServer::Listen(ListenerRecord& listener)
{
    OVERLAPPED overlapped{};
    overlapped.hEvent = listener.ioEvent;
    DWORD bytes = 0, error = 0;
    const BOOL started = ConnectNamedPipe(listener.pipe, &overlapped);
    const bool connected = Complete(listener, overlapped, started, bytes, error) || error == ERROR_PIPE_CONNECTED;
    {
        CAutoCriticalSection hold(&m_lock);
        if (!connected || m_stopping)
            return;
    }
    Run();  // the next client's listener
    std::vector<BYTE> buffer(m_recordSize > 8192 ? m_recordSize : 8192);
    for (;;) {
        if (ReadRecord(listener, buffer.data(), error)) {
            if (WaitForSingleObject(listener.stopEvent, 0) == WAIT_OBJECT_0)
                return;
            t_deliveringPipe = listener.pipe;
            DeliverRecord(buffer.data());
            t_deliveringPipe = INVALID_HANDLE_VALUE;
            continue;
        }
        if (error == ERROR_INVALID_DATA)
            continue;  // refused and logged; the next record may be whole
        if (WaitForSingleObject(listener.stopEvent, 0) != WAIT_OBJECT_0 && listener.notifyBrokenPipe &&
            error == ERROR_BROKEN_PIPE)
            DeliverRecord(nullptr);
        return;
    }
}

void CKelCommunicatorServer::ListenerEnded(ListenerRecord* listener)
{
    CAutoCriticalSection hold(&m_lock);
    m_listeners.remove(listener);
    if (listener->pipe != INVALID_HANDLE_VALUE) {
        DisconnectNamedPipe(listener->pipe);
        CloseHandle(listener->pipe);
    }
    CloseHandle(listener->ioEvent);
    CloseHandle(listener->thread);
    delete listener;
    if (m_stopping && m_listeners.empty())
        SetEvent(m_allClosedEvent);
}

bool CKelCommunicatorServer::SendResponse(const BYTE* record)
{
    CGuardedOperation guard(L"Comm SendResponse Mode", true);
    ListenerRecord* mine = nullptr;
    {
        CAutoCriticalSection hold(&m_lock);
        for (ListenerRecord* listener : m_listeners)
            if (listener->threadId == GetCurrentThreadId())
                mine = listener;
    }
    if (!mine || !record)
        return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!overlapped.hEvent)
        return false;
    DWORD written = 0, error = 0;
    const BOOL started = WriteFile(mine->pipe, record, m_recordSize, &written, &overlapped);
    ListenerRecord waiter = *mine;
    const bool done = Complete(waiter, overlapped, started, written, error);
    CloseHandle(overlapped.hEvent);
    return done && written == static_cast<DWORD>(m_recordSize);
}

bool CKelCommunicatorServer::StopServer()
{
    CGuardedOperation guard(L"Comm Stop Server", true);
    size_t listeners;
    {
        CAutoCriticalSection hold(&m_lock);
        m_stopping = true;
        listeners = m_listeners.size();
        SetEvent(m_stopEvent);
    }
    if (listeners && WaitForSingleObject(m_allClosedEvent, kMaxCloseTimeoutMs) == WAIT_TIMEOUT)
        OutputDebugStringW(L"WAIT_TIMEOUT == MAX_CLOSE_TIMEOUT\n");
    m_notifyBrokenPipe = false;
    return true;
}

} // namespace suite
