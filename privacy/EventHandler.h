// CEventHandler: the program's sink for the cleaning coordinator's events.
// OnLog says a message is waiting: the sink fetches it from the coordinator
// and turns it into a privacy record, a log line or space recovered
// (PrivacyLogMessage.h); OnFinish needs nothing. It lives on the thread of its
// privacy run's servers (PrivacyComThread.h).
#pragma once
#include "classlib/Afx.h"
#include <oaidl.h>
#include <atomic>

class CPrivacyRun;

class CEventHandler : public IDispatch {
public:
    enum : DISPID { kDispidOnFinish = 1, kDispidOnLog = 2 };

    // A sink advised on coordinator's event connection point, for owner's
    // runs; returned even when advising failed (it then hears nothing); null
    // after an exception.
    static CEventHandler* ConnectToServer(IUnknown* coordinator, CPrivacyRun* owner);
    // Ends sink's connection (when it had one) and drops the program's
    // reference; nothing for null.
    static void DeleteConnector(CEventHandler* sink);

    long OnFinish() { return 0; }
    long OnLog();

    HRESULT AdviseResult() const { return m_hrAdvise; }
    DWORD Cookie() const { return m_dwCookie; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

protected:
    explicit CEventHandler(CPrivacyRun* owner) : m_owner(owner) {}
    virtual ~CEventHandler() = default;
    // The last reference went: the sink deletes itself.
    virtual void OnFinalRelease();

private:
    HRESULT m_hrAdvise = 1;
    DWORD m_dwCookie = 0;
    IUnknown* m_coordinator = nullptr;   // held while connected
    CPrivacyRun* m_owner;
    std::atomic<ULONG> m_refs{1};
};
