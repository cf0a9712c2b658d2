// The shape every cleaning server object shares: reference counting, the
// free-threaded marshaler (the objects lock what they share, so an interface
// pointer handed to another apartment reaches them directly), IDispatch
// without a type library (callers use the method table), and the module's
// count of live objects that DllCanUnloadNow reads.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <atomic>

namespace servermodule {
void ObjectCreated();
void ObjectDestroyed();
}

template <class Interface, const IID* InterfaceId>
class CServerObject : public Interface {
public:
    CServerObject() { servermodule::ObjectCreated(); }
    virtual ~CServerObject()
    {
        if (IUnknown* marshaler = m_marshaler.load())
            marshaler->Release();
        servermodule::ObjectDestroyed();
    }
    CServerObject(const CServerObject&) = delete;
    CServerObject& operator=(const CServerObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == *InterfaceId)
            *object = static_cast<Interface*>(this);
        else if (void* other = OtherInterface(iid))
            *object = other;
        else if (iid == IID_IMarshal)
            return Marshaler() ? m_marshaler.load()->QueryInterface(iid, object) : E_NOINTERFACE;
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    // Further interfaces of a derived object (not yet AddRef'd); null for none.
    virtual void* OtherInterface(REFIID iid) { return nullptr; }
    IUnknown* OuterUnknown() { return static_cast<Interface*>(this); }
    // A reference for a caller that found the object through a weak link:
    // false once the last reference has gone (the object is being destroyed).
    bool TryAddRef()
    {
        ULONG count = m_references;
        while (count != 0)
            if (m_references.compare_exchange_weak(count, count + 1))
                return true;
        return false;
    }

private:
    bool Marshaler()
    {
        if (!m_marshaler) {
            IUnknown* made = nullptr;
            if (FAILED(CoCreateFreeThreadedMarshaler(OuterUnknown(), &made)))
                return false;
            IUnknown* none = nullptr;
            if (!m_marshaler.compare_exchange_strong(none, made))  // another thread made one first
                made->Release();
        }
        return true;
    }

    std::atomic<ULONG> m_references{1};
    std::atomic<IUnknown*> m_marshaler{nullptr};
};
