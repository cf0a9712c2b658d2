/*
 * Connects the frame to the firewall's COM object and brings its answers back.
 * EstablishComConnection creates the object, advises the sink and then passes the host folder; a
 * failure in the first two steps drops the interface again. Requests go out through numbered
 * entries of the method table, and answers return through the sink's OnEvent, which hands two
 * numbers to the frame.
 */
#include "suite/frame/FirewallLink.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/frame/MainFrame.h"
#include <cstdio>

namespace suite {

const CLSID CLSID_SievelineFirewall = {0x14CA4295, 0x0CF8, 0x438F, {0x84, 0xF4, 0xEA, 0xDA, 0xB2, 0x07, 0xCA, 0xC7}};
const IID IID_ISievelineFirewall = {0xE935D204, 0x038F, 0x47D8, {0xAF, 0x4D, 0x2B, 0xDF, 0x0F, 0x38, 0x0E, 0x2C}};
const IID DIID_SievelineFirewallEvents = {0xC7C5AA4D, 0x6FE3, 0x4104, {0xB7, 0xC1, 0xB4, 0xC0, 0xC9, 0x90, 0x04, 0x2C}};

namespace {

// The object runs in this process or in a local server; never remote.
constexpr DWORD kLocalContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// Calls the method at index of a COM interface with one BSTR argument.
HRESULT CallWithText(IUnknown* object, int index, BSTR text)
{
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, BSTR);
    void** table = *reinterpret_cast<void***>(object);
    return reinterpret_cast<Method>(table[index])(object, text);
}

} // namespace

SievelineComObjEvents::SievelineComObjEvents(CMainFrame* frame)
    : CDispatchEventSink(DIID_SievelineFirewallEvents), m_frame(frame)
{
}

// An argument converted to a 32-bit number; 0 when it is none.
static LONG NumberOf(const VARIANT& argument)
{
    VARIANT number;
    ::VariantInit(&number);
    LONG value = 0;
    // Converted into a separate variant, so the event's own argument stays untouched. A string
    // "12" gives 12.
    if (SUCCEEDED(::VariantChangeType(&number, const_cast<VARIANT*>(&argument), 0, VT_I4)))
        value = number.lVal;
    ::VariantClear(&number);
    return value;
}

HRESULT SievelineComObjEvents::OnEvent(DISPID id, DISPPARAMS* params, VARIANT*)
{
    // Arguments arrive last first: sender, result, kind.
    if (id != kRespondToRequestEvent || !params || params->cArgs < 2)
        return DISP_E_MEMBERNOTFOUND;
    // Counting from the end finds the result whether or not a kind was sent. With three arguments
    // the result is at index 1 and the kind at 0; with two the result is at 0 and the kind is
    // taken as 0, which is not the status kind.
    const UINT count = params->cArgs;
    const LONG result = NumberOf(params->rgvarg[count - 2]);
    const LONG kind = count >= 3 ? NumberOf(params->rgvarg[count - 3]) : 0;
    m_frame->OnFirewallAnswer(result, kind);
    return S_OK;
}

HRESULT CFirewallLink::CreateFirewallObject()
{
    // A repeated call lets the former object go before it asks for a new one.
    FreeInterface();
    CComPtr<IUnknown> unknown;
    HRESULT hr = ::CoCreateInstance(CLSID_SievelineFirewall, nullptr, kLocalContexts, IID_IUnknown, unknown.Out());
    // The object is put into the running state before its own interface is requested.
    if (SUCCEEDED(hr))
        hr = ::OleRun(unknown);
    if (SUCCEEDED(hr))
        hr = unknown->QueryInterface(IID_ISievelineFirewall, m_interface.Out());
    if (FAILED(hr))
        m_interface.Release();
    return hr;
}

int CFirewallLink::EstablishComConnection(SievelineComObjEvents* sink, const std::wstring& hostFolder)
{
    AddLogEntry(L">>>> CMainFrame::EstablishComConnection");
    // COM runs on this thread as its owner set it up (the library's start).
    const HRESULT created = CreateFirewallObject();
    if (FAILED(created)) {
        wchar_t code[16];
        std::swprintf(code, 16, L"%x", static_cast<unsigned>(created));
        AddLogEntry(L">>>>> CoCreateInstanceEx Error: %s", code);
        FreeInterface();
        return 0;
    }
    AddLogEntry(L">>>> CMainFrame::AdviseEventSink");
    // The sink is advised before the first method call, so an event raised during that call
    // already reaches the frame.
    if (FAILED(m_connection.Advise(m_interface, sink))) {
        ::MessageBoxW(nullptr, L"Unable to call AfxConnectionAdvise() because an error occurred.", L"Ardentis",
                      MB_OK | MB_ICONERROR);
        FreeInterface();
        return 0;
    }
    // The BSTR stays the caller's and is freed after the call. The call's result is not looked at:
    // the connection counts as made either way.
    BSTR folder = ::SysAllocString(hostFolder.c_str());
    CallWithText(m_interface, kSetHostFolderMethod, folder);
    ::SysFreeString(folder);
    wchar_t thread[16];
    std::swprintf(thread, 16, L"%lu", ::GetCurrentThreadId());
    AddLogEntry(L"Firewall object connected on thread %s", thread);
    return 1;
}

// E_POINTER means there is no connection. Any other value is only the result of the call, not the
// outcome of applying the rules.
HRESULT CFirewallLink::ApplyRules()
{
    if (!m_interface)
        return E_POINTER;
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*);
    void** table = *reinterpret_cast<void***>(m_interface.Get());
    return reinterpret_cast<Method>(table[kApplyRulesMethod])(m_interface.Get());
}

// The frame calls this when its window is destroyed and again in its destructor, and the link's
// own destructor follows, so it must bear being repeated.
void CFirewallLink::Disconnect()
{
    m_connection.Unadvise();
    FreeInterface();
}

void CFirewallLink::FreeInterface() { m_interface.Release(); }

} // namespace suite
