/*
 * Queues the log lines of a run, carries its delete mode and stop flag, and raises events that
 * tell connected sinks when to fetch. Advise files a sink in the global interface table and keeps
 * the cookie; Post queues a line, then Fire turns each cookie back into a pointer, and the handler
 * can answer with GetLogMessage. InitializeLog makes an object the active one that AcquireActive
 * hands out. m_lock guards the queue and the cookies, g_activeLock the active pointer, and the two
 * are not held together.
 */
#include "privacy/servers/Coordinator.h"
#include <olectl.h>
#include <algorithm>
#include <new>

namespace {

std::mutex g_activeLock;
CTracewipe* g_active = nullptr;  // weak: cleared by the coordinator's destructor

// Null when COM cannot supply the table; otherwise the caller owns a reference and must release
// it.
IGlobalInterfaceTable* GlobalTable()
{
    IGlobalInterfaceTable* table = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IGlobalInterfaceTable, reinterpret_cast<void**>(&table))))
        return nullptr;
    return table;
}

} // namespace

IUnknown* CTracewipe::Create()
{
    auto* made = new (std::nothrow) CTracewipe();
    return made ? made->OuterUnknown() : nullptr;
}

CTracewipe* CTracewipe::AcquireActive()
{
    // The destructor needs this same lock to clear g_active, so the object cannot vanish between
    // the null test and TryAddRef.
    std::lock_guard<std::mutex> hold(g_activeLock);
    return g_active && g_active->TryAddRef() ? g_active : nullptr;
}

CTracewipe::CTracewipe() = default;

CTracewipe::~CTracewipe()
{
    {
        std::lock_guard<std::mutex> hold(g_activeLock);
        if (g_active == this)
            g_active = nullptr;
    }
    // The table holds a reference on each registered sink, so cookies that were not unadvised are
    // revoked here.
    if (IGlobalInterfaceTable* table = m_sinks.empty() ? nullptr : GlobalTable()) {
        for (DWORD cookie : m_sinks)
            table->RevokeInterfaceFromGlobal(cookie);
        table->Release();
    }
}

void* CTracewipe::OtherInterface(REFIID iid)
{
    if (iid == IID_IConnectionPointContainer)
        return static_cast<IConnectionPointContainer*>(&m_container);
    return nullptr;
}

HRESULT CTracewipe::GetDeleteMode(BYTE* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_deleteMode ? 1 : 0;
    return S_OK;
}

HRESULT CTracewipe::Stop()
{
    // Only a flag: a run has to poll Stopped() to end early, and InitializeLog clears it again.
    // Messages already queued stay.
    m_stopped = true;
    return S_OK;
}

HRESULT CTracewipe::GetLogMessage(BSTR* message)
{
    if (!message)
        return E_POINTER;
    std::wstring text;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // An empty queue still answers S_OK, with an empty string, so the return code does not
        // tell that the queue has run dry.
        if (!m_waiting.empty()) {
            text = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
    }
    *message = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *message ? S_OK : E_OUTOFMEMORY;
}

HRESULT CTracewipe::InitializeLog()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_waiting.clear();
    }
    m_stopped = false;
    std::lock_guard<std::mutex> hold(g_activeLock);
    // The last caller wins and no reference is taken. Delete mode and connected sinks carry over
    // from before the call.
    g_active = this;
    return S_OK;
}

HRESULT CTracewipe::SetDeleteMode(BYTE mode)
{
    // Exactly 1 turns deleting on; 2 or 255 counts as off.
    m_deleteMode = mode == 1;
    return S_OK;
}

void CTracewipe::Post(const std::wstring& message)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_waiting.push_back(message);
        // With 4096 waiting, one more push makes 4097 and the oldest is popped. The event is
        // raised for the new message all the same.
        while (m_waiting.size() > kMaxWaiting)
            m_waiting.pop_front();
    }
    Fire(TracewipeEventOnLog);
}

void CTracewipe::Finish() { Fire(TracewipeEventOnFinish); }

// Raised without holding a lock: a sink's handler calls back (GetLogMessage,
// Stop) and may run on another thread while this one waits for it.
void CTracewipe::Fire(DISPID event)
{
    std::vector<DWORD> sinks;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        sinks = m_sinks;
    }
    if (sinks.empty())
        return;
    IGlobalInterfaceTable* table = GlobalTable();
    if (!table)
        return;
    for (DWORD cookie : sinks) {
        IDispatch* sink = nullptr;
        // A sink unadvised since the copy was taken no longer has a valid cookie; it is passed
        // over and the others are still served.
        if (FAILED(table->GetInterfaceFromGlobal(cookie, IID_IDispatch, reinterpret_cast<void**>(&sink))))
            continue;
        DISPPARAMS none = {};
        VARIANT result;
        VariantInit(&result);
        sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
        VariantClear(&result);
        sink->Release();
    }
    table->Release();
}

HRESULT CTracewipe::CContainer::QueryInterface(REFIID iid, void** object)
{
    return m_owner.QueryInterface(iid, object);
}

HRESULT CTracewipe::CContainer::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (points)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT CTracewipe::CContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (iid != DIID_DTracewipeEvents)
        return CONNECT_E_NOCONNECTION;
    *point = &m_owner.m_point;
    // The point is a member of the owner and counts its references there, so the reference that
    // goes with the pointer is the owner's.
    m_owner.AddRef();
    return S_OK;
}

HRESULT CTracewipe::CPoint::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CTracewipe::CPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = DIID_DTracewipeEvents;
    return S_OK;
}

HRESULT CTracewipe::CPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = &m_owner.m_container;
    m_owner.AddRef();
    return S_OK;
}

HRESULT CTracewipe::CPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    IDispatch* events = nullptr;
    // A sink may answer only for plain IDispatch. Events go out through Invoke, so either pointer
    // will do and both are registered as IDispatch.
    if (FAILED(sink->QueryInterface(DIID_DTracewipeEvents, reinterpret_cast<void**>(&events))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&events))))
        return CONNECT_E_CANNOTCONNECT;
    IGlobalInterfaceTable* table = GlobalTable();
    HRESULT result = table ? table->RegisterInterfaceInGlobal(events, IID_IDispatch, cookie) : E_FAIL;
    events->Release();
    if (table)
        table->Release();
    if (FAILED(result))
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard<std::mutex> hold(m_owner.m_lock);
    m_owner.m_sinks.push_back(*cookie);
    return S_OK;
}

HRESULT CTracewipe::CPoint::Unadvise(DWORD cookie)
{
    {
        std::lock_guard<std::mutex> hold(m_owner.m_lock);
        auto& sinks = m_owner.m_sinks;
        auto found = std::find(sinks.begin(), sinks.end(), cookie);
        // Table cookies are valid across the process, so one that is not in the list could belong
        // to other code and must not be revoked.
        if (found == sinks.end())
            return CONNECT_E_NOCONNECTION;
        sinks.erase(found);
    }
    // Revoked after the lock is gone, because releasing a sink can run its own code, which may
    // call back here.
    if (IGlobalInterfaceTable* table = GlobalTable()) {
        table->RevokeInterfaceFromGlobal(cookie);
        table->Release();
    }
    return S_OK;
}

HRESULT CTracewipe::CPoint::EnumConnections(IEnumConnections** connections)
{
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}
