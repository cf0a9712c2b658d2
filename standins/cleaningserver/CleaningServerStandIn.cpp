// A stand-in of ours for the main privacy cleaning server, an in-process
// server (apartment threaded): class {5B0E8C41-7D2A-4E6B-9F13-2C4A6D8E0B17},
// main interface {414C32C6-9576-4657-915A-97D8BD4BCAEB}, events
// {32CC06D9-0A1F-410A-81A6-9AD7B2E78251} (DISPID 1 OnFinish, 2 OnLog, no
// parameters) on a connection point.
//
// The main interface is IDispatch and three methods:
//   index 7  QueueLine(BSTR line)    a log line to play
//   index 8  Play(LONG finish)       for each queued line in turn: it becomes
//                                    the current line and OnLog is raised on
//                                    every sink; then OnFinish when finish != 0
//   index 9  GetLogMessage(BSTR*)    the current line (the caller frees it)
// Events are raised on the thread that calls Play, as the real server raises
// them on the thread of its sinks.
//
// It writes what happens to "CleaningServerStandIn.calls.txt" beside itself,
// one line each: "advise <cookie>", "raise <dispid> <hr> <result>",
// "unadvise <cookie>", "release <sinks still held>".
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
#include <deque>
#include <fstream>
#include <map>
#include <string>

namespace {

const CLSID kClass = {0x5B0E8C41, 0x7D2A, 0x4E6B, {0x9F, 0x13, 0x2C, 0x4A, 0x6D, 0x8E, 0x0B, 0x17}};
const IID kInterface = {0x414C32C6, 0x9576, 0x4657, {0x91, 0x5A, 0x97, 0xD8, 0xBD, 0x4B, 0xCA, 0xEB}};
const IID kEvents = {0x32CC06D9, 0x0A1F, 0x410A, {0x81, 0xA6, 0x9A, 0xD7, 0xB2, 0xE7, 0x82, 0x51}};
const wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{5B0E8C41-7D2A-4E6B-9F13-2C4A6D8E0B17}";


void Log(const std::string& line)
{
    std::ofstream(inprocstandin::BesideModule(L"CleaningServerStandIn.calls.txt").c_str(), std::ios::app | std::ios::binary) << line << "\n";
}

struct ICleaningServer : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE QueueLine(BSTR line) = 0;
    virtual HRESULT STDMETHODCALLTYPE Play(LONG finish) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLogMessage(BSTR* line) = 0;
};

class CleaningServer : public ICleaningServer, public inprocstandin::CEventPoint {
public:
    CleaningServer() : CEventPoint(kEvents) { ++inprocstandin::LiveObjects(); }
    virtual ~CleaningServer() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kInterface)
            *object = static_cast<ICleaningServer*>(this);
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

    STDMETHODIMP QueueLine(BSTR line) override
    {
        m_queued.emplace_back(line ? line : L"", line ? SysStringLen(line) : 0);
        return S_OK;
    }
    STDMETHODIMP Play(LONG finish) override
    {
        AddRef();  // a sink may let the server go while it is raised
        while (!m_queued.empty()) {
            m_current = m_queued.front();
            m_queued.pop_front();
            Raise(2);
        }
        if (finish)
            Raise(1);
        Release();
        return S_OK;
    }
    STDMETHODIMP GetLogMessage(BSTR* line) override
    {
        if (!line)
            return E_POINTER;
        *line = SysAllocStringLen(m_current.data(), static_cast<UINT>(m_current.size()));
        return S_OK;
    }


private:
    void Note(const std::string& line) override { Log(line); }
    void Raise(DISPID event)
    {
        // A copy: a handler may unadvise while it runs.
        const std::map<DWORD, IDispatch*> sinks = m_sinks;
        for (auto& [cookie, sink] : sinks) {
            sink->AddRef();
            VARIANT result;
            VariantInit(&result);
            DISPPARAMS none{nullptr, nullptr, 0, 0};
            const HRESULT hr = sink->Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
            char text[64];
            std::snprintf(text, sizeof(text), "raise %ld %08lx %ld", static_cast<long>(event),
                          static_cast<unsigned long>(hr), result.vt == VT_I4 ? static_cast<long>(result.lVal) : -1L);
            Log(text);
            VariantClear(&result);
            sink->Release();
        }
    }

    std::atomic<ULONG> m_refs{1};
    std::deque<std::wstring> m_queued;
    std::wstring m_current;
};

inprocstandin::CClassFactory<CleaningServer> g_factory;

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
