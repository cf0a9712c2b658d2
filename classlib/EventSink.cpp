/*
 * Links a sink to a COM server and takes the server's calls. CSinkConnection::Advise looks up the
 * connection point for the sink's event interface and advises the sink there; the server's calls
 * then reach Invoke, which hands them to OnEvent. Unadvise must run before the sink's last
 * reference goes.
 */
#include "classlib/EventSink.h"

STDMETHODIMP CDispatchEventSink::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // The event interface is answered with the IDispatch pointer, since its events arrive through
    // Invoke.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_events) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDispatchEventSink::Release()
{
    // The count is kept in a local because m_refs is gone after the delete.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP CDispatchEventSink::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP CDispatchEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CDispatchEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                        EXCEPINFO*, UINT*)
{
    // OnEvent gets an empty argument list in place of null, so it can read the count unchecked.
    DISPPARAMS none{};
    return OnEvent(id, params ? params : &none, result);
}

HRESULT AfxFindConnectionPoint(IUnknown* source, REFIID events, IConnectionPoint** point)
{
    *point = nullptr;
    if (!source)
        return E_POINTER;
    IConnectionPointContainer* container = nullptr;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr))
        return hr;
    hr = container->FindConnectionPoint(events, point);
    container->Release();
    return hr;
}

HRESULT CSinkConnection::Advise(IUnknown* source, CDispatchEventSink* sink)
{
    if (m_point)
        return S_FALSE;
    if (!sink)
        return E_POINTER;
    IConnectionPoint* point = nullptr;
    HRESULT hr = AfxFindConnectionPoint(source, sink->EventInterface(), &point);
    if (FAILED(hr))
        return hr;
    DWORD cookie = 0;
    hr = point->Advise(static_cast<IDispatch*>(sink), &cookie);
    if (FAILED(hr)) {
        point->Release();
        return hr;
    }
    // Members are set only after success, so a failed advise can be tried again.
    m_point = point;
    m_sink = sink;
    m_sink->AddRef();
    m_cookie = cookie;
    return S_OK;
}

void CSinkConnection::Unadvise()
{
    if (!m_point)
        return;
    // The server lets its pointer go first; only then may the sink go.
    m_point->Unadvise(m_cookie);
    m_point->Release();
    m_point = nullptr;
    m_cookie = 0;
    // When the connection is a member of the sink, another reference must outlast this call, as
    // m_sink is written next.
    m_sink->Release();
    m_sink = nullptr;
}
