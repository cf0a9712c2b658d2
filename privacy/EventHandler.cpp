#include "privacy/EventHandler.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/state/ProgramState.h"
#include "privacy/CleaningServer.h"
#include "privacy/PrivacyLogMessage.h"
#include "privacy/PrivacyRecord.h"
#include "privacy/PrivacyRun.h"
#include "privacy/servers/CleaningServerInterfaces.h"
#include <ocidl.h>

CEventHandler* CEventHandler::ConnectToServer(IUnknown* coordinator, CPrivacyRun* owner)
{
    return Guarded({L"CEventHandler::ConnectToServer()"}, (CEventHandler*)nullptr, [&] {
        auto* sink = new CEventHandler(owner);
        IConnectionPointContainer* container = nullptr;
        IConnectionPoint* point = nullptr;
        HRESULT hr = coordinator->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
        if (SUCCEEDED(hr))
            hr = container->FindConnectionPoint(DIID_DTracewipeEvents, &point);
        if (SUCCEEDED(hr))
            hr = point->Advise(static_cast<IDispatch*>(sink), &sink->m_dwCookie);
        if (SUCCEEDED(hr)) {
            sink->m_coordinator = coordinator;
            coordinator->AddRef();
        }
        sink->m_hrAdvise = hr;
        if (point)
            point->Release();
        if (container)
            container->Release();
        return sink;
    });
}

void CEventHandler::DeleteConnector(CEventHandler* sink)
{
    if (!sink)
        return;
    Guarded({L"CEventHandler::DeleteConnector()"}, [&] {
        if (SUCCEEDED(sink->m_hrAdvise) && sink->m_coordinator) {
            IConnectionPointContainer* container = nullptr;
            if (SUCCEEDED(sink->m_coordinator->QueryInterface(IID_IConnectionPointContainer,
                                                              reinterpret_cast<void**>(&container)))) {
                IConnectionPoint* point = nullptr;
                if (SUCCEEDED(container->FindConnectionPoint(DIID_DTracewipeEvents, &point))) {
                    point->Unadvise(sink->m_dwCookie);
                    point->Release();
                }
                container->Release();
            }
            sink->m_coordinator->Release();
            sink->m_coordinator = nullptr;
        }
        sink->Release();
    });
}

void CEventHandler::OnFinalRelease()
{
    Guarded({L"CEventHandler::OnFinalRelease()"}, [&] { delete this; });
}

long CEventHandler::OnLog()
{
    return Guarded({L"CEventHandler::OnLog()"}, 0L, [&] {
        IUnknown* coordinator = m_owner ? m_owner->Coordinator() : nullptr;
        if (!coordinator)
            return 0L;
        const CString message = server_call::GetText(coordinator, slot::kGetLogMessage);
        DoEvents();
        if (m_owner->IsStopRequested()) {
            m_owner->ShowStatus(L"Privacy cleaning stoped by user!\nPlease click on show details to view details.");
            server_call::Run(coordinator, slot::kStop);
        }
        const PrivacyLogOutcome outcome = ClassifyPrivacyLogMessage(message);
        if (!outcome.logLine.IsEmpty())
            AddLogEntry(outcome.logLine);
        if (outcome.recoveredMB != 0)
            m_owner->AddRecoveredSpace(static_cast<float>(outcome.recoveredMB));
        if (outcome.addsRecord)
            AddPrivacyRecord(outcome.recordText, outcome.recordType);
        return 0L;
    });
}

STDMETHODIMP CEventHandler::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DTracewipeEvents) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEventHandler::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) CEventHandler::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        OnFinalRelease();
    return left;
}

STDMETHODIMP CEventHandler::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 0;
    return S_OK;
}

STDMETHODIMP CEventHandler::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CEventHandler::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        if (::lstrcmpiW(names[i], L"OnFinish") == 0 && i == 0)
            ids[i] = kDispidOnFinish;
        else if (::lstrcmpiW(names[i], L"OnLog") == 0 && i == 0)
            ids[i] = kDispidOnLog;
        else {
            ids[i] = DISPID_UNKNOWN;
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

STDMETHODIMP CEventHandler::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*)
{
    long answer;
    if (id == kDispidOnFinish)
        answer = OnFinish();
    else if (id == kDispidOnLog)
        answer = OnLog();
    else
        return DISP_E_MEMBERNOTFOUND;
    SetEventAnswer(result, answer);
    return S_OK;
}
