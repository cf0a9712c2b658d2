// The server end of a suite pipe: a listener thread waits for the next client
// at all times (kWaitingListeners of them while clients are being dropped),
// and each connected client has a listener of its own that hands every whole
// record to the callback on its thread.
//
// Every wait of a listener, for a client or for bytes, also waits on the stop
// event, so StopServer ends every listener at once. A record is delivered only
// when a message is exactly one record; any other message is refused whole
// and logged with its size.
//
// The expected writers are a handful (the scanner, the service), and the
// server holds no more than that: at most kMaxClients clients at a time, and
// a process holds at most kMaxSilentPerProcess connections that have not yet
// written a record. A client that writes no record within
// kFirstRecordTimeoutMs of connecting is dropped; when a new client makes one
// too many, the longest silent one goes (the new one when every other has
// written). A consumer that queues records takes a hold on each
// (HoldRecord); a client with kMaxHeldPerClient records held is not read
// until one is let go, so a flood fills no queue. Refusals are logged at
// most kRefusalsLoggedPerMinute a minute, the rest counted in one line.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include <windows.h>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace suite {

// What a listener thread uses of its server.
class IKelNamedPipeData {
public:
    virtual void DeliverRecord(const BYTE* record) = 0;
    virtual bool Run() = 0;
    virtual void ListenerEnded(struct ListenerRecord* listener) = 0;
    virtual const wchar_t* GetPipeName() const = 0;
    virtual int GetRecordSize() const = 0;
    virtual bool SendResponse(const BYTE* record) = 0;
    virtual ~IKelNamedPipeData() = default;
    virtual bool StopServer() = 0;
};

// The records of one client that a consumer still holds.
struct HeldRecords {
    HeldRecords() : released(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    HeldRecords(const HeldRecords&) = delete;
    HeldRecords& operator=(const HeldRecords&) = delete;
    std::atomic<size_t> count{0};
    KernelHandle released;   // auto reset: one hold let go
};

// One listener thread's own objects.
struct ListenerRecord {
    DWORD threadId = 0;
    bool notifyBrokenPipe = false;
    HANDLE stopEvent = nullptr;     // the server's
    KernelHandle pipe;
    KernelHandle thread;
    KernelHandle ioEvent;           // connect, read and write completions
    KernelHandle dropEvent;         // set to drop this listener's client
    IKelNamedPipeData* server = nullptr;
    bool connected = false;         // a client is at the other end
    bool wroteRecord = false;       // and has written a whole record
    DWORD clientProcessId = 0;
    DWORD connectedAt = 0;          // GetTickCount
    std::shared_ptr<HeldRecords> held = std::make_shared<HeldRecords>();
};

class CKelCommunicatorServer : public IKelNamedPipeData {
public:
    // The callback gets each record (null for a broken-pipe notice, when asked for).
    using RecordCallback = std::function<void(const BYTE* record)>;

    CKelCommunicatorServer(const wchar_t* pipeName, RecordCallback callback, int recordSize);
    ~CKelCommunicatorServer() override;
    CKelCommunicatorServer(const CKelCommunicatorServer&) = delete;
    CKelCommunicatorServer& operator=(const CKelCommunicatorServer&) = delete;

    void DeliverRecord(const BYTE* record) override;
    // Starts one more listener; false when stopping, or when the first
    // instance cannot be made (the name is held by another process).
    bool Run() override;
    void ListenerEnded(ListenerRecord* listener) override;
    const wchar_t* GetPipeName() const override { return m_pipeName.c_str(); }
    int GetRecordSize() const override { return m_recordSize; }
    // Writes one record back to the client of the calling listener thread.
    bool SendResponse(const BYTE* record) override;
    bool StopServer() override;

    void SetStopWhenDestroyed(bool stop) { m_stopWhenDestroyed = stop; }
    void SetNotifyBrokenPipe(bool notify) { m_notifyBrokenPipe = notify; }
    size_t ListenerCount();
    // Inside the callback: the process id of the client whose record it is;
    // 0 elsewhere, or where Windows cannot tell (XP x64).
    static DWORD CallingClientProcessId();
    // Inside the callback: a hold on the record being delivered, for a
    // consumer that keeps it past the callback (a queue); let go by
    // destroying it. Empty elsewhere.
    static std::shared_ptr<void> HoldRecord();

    static constexpr size_t kMaxClients = 16;
    static constexpr size_t kMaxSilentPerProcess = 2;
    static constexpr DWORD kFirstRecordTimeoutMs = 10000;
    static constexpr size_t kMaxHeldPerClient = 64;
    static constexpr int kRefusalsLoggedPerMinute = 10;
    static constexpr size_t kWaitingListeners = 3;

private:
    static UINT ListenerThread(LPVOID parameter);
    void Listen(ListenerRecord& listener);
    bool ReadRecord(ListenerRecord& listener, BYTE* buffer, DWORD& error);
    // Waits for an overlapped operation, or for the stop, the drop or the
    // time-out (WAIT_TIMEOUT); one that did not end is cancelled and waited
    // for before its OVERLAPPED goes.
    bool Complete(const ListenerRecord& listener, OVERLAPPED& overlapped, BOOL started, DWORD& bytes, DWORD& error,
                  DWORD timeoutMs = INFINITE);
    // Run with m_lock held by the caller.
    bool RunHolding();
    // A client just connected on listener: drops the one too many, if any,
    // and logs it.
    void AdmitClient(ListenerRecord& listener);
    // Marks listener connected and drops the one client too many, if any:
    // true with the process of the one dropped.
    bool DropOneTooMany(ListenerRecord& listener, DWORD& droppedProcess);
    // Waits while the client's held records are at the bound; false when stopped or dropped.
    bool WaitForRoom(ListenerRecord& listener);
    // Starts listeners until enough wait for a client (within the bound);
    // m_lock held by the caller.
    void KeepListenersWaiting();
    // Logs one refusal, or counts it when this minute's lines are spent.
    void LogRefusal(const wchar_t* text, const wchar_t* argument = nullptr);

    std::mutex m_lock;       // the list and the counts; not recursive
    std::list<ListenerRecord*> m_listeners;
    RecordCallback m_callback;
    std::wstring m_pipeName;
    int m_recordSize;
    bool m_notifyBrokenPipe = false;
    bool m_stopWhenDestroyed = true;
    bool m_stopping = false;
    bool m_firstMade = false;
    KernelHandle m_stopEvent;       // manual reset: one stop wakes every listener
    KernelHandle m_allClosedEvent;
    bool m_dropping = false;
    DWORD m_lastDrop = 0;     // GetTickCount of the last client dropped
    DWORD m_refusalMinuteStart = 0;
    int m_refusalsThisMinute = 0;
    unsigned long m_refusalsUnlogged = 0;
};

} // namespace suite
