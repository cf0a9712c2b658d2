/*
 * Serves a named pipe with one thread per pipe instance. Run makes the instance and its thread;
 * the thread waits for a client, admits it, sees that another listener waits for the next one,
 * then reads messages and hands whole records to the callback until the client goes or is dropped,
 * or the server stops. An ending thread removes and deletes its own record and tops up the waiting
 * listeners. The list, the client flags and the refusal counts are shared under m_lock, which is
 * not recursive, so a function that takes it must not be called with it held.
 */
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/GuardedOperation.h"
#include "suite/foundation/PipeSecurity.h"
#include "suite/foundation/SuiteLog.h"
#include "classlib/Thread.h"
#include <map>
#include <vector>

namespace suite {

namespace {
constexpr DWORD kMaxCloseTimeoutMs = 5000;
constexpr DWORD kRefusalMinuteMs = 60000;
// More listeners than this (clients dropped but not yet ended included) and
// no new one is started until one ends.
constexpr size_t kMostListeners = 2 * CKelCommunicatorServer::kMaxClients + 2;

// The listener whose record this thread is delivering, null outside a delivery. Being per thread,
// it lets the static functions find the right client while several callbacks run at once.
thread_local ListenerRecord* t_delivering = nullptr;
} // namespace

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
            // The list decides, not the event: StopServer gives up after its time-out, while this
            // loop goes on until the last record is gone. The lock is let go between passes
            // because ListenerEnded needs it to remove a record.
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_listeners.empty())
                break;
        }
        WaitForSingleObject(m_allClosedEvent.Get(), 100);
    }
}

size_t CKelCommunicatorServer::ListenerCount()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_listeners.size();
}

void CKelCommunicatorServer::DeliverRecord(const BYTE* record)
{
    CGuardedOperation guard(L"Exception from CallBack Function", true);
    // Caught here, an exception costs one record; if it reached ListenerThread, the listener would
    // end and its client with it.
    try {
        if (m_callback)
            m_callback(record);
    } catch (...) {
        AddLogEntry(L"Exception from CallBack Function");
    }
}

bool CKelCommunicatorServer::Run()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return RunHolding();
}

bool CKelCommunicatorServer::RunHolding()
{
    CGuardedOperation guard(L"Comm Run Mode", true);
    // Refusing while stopping keeps ListenerEnded from replacing the listeners that the stop is
    // ending. The other bound is 2 * 16 + 2 = 34 records.
    if (m_stopping || m_listeners.size() >= kMostListeners)
        return false;
    auto listener = new ListenerRecord;
    // Copied once, so a later SetNotifyBrokenPipe does not change listeners that already exist.
    listener->notifyBrokenPipe = m_notifyBrokenPipe;
    listener->stopEvent = m_stopEvent.Get();
    listener->server = this;
    listener->ioEvent.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    listener->dropEvent.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The instance is made here, so that a name held by another process is
    // known to the caller at once.
    static CPipeSecurity security;
    // m_firstMade is set only after a success, so a first attempt that failed is made as the first
    // again.
    if (security.Attributes())
        listener->pipe.Reset(CreateNamedPipeW(m_pipeName.c_str(), PipeOpenMode(!m_firstMade), PipeTypeMode(),
                                              PIPE_UNLIMITED_INSTANCES, 0, 0, 0, security.Attributes()));
    if (!listener->pipe || !listener->ioEvent || !listener->dropEvent) {
        delete listener;
        return false;
    }
    m_firstMade = true;
    m_listeners.push_back(listener);
    // The record is on the list before its thread starts. A thread that ends at once waits in
    // ListenerEnded for m_lock, so it cannot delete the record while the handle and thread id are
    // still being stored here.
    listener->thread.Reset(AfxBeginOwnedThread(ListenerThread, listener, THREAD_PRIORITY_NORMAL, &listener->threadId));
    if (!listener->thread) {
        m_listeners.remove(listener);
        delete listener;
        return false;
    }
    ResetEvent(m_allClosedEvent.Get());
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
    // Reached after an exception too: the destructor waits for the list to empty, and a record
    // left on it would hold it up for good. The listener is deleted in this call.
    server->ListenerEnded(listener);
    return 0;
}

