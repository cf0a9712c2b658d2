// A stand-in of ours for the firewall component's COM object, an in-process
// server: class {14CA4295-0CF8-438F-84F4-EADAB207CAC7}, interface
// {E935D204-...} (IDispatch and ten methods; the tenth, at index 17 of the
// table, takes the host folder), events {C7C5AA4D-...} on a connection point.
//
// It writes what happens to "SievelineFirewall.calls.txt" beside itself, one
// line each: "create", "advise <cookie>", "host <folder>", "raise <value>
// <result>", "unadvise <cookie>", "release <sinks still held>". Once it has the
// host folder it raises event 1 with the value 1 on every sink, through a
// timer of the calling thread (its messages are pumped by the host's loop).
// DllRegisterServer writes the class under HKEY_LOCAL_MACHINE\Software\Classes.
#include "standins/comserver/EventPoint.h"
#include "standins/comserver/InprocServer.h"
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>
#include <shlwapi.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

const CLSID kClass = {0x14CA4295, 0x0CF8, 0x438F, {0x84, 0xF4, 0xEA, 0xDA, 0xB2, 0x07, 0xCA, 0xC7}};
const IID kInterface = {0xE935D204, 0x038F, 0x47D8, {0xAF, 0x4D, 0x2B, 0xDF, 0x0F, 0x38, 0x0E, 0x2C}};
const IID kEvents = {0xC7C5AA4D, 0x6FE3, 0x4104, {0xB7, 0xC1, 0xB4, 0xC0, 0xC9, 0x90, 0x04, 0x2C}};
const wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{14CA4295-0CF8-438F-84F4-EADAB207CAC7}";


void Log(const std::string& line)
{
    std::ofstream(inprocstandin::BesideModule(L"SievelineFirewall.calls.txt").c_str(), std::ios::app) << line << "\n";
}

std::string Narrow(const wchar_t* text)
{
    char buffer[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_UTF8, 0, text ? text : L"", -1, buffer, sizeof(buffer), nullptr, nullptr);
    return buffer;
}

// The firewall interface: IDispatch, then ten methods; the tenth takes the host folder.
struct ISievelineFirewall : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Method7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method16() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHostFolder(BSTR folder) = 0;
};

class Firewall;
Firewall* g_raising = nullptr;

class Firewall : public ISievelineFirewall, public inprocstandin::CEventPoint {
public:
    Firewall() : CEventPoint(kEvents) { ++inprocstandin::LiveObjects(); Log("create"); }
    virtual ~Firewall() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kInterface)
            *object = static_cast<ISievelineFirewall*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *object = static_cast<IConnectionPointContainer*>(this);
        else if (iid == IID_IConnectionPoint)
            *object = static_cast<IConnectionPoint*>(this);
        else
            return *object = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0) {
            Log("release " + std::to_string(m_sinks.size()));
            ReleaseSinks();
            if (g_raising == this)
                g_raising = nullptr;
            --inprocstandin::LiveObjects();
            delete this;
        }
        return left;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP Method7() override { return E_NOTIMPL; }
    STDMETHODIMP Method8() override { return E_NOTIMPL; }
    STDMETHODIMP Method9() override { return E_NOTIMPL; }
    STDMETHODIMP Method10() override { return E_NOTIMPL; }
    STDMETHODIMP Method11() override { return E_NOTIMPL; }
    STDMETHODIMP Method12() override { return E_NOTIMPL; }
    STDMETHODIMP Method13() override { return E_NOTIMPL; }
    STDMETHODIMP Method14() override { return E_NOTIMPL; }
    STDMETHODIMP Method15() override { return E_NOTIMPL; }
    STDMETHODIMP Method16() override { return E_NOTIMPL; }
    STDMETHODIMP SetHostFolder(BSTR folder) override
    {
        Log("host " + Narrow(folder));
        g_raising = this;
        SetTimer(nullptr, 0, 300, RaiseLater);
        return S_OK;
    }


    void Raise(LONG value)
    {
        for (auto& [cookie, sink] : m_sinks) {
            VARIANT argument;
            VariantInit(&argument);
            argument.vt = VT_I4;
            argument.lVal = value;
            DISPPARAMS params{&argument, nullptr, 1, 0};
            const HRESULT hr = sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            char text[64];
            std::snprintf(text, sizeof(text), "raise %ld %08lx", value, static_cast<unsigned long>(hr));
            Log(text);
        }
    }

private:
    void Note(const std::string& line) override { Log(line); }
    static void CALLBACK RaiseLater(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        if (g_raising)
            g_raising->Raise(1);
    }

    std::atomic<ULONG> m_refs{1};
};

inprocstandin::CClassFactory<Firewall> g_factory;

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        inprocstandin::Module() = instance;
    return TRUE;
}

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (clsid != kClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, object);
}

extern "C" HRESULT __stdcall DllCanUnloadNow() { return inprocstandin::LiveObjects() ? S_FALSE : S_OK; }

extern "C" HRESULT __stdcall DllRegisterServer() { return inprocstandin::RegisterInprocClass(kClassKey); }

extern "C" HRESULT __stdcall DllUnregisterServer() { return inprocstandin::UnregisterInprocClass(kClassKey); }
