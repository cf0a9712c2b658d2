// Event sinks: an IDispatch object that a COM server calls back through one
// of its connection points, and the connection that advises it there.
//
// The connection holds a reference to the sink for as long as it is advised,
// and ends the advise (Unadvise) before it lets the sink go, so that no server
// keeps a pointer to a freed sink: the owner of a sink releases it only after
// its connection is unadvised (the connection's destructor does that).
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <atomic>

// A reference-counted IDispatch sink for the event interface it is made with;
// each event arrives at OnEvent with its dispatch id and arguments. It deletes
// itself when its last reference goes; it starts with one, its maker's.
class CDispatchEventSink : public IDispatch {
public:
    explicit CDispatchEventSink(REFIID events) : m_events(events) {}

    // IUnknown: IUnknown, IDispatch and the event interface.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch: no type information; every call goes to OnEvent.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

    const IID& EventInterface() const { return m_events; }
    ULONG References() const { return m_refs; }

protected:
    virtual ~CDispatchEventSink() = default;
    // One event; the result goes back to the server.
    virtual HRESULT OnEvent(DISPID id, DISPPARAMS* params, VARIANT* result) = 0;

private:
    IID m_events;
    std::atomic<ULONG> m_refs{1};
};

// Advises a sink on the connection point of source for the sink's event
// interface, and unadvises it again.
class CSinkConnection {
public:
    CSinkConnection() = default;
    ~CSinkConnection() { Unadvise(); }
    CSinkConnection(const CSinkConnection&) = delete;
    CSinkConnection& operator=(const CSinkConnection&) = delete;

    // The server's answer (S_OK when advised); a connection already advised
    // answers S_FALSE and stays as it is.
    HRESULT Advise(IUnknown* source, CDispatchEventSink* sink);
    // Ends the advise and lets the point and the sink go; nothing when not advised.
    void Unadvise();
    bool Advised() const { return m_point != nullptr; }
    DWORD Cookie() const { return m_cookie; }

private:
    IConnectionPoint* m_point = nullptr;
    CDispatchEventSink* m_sink = nullptr;
    DWORD m_cookie = 0;
};

// Hands answer back to the server as an event's result (a VT_I4), when it asked for one.
inline void SetEventAnswer(VARIANT* result, long answer)
{
    if (!result)
        return;
    ::VariantInit(result);
    result->vt = VT_I4;
    result->lVal = answer;
}

// A sink that holds its own connection: a maker makes it with new and
// connects it on a server (ConnectNewSink), and later disconnects it
// (DisconnectSink), which ends the advise before the maker's reference goes.
class CConnectedEventSink : public CDispatchEventSink {
public:
    // What the advise answered (1 before it was made), its cookie, whether it holds.
    HRESULT AdviseResult() const { return m_adviseResult; }
    DWORD Cookie() const { return m_connection.Cookie(); }
    bool Advised() const { return m_connection.Advised(); }

    // Advises this sink on server's connection point and keeps the answer.
    void AdviseOn(IUnknown* server) { m_adviseResult = m_connection.Advise(server, this); }
    // Ends the advise (the server lets its pointer go first), then lets the maker's reference go.
    void Disconnect()
    {
        m_connection.Unadvise();
        Release();
    }

protected:
    using CDispatchEventSink::CDispatchEventSink;

private:
    HRESULT m_adviseResult = 1;
    CSinkConnection m_connection;
};

// The sink make() returns, advised on server; takes over (releases) the
// caller's reference to server. The sink also when the advise failed (it hears
// nothing then); null, after caught() was called, when making or advising threw.
template <class Make, class Caught>
auto ConnectNewSink(IUnknown* server, Make&& make, Caught&& caught) -> decltype(make())
{
    decltype(make()) sink = nullptr;
    try {
        sink = make();
        sink->AdviseOn(server);
    } catch (...) {
        caught();
        if (sink)
            sink->Release();
        sink = nullptr;
    }
    if (server)
        server->Release();
    return sink;
}

// Disconnects sink when there is one; caught() is called when that threw.
template <class Caught>
void DisconnectSink(CConnectedEventSink* sink, Caught&& caught)
{
    if (!sink)
        return;
    try {
        sink->Disconnect();
    } catch (...) {
        caught();
    }
}

// The connection point of source for events; S_OK with *point held, or the failure.
HRESULT AfxFindConnectionPoint(IUnknown* source, REFIID events, IConnectionPoint** point);