// Must be called on the thread that started the operation, since CancelIo reaches only the calling
// thread's requests. On false, error tells why; ERROR_MORE_DATA means bytes is valid and the
// message goes on.
bool CKelCommunicatorServer::Complete(const ListenerRecord& listener, OVERLAPPED& overlapped, BOOL started,
                                      DWORD& bytes, DWORD& error, DWORD timeoutMs)
{
    error = started ? ERROR_SUCCESS : GetLastError();
    if (!started && error == ERROR_MORE_DATA) {
        // Part of a longer message, read at once: the count the call left
        // out is the operation's.
        GetOverlappedResult(listener.pipe.Get(), &overlapped, &bytes, FALSE);
        return false;
    }
    if (!started && error != ERROR_IO_PENDING)
        return false;
    if (error == ERROR_IO_PENDING) {
        HANDLE waits[3] = {overlapped.hEvent, listener.stopEvent, listener.dropEvent.Get()};
        // With several handles signalled the lowest index is returned, so an operation that has
        // completed wins over a stop or a drop that comes at the same time.
        const DWORD waited = WaitForMultipleObjects(3, waits, FALSE, timeoutMs);
        if (waited != WAIT_OBJECT_0) {
            // Stopped, dropped or timed out: the operation is cancelled, and
            // waited for, before the OVERLAPPED it writes to goes away.
            CancelIo(listener.pipe.Get());
            GetOverlappedResult(listener.pipe.Get(), &overlapped, &bytes, TRUE);
            error = waited == WAIT_TIMEOUT ? WAIT_TIMEOUT : ERROR_OPERATION_ABORTED;
            return false;
        }
    }
    if (GetOverlappedResult(listener.pipe.Get(), &overlapped, &bytes, TRUE)) {
        error = ERROR_SUCCESS;
        return true;
    }
    error = GetLastError();
    return false;
}

bool CKelCommunicatorServer::ReadRecord(ListenerRecord& listener, BYTE* buffer, DWORD& error)
{
    // One message is one record: it must be exactly the record size. The
    // whole of any other message is read and refused with its size.
    ULONGLONG total = 0;
    // With a record size of 3776, a message of 10000 bytes is read as 3776 into the buffer, then
    // 4096 and 2128 into spill, and is refused as 10000. Reading to its end leaves the next read
    // at the start of a new message.
    for (bool first = true;; first = false) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = listener.ioEvent.Get();
        ResetEvent(listener.ioEvent.Get());
        DWORD got = 0;
        const bool fits = total < static_cast<ULONGLONG>(m_recordSize);
        BYTE spill[4096];
        BYTE* into = fits ? buffer + total : spill;
        const DWORD size = fits ? m_recordSize - static_cast<DWORD>(total) : sizeof(spill);
        // A client that has written no record yet has its time to begin.
        DWORD timeoutMs = INFINITE;
        if (first && !listener.wroteRecord) {
            const DWORD waited = GetTickCount() - listener.connectedAt;
            // Counted from the connection, so refused messages do not extend it: a client
            // connected 4000 ms ago has 6000 ms left. At 0, a record that can be read at once is
            // still taken.
            timeoutMs = waited < kFirstRecordTimeoutMs ? kFirstRecordTimeoutMs - waited : 0;
        }
        const BOOL started = ReadFile(listener.pipe.Get(), into, size, &got, &overlapped);
        const bool ended = Complete(listener, overlapped, started, got, error, timeoutMs);
        if (!ended && error != ERROR_MORE_DATA)
            return false;
        total += got;
        if (ended)
            break;
    }
    if (total == static_cast<ULONGLONG>(m_recordSize))
        return true;
    wchar_t size[32];
    wsprintfW(size, L"%I64u", total);
    LogRefusal(L"Pipe record refused: a message of %s bytes", size);
    error = ERROR_INVALID_DATA;
    return false;
}

DWORD CKelCommunicatorServer::CallingClientProcessId()
{
    return t_delivering ? PipeClientProcessId(t_delivering->pipe.Get()) : 0;
}

std::shared_ptr<void> CKelCommunicatorServer::HoldRecord()
{
    if (!t_delivering)
        return nullptr;
    std::shared_ptr<HeldRecords> held = t_delivering->held;
    ++held->count;
    // The deleter owns a reference to the counts, so a hold may outlive the listener and its
    // client. The count falls before the event is set, so the woken listener sees the new value.
    return std::shared_ptr<void>(held.get(), [held](void*) {
        --held->count;
        SetEvent(held->released.Get());
    });
}

