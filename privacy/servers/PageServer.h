// The common part of the page servers: the options their callers set, one
// byte each, read back by the getters and by Execute.
#pragma once
#include "privacy/servers/CleaningServerInterfaces.h"
#include "privacy/servers/OptionSweep.h"
#include "privacy/servers/ServerObject.h"
#include <atomic>
#include <new>

template <class Interface, const IID* InterfaceId>
class CPageServer : public CServerObject<Interface, InterfaceId> {
protected:
    static constexpr int kMaxOptions = 16;
    bool Selected(int option) const { return m_options[option] == 1; }
    HRESULT GetOption(int option, BYTE* selected) const
    {
        if (!selected)
            return E_POINTER;
        *selected = m_options[option];
        return S_OK;
    }
    HRESULT PutOption(int option, BYTE selected)
    {
        m_options[option] = selected == 1 ? 1 : 0;
        return S_OK;
    }

private:
    std::atomic<BYTE> m_options[kMaxOptions] = {};
};

// A new server object for its class factory (reference count 1); null when
// out of memory.
template <class Server, class Interface>
IUnknown* NewServer()
{
    auto* made = new (std::nothrow) Server();
    return made ? static_cast<Interface*>(made) : nullptr;
}

// The getter and setter of one option, stored at index.
#define VTR_SERVER_OPTION(Name, index) \
    HRESULT STDMETHODCALLTYPE get_##Name(BYTE* selected) override { return this->GetOption(index, selected); } \
    HRESULT STDMETHODCALLTYPE put_##Name(BYTE selected) override { return this->PutOption(index, selected); }
// A place in the method table that does nothing.
#define VTR_SERVER_UNUSED(Name) \
    HRESULT STDMETHODCALLTYPE Name() override { return E_NOTIMPL; }
