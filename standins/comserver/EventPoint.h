// The one event connection point of a stand-in COM object, kept in the object
// itself: the object derives from CEventPoint beside its main interface and
// gives the IUnknown of them all. Each advise keeps the sink's event
// interface (IDispatch) under a new cookie; Note hears "advise <cookie>" and
// "unadvise <cookie>".
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <map>
#include <string>

namespace inprocstandin {

class CEventPoint : public IConnectionPointContainer, public IConnectionPoint {
public:
    explicit CEventPoint(const IID& events) : m_events(events) {}
    virtual ~CEventPoint() { ReleaseSinks(); }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        if (iid != m_events)
            return *point = nullptr, CONNECT_E_NOCONNECTION;
        *point = this;
        static_cast<IConnectionPoint*>(this)->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetConnectionInterface(IID* iid) override { return *iid = m_events, S_OK; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        *container = this;
        static_cast<IConnectionPoint*>(this)->AddRef();
        return S_OK;
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override
    {
        IDispatch* events = nullptr;
        if (!sink || FAILED(sink->QueryInterface(m_events, reinterpret_cast<void**>(&events))))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = m_next++;
        m_sinks[*cookie] = events;
        Note("advise " + std::to_string(*cookie));
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override
    {
        auto found = m_sinks.find(cookie);
        if (found == m_sinks.end())
            return CONNECT_E_NOCONNECTION;
        found->second->Release();
        m_sinks.erase(found);
        Note("unadvise " + std::to_string(cookie));
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

protected:
    virtual void Note(const std::string&) {}
    // The sinks still held are let go (the object is going).
    void ReleaseSinks()
    {
        for (auto& [cookie, sink] : m_sinks)
            sink->Release();
        m_sinks.clear();
    }

    std::map<DWORD, IDispatch*> m_sinks;

private:
    IID m_events;
    DWORD m_next = 1;
};

} // namespace inprocstandin