void CKelCommunicatorServer::LogRefusal(const wchar_t* text, const wchar_t* argument)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const DWORD now = GetTickCount();
    // The window moves only when a refusal arrives. Of 25 refusals in one minute, 10 are logged
    // and 15 counted; the next one after that minute first writes the line with 15.
    if (m_refusalsThisMinute == 0 || now - m_refusalMinuteStart >= kRefusalMinuteMs) {
        if (m_refusalsUnlogged) {
            wchar_t count[32];
            wsprintfW(count, L"%lu", m_refusalsUnlogged);
            AddLogEntry(L"Pipe refusals not logged in the last minute: %s", count);
        }
        m_refusalMinuteStart = now;
        m_refusalsThisMinute = 0;
        m_refusalsUnlogged = 0;
    }
    if (m_refusalsThisMinute++ < kRefusalsLoggedPerMinute)
        AddLogEntry(text, argument);
    else
        ++m_refusalsUnlogged;
}

void CKelCommunicatorServer::AdmitClient(ListenerRecord& listener)
{
    DWORD droppedProcess = 0;
    // The drop is decided under m_lock inside the call and logged after it returns, because
    // LogRefusal takes the same lock.
    if (!DropOneTooMany(listener, droppedProcess))
        return;
    wchar_t process[32];
    wsprintfW(process, L"%lu", droppedProcess);
    LogRefusal(L"Pipe client dropped: one client too many (process %s)", process);
}

bool CKelCommunicatorServer::DropOneTooMany(ListenerRecord& listener, DWORD& droppedProcess)
{
    std::lock_guard<std::mutex> hold(m_lock);
    listener.connected = true;
    listener.connectedAt = GetTickCount();
    listener.clientProcessId = PipeClientProcessId(listener.pipe.Get());
    // The clients that have written nothing yet, and how many of them each
    // process holds.
    size_t clients = 0;
    std::vector<ListenerRecord*> silent;
    std::map<DWORD, size_t> silentOfProcess;
    for (ListenerRecord* other : m_listeners) {
        // A client already told to go stays on the list until its thread ends; counting it would
        // drop another in its place.
        if (!other->connected || WaitForSingleObject(other->dropEvent.Get(), 0) == WAIT_OBJECT_0)
            continue;
        ++clients;
        if (other->wroteRecord)
            continue;
        silent.push_back(other);
        if (other->clientProcessId)
            ++silentOfProcess[other->clientProcessId];
    }
    auto heldByProcess = [&](const ListenerRecord* l) {
        // A client of unknown process counts as the only one of its process, so unknown clients
        // are not lumped together and never reach the limit per process.
        return l->clientProcessId ? silentOfProcess[l->clientProcessId] : 1;
    };
    ListenerRecord* dropped = nullptr;
    // The new client is already counted. A third silent connection of one process (3 > 2) is
    // itself dropped, so a process cannot push out others this way; otherwise the 17th client (17
    // > 16) makes a silent one go.
    if (heldByProcess(&listener) > kMaxSilentPerProcess) {
        dropped = &listener;
    } else if (clients > kMaxClients) {
        // One of the process that holds the most, the longest waiting of them.
        for (ListenerRecord* other : silent) {
            if (other == &listener)
                continue;
            // The signed difference orders the ticks across the wrap of GetTickCount: 0xFFFFFFF0 -
            // 0x10 is -32, so the first counts as older.
            if (!dropped || heldByProcess(other) > heldByProcess(dropped) ||
                (heldByProcess(other) == heldByProcess(dropped) && int(other->connectedAt - dropped->connectedAt) < 0))
                dropped = other;
        }
        if (!dropped)
            dropped = &listener;
    }
    if (!dropped)
        return false;
    SetEvent(dropped->dropEvent.Get());
    m_dropping = true;
    m_lastDrop = GetTickCount();
    droppedProcess = dropped->clientProcessId;
    return true;
}

