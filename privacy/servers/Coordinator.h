// The coordinator "Tracewipe.Tracewipe": the mode of a run, its stop, and the
// messages the page servers send while they run, each announced to the
// connected sinks by the event OnLog and taken with GetLogMessage.
//
// Sinks are kept in the global interface table, so each event reaches a sink
// through a pointer valid in the thread that raises it.
#pragma once
#include "privacy/servers/CleaningServerInterfaces.h"
#include "privacy/servers/ServerObject.h"
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CTracewipe final : public CServerObject<ITracewipe, &IID_ITracewipe> {
public:
    static IUnknown* Create();
    // The coordinator whose InitializeLog came last, with a reference for the
    // caller; null when there is none.
    static CTracewipe* AcquireActive();

    HRESULT STDMETHODCALLTYPE GetDeleteMode(BYTE* mode) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GetLogMessage(BSTR* message) override;
    HRESULT STDMETHODCALLTYPE InitializeLog() override;
    HRESULT STDMETHODCALLTYPE SetDeleteMode(BYTE mode) override;

    // What the page servers use while they run.
    bool DeleteMode() const { return m_deleteMode; }
    bool Stopped() const { return m_stopped; }
    void Post(const std::wstring& message);
    void Finish();

    // At most this many messages wait; beyond it the oldest are dropped.
    static constexpr size_t kMaxWaiting = 4096;

private:
    CTracewipe();
    ~CTracewipe() override;
    void* OtherInterface(REFIID iid) override;
    void Fire(DISPID event);

    class CContainer : public IConnectionPointContainer {
    public:
        explicit CContainer(CTracewipe& owner) : m_owner(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return m_owner.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return m_owner.Release(); }
        HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
        HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    private:
        CTracewipe& m_owner;
    };

    class CPoint : public IConnectionPoint {
    public:
        explicit CPoint(CTracewipe& owner) : m_owner(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return m_owner.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return m_owner.Release(); }
        HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
        HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
        HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
        HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
        HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

    private:
        CTracewipe& m_owner;
    };

    CContainer m_container{*this};
    CPoint m_point{*this};
    std::mutex m_lock;
    std::deque<std::wstring> m_waiting;
    std::vector<DWORD> m_sinks;  // cookies of the global interface table
    std::atomic<bool> m_deleteMode{false};
    std::atomic<bool> m_stopped{false};
};
