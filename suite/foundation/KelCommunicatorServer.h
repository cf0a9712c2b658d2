// The server end of a suite pipe: one listener thread waits for the next
// client at all times, and each connected client has a listener of its own
// that hands every whole record to the callback on its thread.
//
// Every wait of a listener, for a client or for bytes, also waits on the stop
// event, so StopServer ends every listener at once. A record is delivered only
// when exactly one record's size arrived in one message; a shorter or longer
// one is logged and dropped.
#pragma once
#include "suite/foundation/KelCriticalSection.h"
#include <windows.h>
#include <functional>
#include <list>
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

// One listener thread's own objects.
struct ListenerRecord {
    DWORD threadId = 0;
    bool notifyBrokenPipe = false;
    HANDLE stopEvent = nullptr;     // the server's
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE thread = nullptr;
    HANDLE ioEvent = nullptr;       // connect, read and write completions
    IKelNamedPipeData* server = nullptr;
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

private:
    static UINT ListenerThread(LPVOID parameter);
    void Listen(ListenerRecord& listener);
    bool ReadRecord(ListenerRecord& listener, BYTE* buffer, DWORD& error);
    // Waits for an overlapped operation, or for the stop; a stopped one is
    // cancelled and waited for before its OVERLAPPED goes.
    bool Complete(ListenerRecord& listener, OVERLAPPED& overlapped, BOOL started, DWORD& bytes, DWORD& error);

    CKelCriticalSection m_lock;
    std::list<ListenerRecord*> m_listeners;
    RecordCallback m_callback;
    std::wstring m_pipeName;
    int m_recordSize;
    bool m_notifyBrokenPipe = false;
    bool m_stopWhenDestroyed = true;
    bool m_stopping = false;
    bool m_firstMade = false;
    HANDLE m_stopEvent;       // manual reset: one stop wakes every listener
    HANDLE m_allClosedEvent;
};

} // namespace suite