bool CKelCommunicatorServer::WaitForRoom(ListenerRecord& listener)
{
    HeldRecords& held = *listener.held;
    // Several releases can merge into one signal, and a signal can be left from an earlier
    // release, so the count is tested again after each wake.
    while (held.count >= kMaxHeldPerClient) {
        HANDLE waits[3] = {held.released.Get(), listener.stopEvent, listener.dropEvent.Get()};
        if (WaitForMultipleObjects(3, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

void CKelCommunicatorServer::Listen(ListenerRecord& listener)
{
    OVERLAPPED overlapped{};
    overlapped.hEvent = listener.ioEvent.Get();
    DWORD bytes = 0, error = 0;
    const BOOL started = ConnectNamedPipe(listener.pipe.Get(), &overlapped);
    // A client may connect between the making of the instance and this call; ConnectNamedPipe then
    // fails with ERROR_PIPE_CONNECTED, though the client is there.
    const bool connected = Complete(listener, overlapped, started, bytes, error) || error == ERROR_PIPE_CONNECTED;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!connected || m_stopping)
            return;
    }
    // Comes before the top-up below: it marks this listener connected, so it no longer counts as
    // waiting, and records a drop, which raises the number wanted.
    AdmitClient(listener);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        KeepListenersWaiting();
    }
    std::vector<BYTE> buffer(m_recordSize > 8192 ? m_recordSize : 8192);
    for (;;) {
        if (!WaitForRoom(listener))
            return;
        if (ReadRecord(listener, buffer.data(), error)) {
            if (WaitForSingleObject(listener.stopEvent, 0) == WAIT_OBJECT_0)
                return;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                // Set under the lock because other listener threads read it when they choose whom
                // to drop. From here on this client has no time limit and is not chosen as a
                // silent one.
                listener.wroteRecord = true;
            }
            t_delivering = &listener;
            // The buffer is reused for the next record, so a callback that keeps the data must
            // copy it before it returns.
            DeliverRecord(buffer.data());
            t_delivering = nullptr;
            continue;
        }
        if (error == ERROR_INVALID_DATA)
            continue;  // refused and logged; the next record may be whole
        if (error == WAIT_TIMEOUT) {
            LogRefusal(L"Pipe client dropped: no record within its time");
            return;
        }
        if (WaitForSingleObject(listener.stopEvent, 0) != WAIT_OBJECT_0 && listener.notifyBrokenPipe &&
            error == ERROR_BROKEN_PIPE)
            DeliverRecord(nullptr);
        return;
    }
}

void CKelCommunicatorServer::KeepListenersWaiting()
{
    size_t waiting = 0;
    for (ListenerRecord* listener : m_listeners)
        waiting += listener->connected ? 0 : 1;
    // One; several while clients are being dropped, so that a writer finds
    // one free while the others come and go.
    const bool flood = m_dropping && GetTickCount() - m_lastDrop < kFirstRecordTimeoutMs;
    // Each successful RunHolding adds one unconnected listener, so the count can be raised without
    // walking the list again. A failure ends the attempt until the next client connects or a
    // listener ends.
    for (; waiting < (flood ? kWaitingListeners : 1); ++waiting)
        if (!RunHolding())
            return;
}

void CKelCommunicatorServer::ListenerEnded(ListenerRecord* listener)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_listeners.remove(listener);
    if (listener->pipe)
        DisconnectNamedPipe(listener->pipe.Get());
    delete listener;
    if (m_stopping && m_listeners.empty())
        SetEvent(m_allClosedEvent.Get());
    // Listeners always wait for the next clients: they may not have started
    // while there were too many, and a client that comes and goes before its
    // connection completes ends the listener that waited for it.
    KeepListenersWaiting();
}

bool CKelCommunicatorServer::SendResponse(const BYTE* record)
{
    CGuardedOperation guard(L"Comm SendResponse Mode", true);
    ListenerRecord* mine = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Found by thread id, so a reply works only on a listener's own thread, in the callback.
        // The pointer stays valid after the lock is released, because only this thread deletes
        // that record, once Listen has returned.
        for (ListenerRecord* listener : m_listeners)
            if (listener->threadId == GetCurrentThreadId())
                mine = listener;
    }
    if (!mine || !record)
        return false;
    const KernelHandle writeDone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!writeDone)
        return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = writeDone.Get();
    DWORD written = 0, error = 0;
    const BOOL started = WriteFile(mine->pipe.Get(), record, m_recordSize, &written, &overlapped);
    const bool done = Complete(*mine, overlapped, started, written, error);
    return done && written == static_cast<DWORD>(m_recordSize);
}

bool CKelCommunicatorServer::StopServer()
{
    CGuardedOperation guard(L"Comm Stop Server", true);
    size_t listeners;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Set before the event and under the lock, so a listener woken by the stop finds it true
        // in ListenerEnded, starts no replacement, and the last one signals m_allClosedEvent.
        m_stopping = true;
        listeners = m_listeners.size();
        SetEvent(m_stopEvent.Get());
    }
    // Waits without the lock, which the listeners need to end. With none on the list nobody would
    // set the event, so the wait is skipped.
    if (listeners && WaitForSingleObject(m_allClosedEvent.Get(), kMaxCloseTimeoutMs) == WAIT_TIMEOUT)
        OutputDebugStringW(L"WAIT_TIMEOUT == MAX_CLOSE_TIMEOUT\n");
    m_notifyBrokenPipe = false;
    return true;
}

} // namespace suite
