// A stand-in of ours for the firewall component's COM object, an in-process
// server: class {14CA4295-0CF8-438F-84F4-EADAB207CAC7}, interface
// {E935D204-...} (IDispatch and 27 methods; the one at index 17 of the table
// takes the host folder, the one at index 33 applies the saved rules), events
// {C7C5AA4D-...} on a connection point. Its one event, dispatch id 1, carries
// the sender, the result (a VARIANT) and the kind (a 32-bit integer).
//
// It writes what happens to "SievelineFirewall.calls.txt" beside itself, one
// line each: "create", "advise <cookie>", "host <folder>", "raise <value>
// <result>", "apply", "answer <type> <value> <kind> <result>", "unadvise
// <cookie>", "release <sinks still held>". Once it has the host folder it
// raises event 1 with the result 1 (VT_I4) and kind 1 on every sink; each apply
// raises the answers of "SievelineFirewall.answers.txt" beside itself, one a
// line, "<type> <value> <kind>" with the type i4, i2, ui1, bool or bstr (the
// value then the text), or one answer of i4 1, kind 1 when the file is
// missing. Both go through a timer of the calling thread (its messages are
// pumped by the host's loop). DllRegisterServer writes the class under
// HKEY_LOCAL_MACHINE\Software\Classes.
#include "standins/comserver/EventPoint.h"
#include "standins/comserver/InprocServer.h"
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>
#include <shlwapi.h>
#include <atomic>
#include <cstdlib>
#include <vector>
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
    // 18 to 32: nothing the suite calls.
    virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused26() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused27() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused28() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused29() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused30() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused31() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused32() = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyRules() = 0;
};

// One answer of the answers file: its result and kind.
struct Answer {
    std::string type = "i4";
    std::string value = "1";
    LONG kind = 1;
};

std::vector<Answer> ReadAnswers()
{
    std::ifstream in(inprocstandin::BesideModule(L"SievelineFirewall.answers.txt").c_str());
    std::vector<Answer> answers;
    for (Answer answer; in >> answer.type >> answer.value >> answer.kind;)
        answers.push_back(answer);
    if (answers.empty())
        answers.push_back(Answer{});
    return answers;
}

// The result VARIANT of an answer.
void MakeResult(const Answer& answer, VARIANT& result)
{
    VariantInit(&result);
    const long number = std::atol(answer.value.c_str());
    if (answer.type == "i2") {
        result.vt = VT_I2;
        result.iVal = static_cast<SHORT>(number);
    } else if (answer.type == "ui1") {
        result.vt = VT_UI1;
        result.bVal = static_cast<BYTE>(number);
    } else if (answer.type == "bool") {
        result.vt = VT_BOOL;
        result.boolVal = number ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (answer.type == "bstr") {
        result.vt = VT_BSTR;
        const std::wstring text(answer.value.begin(), answer.value.end());
        result.bstrVal = SysAllocString(text.c_str());
    } else {
        result.vt = VT_I4;
        result.lVal = number;
    }
}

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
    STDMETHODIMP Unused18() override { return E_NOTIMPL; }
    STDMETHODIMP Unused19() override { return E_NOTIMPL; }
    STDMETHODIMP Unused20() override { return E_NOTIMPL; }
    STDMETHODIMP Unused21() override { return E_NOTIMPL; }
    STDMETHODIMP Unused22() override { return E_NOTIMPL; }
    STDMETHODIMP Unused23() override { return E_NOTIMPL; }
    STDMETHODIMP Unused24() override { return E_NOTIMPL; }
    STDMETHODIMP Unused25() override { return E_NOTIMPL; }
    STDMETHODIMP Unused26() override { return E_NOTIMPL; }
    STDMETHODIMP Unused27() override { return E_NOTIMPL; }
    STDMETHODIMP Unused28() override { return E_NOTIMPL; }
    STDMETHODIMP Unused29() override { return E_NOTIMPL; }
    STDMETHODIMP Unused30() override { return E_NOTIMPL; }
    STDMETHODIMP Unused31() override { return E_NOTIMPL; }
    STDMETHODIMP Unused32() override { return E_NOTIMPL; }
    STDMETHODIMP ApplyRules() override
    {
        Log("apply");
        g_raising = this;
        SetTimer(nullptr, 0, 200, AnswerLater);
        return S_OK;
    }

    // Calls every sink's event with one answer; the sinks' results.
    std::vector<HRESULT> Respond(const Answer& answer)
    {
        std::vector<HRESULT> results;
        for (auto& [cookie, sink] : m_sinks) {
            // Last argument first: kind, result, sender.
            VARIANT arguments[3];
            VariantInit(&arguments[0]);
            arguments[0].vt = VT_I4;
            arguments[0].lVal = answer.kind;
            MakeResult(answer, arguments[1]);
            VariantInit(&arguments[2]);
            arguments[2].vt = VT_DISPATCH;
            arguments[2].pdispVal = static_cast<ISievelineFirewall*>(this);
            DISPPARAMS params{arguments, nullptr, 3, 0};
            results.push_back(sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
            VariantClear(&arguments[1]);
        }
        return results;
    }

    void Raise(LONG value)
    {
        for (HRESULT hr : Respond(Answer{"i4", std::to_string(value), 1})) {
            char text[64];
            std::snprintf(text, sizeof(text), "raise %ld %08lx", value, static_cast<unsigned long>(hr));
            Log(text);
        }
    }

    void AnswerApply()
    {
        for (const Answer& answer : ReadAnswers())
            for (HRESULT hr : Respond(answer)) {
                char text[160];
                std::snprintf(text, sizeof(text), "answer %s %s %ld %08lx", answer.type.c_str(), answer.value.c_str(),
                              answer.kind, static_cast<unsigned long>(hr));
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
    static void CALLBACK AnswerLater(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        if (g_raising)
            g_raising->AnswerApply();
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
