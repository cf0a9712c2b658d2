// A stand-in of the cleaning servers for the privacy cleaner's tests: one
// in-process class per ProgID, each object a method table of 50 positions
// that records every call (position, argument, the coordinator's mode, the
// thread). The coordinator keeps a delete mode, offers the event connection
// point, and raises the messages a test scripted while a page server
// executes; the Netscape server answers the profile folders a test gave.
#include "RecordingCleaningServer.h"
#include "privacy/servers/CleaningServerInterfaces.h"
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleauto.h>
#include <shlwapi.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A kind is an index into kProgIds, kIids, kExecute, g_scripts and g_factories, so these must keep
// the same order. The code tests three kinds by number: 0 is the coordinator, 5 the Netscape
// server and 9 the drive server.
constexpr int kKinds = 10;
constexpr int kSlots = 50;
const wchar_t* const kProgIds[kKinds] = {
    kProgIdTracewipe, kProgIdTWWindows, kProgIdTWStart, kProgIdTWChat, kProgIdTWInternetExplorer,
    kProgIdTWNetscape, kProgIdCTWOpera, kProgIdTWChrome, kProgIdTWFirefox, kProgIdTWDriveOps};
const IID kIids[kKinds] = {IID_ITracewipe, IID_ITWWindows, IID_ITWStart, IID_ITWChat, IID_ITWInternetExplorer,
                           IID_ITWNetscape, IID_ITWOpera, IID_ITWChrome, IID_ITWFirefox, IID_ITWDriveOps};
const IID kEventsIid = DIID_DTracewipeEvents;
// The recorder's own class ids: {5E1A0000-7A11-4B5C-9D00-00000000000k}.
CLSID ClassId(int kind)
{
    // The kind goes into the last byte, so kind 3 gets an id ending in 03; DllGetClassObject finds
    // the kind again by comparing against each id.
    return {0x5E1A0000, 0x7A11, 0x4B5C, {0x9D, 0x00, 0, 0, 0, 0, 0, (unsigned char)kind}};
}
// Execute's position per kind (-1: none), and the other positions that act.
const int kExecute[kKinds] = {-1, 33, 21, 10, 19, 17, 15, 15, 15, -1};
// Positions count from 0 over the whole method table, including the seven entries of IUnknown and
// IDispatch, and are matched against Slot's N.
constexpr int kGetLogMessage = 9, kSetDeleteMode = 11, kGetProfilePaths = 18, kSetProfilePath = 19;
constexpr int kSetDrives = 25, kGetDrives = 26;

HMODULE g_module;
std::recursive_mutex g_lock;
std::vector<RecordedServerCall> g_calls;
std::vector<std::wstring> g_scripts[kKinds];
std::vector<std::wstring> g_profiles;
void (*g_hook)(int) = nullptr;
// Stays -1 until the coordinator receives a mode. Record copies it into each call, which lets a
// test see the mode in force at that moment.
int g_deleteMode = -1;
// The text of the event being raised. The event itself carries no arguments, so the sink has to
// ask the coordinator for it through position 9.
std::wstring g_message;
// Holds the one reference obtained in Point::Advise; Unadvise or a later Advise releases it.
IDispatch* g_sink = nullptr;
LONG g_objects = 0;

struct Server;
Server* g_coordinator = nullptr;
ULONG AddRefServer(Server* self);
ULONG ReleaseServer(Server* self);

// The coordinator's connection point container and its one point, parts of
// the coordinator whose references they count.
struct Point : IConnectionPoint {
    // A plain pointer without a reference of its own, since the point lives inside the server it
    // names. CreateInstance must set it before any call arrives, as AddRef and Release go through
    // it.
    Server* owner = nullptr;
    STDMETHODIMP QueryInterface(REFIID iid, void** o) override
    {
        if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
            *o = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        *o = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return AddRefServer(owner); }
    STDMETHODIMP_(ULONG) Release() override { return ReleaseServer(owner); }
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
};

struct Container : IConnectionPointContainer {
    Server* owner = nullptr;
    Point* point = nullptr;
    STDMETHODIMP QueryInterface(REFIID iid, void** o) override;
    STDMETHODIMP_(ULONG) AddRef() override { return AddRefServer(owner); }
    STDMETHODIMP_(ULONG) Release() override { return ReleaseServer(owner); }
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** found) override
    {
        if (iid != kEventsIid) {
            *found = nullptr;
            return CONNECT_E_NOCONNECTION;
        }
        *found = point;
        // Container and point share the owner's count, so adding a reference here also covers the
        // point handed out.
        AddRef();
        return S_OK;
    }
};

struct Server {
    // Must stay the first member, and Server must have no virtual functions: a COM caller takes
    // the first pointer-sized field of the object as its method table.
    void** vtable;
    int kind;
    // The first reference belongs to CreateInstance, which gives it up once the caller has its
    // own.
    LONG refs = 1;
    DWORD creatingThread = GetCurrentThreadId();
    Container container;
    Point point;
};

void Record(Server* self, int position, ULONG_PTR argument, const wchar_t* text = nullptr)
{
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    // Zeroing the entry leaves its text empty for calls that carry none. A given text is cut to
    // 259 characters plus the terminator.
    RecordedServerCall call{};
    call.server = self->kind;
    call.position = position;
    call.argument = argument;
    call.deleteMode = g_deleteMode;
    call.onCreatingThread = GetCurrentThreadId() == self->creatingThread;
    if (text)
        lstrcpynW(call.text, text, 260);
    g_calls.push_back(call);
}

// Plays the messages scripted for one server into the sink, one event each. For every message
// g_message is set first, because the sink reads it back while Invoke is still running.
void RaiseScript(int kind)
{
    std::vector<std::wstring> messages;
    {
        // The script is copied under the lock and the lock is dropped before any Invoke, so the
        // events run over the copy while other threads can still record calls or change scripts.
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        messages = g_scripts[kind];
    }
    for (const std::wstring& message : messages) {
        g_message = message;
        // Without a connected sink the messages pass unseen.
        if (!g_sink)
            continue;
        DISPPARAMS none{};
        VARIANT result;
        VariantInit(&result);
        // Event 2 is raised without arguments, and neither its result nor a failure affects the
        // remaining messages.
        g_sink->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
    }
    g_message.clear();
}

HRESULT STDMETHODCALLTYPE QueryInterface(Server* self, REFIID iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIids[self->kind]) {
        *object = self;
    } else if (self->kind == 0 && iid == IID_IConnectionPointContainer) {
        *object = &self->container;
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    InterlockedIncrement(&self->refs);
    return S_OK;
}
ULONG AddRefServer(Server* self) { return InterlockedIncrement(&self->refs); }
ULONG ReleaseServer(Server* self)
{
    const LONG left = InterlockedDecrement(&self->refs);
    if (left == 0) {
        if (g_coordinator == self)
            g_coordinator = nullptr;
        delete self;
        InterlockedDecrement(&g_objects);
    }
    // Returns the local copy, because the object may already have been deleted.
    return left;
}
ULONG STDMETHODCALLTYPE AddRef(Server* self) { return AddRefServer(self); }
ULONG STDMETHODCALLTYPE Release(Server* self) { return ReleaseServer(self); }
HRESULT STDMETHODCALLTYPE NotImplemented(Server*) { return E_NOTIMPL; }

// One signature serves every recorded operation: the argument arrives as a pointer-sized integer,
// and each branch casts it to what that position takes. The special positions are tested first, by
// kind as well as number, since the same number means something else on another server. Whatever
// is left is recorded as a one-byte option.
template <int N>
HRESULT STDMETHODCALLTYPE Slot(Server* self, ULONG_PTR argument)
{
    if (self->kind == 0 && N == kGetLogMessage) {
        Record(self, N, 0);
        *reinterpret_cast<BSTR*>(argument) = SysAllocString(g_message.c_str());
        return S_OK;
    }
    if (self->kind == 0 && N == kSetDeleteMode) {
        // Cut to a byte because the upper bits of a slot carrying a byte argument are not defined.
        // The mode is stored before Record, so this call's own entry already shows the new mode.
        g_deleteMode = (BYTE)argument;
        Record(self, N, (BYTE)argument);
        return S_OK;
    }
    // Profile folders and drives are both answered from g_profiles, so RecorderProfiles scripts
    // either one. With nothing given, the array has no elements.
    if ((self->kind == 5 && N == kGetProfilePaths) || (self->kind == 9 && N == kGetDrives)) {
        Record(self, N, 0);
        VARIANT* out = reinterpret_cast<VARIANT*>(argument);
        SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, (ULONG)g_profiles.size());
        for (LONG i = 0; i < (LONG)g_profiles.size(); ++i) {
            VARIANT item;
            item.vt = VT_BSTR;
            item.bstrVal = SysAllocString(g_profiles[i].c_str());
            SafeArrayPutElement(array, &i, &item);
            // SafeArrayPutElement has stored a copy of the item, so the local string is freed
            // here.
            VariantClear(&item);
        }
        out->vt = VT_ARRAY | VT_BSTR;
        out->parray = array;
        return S_OK;
    }
    if (self->kind == 5 && N == kSetProfilePath) {
        Record(self, N, 0, reinterpret_cast<BSTR>(argument));
        return S_OK;
    }
    if (self->kind == 9 && N == kSetDrives) {
        // A VARIANT given by value arrives as a pointer to the caller's copy.
        std::wstring joined;
        const VARIANT* value = reinterpret_cast<const VARIANT*>(argument);
        if (value && (value->vt & VT_ARRAY) && value->parray) {
            // These starting bounds make the loop run zero times if the real ones cannot be read.
            LONG low = 0, high = -1;
            SafeArrayGetLBound(value->parray, 1, &low);
            SafeArrayGetUBound(value->parray, 1, &high);
            for (LONG i = low; i <= high; ++i) {
                VARIANT item;
                VariantInit(&item);
                SafeArrayGetElement(value->parray, &i, &item);
                // Elements that are not strings are skipped. Drives "C:" and "D:" are recorded as
                // "C:;D:;".
                if (item.vt == VT_BSTR)
                    joined += std::wstring(item.bstrVal) + L";";
                VariantClear(&item);
            }
        }
        Record(self, N, 0, joined.c_str());
        return S_OK;
    }
    // The kinds without Execute hold -1, which no N can equal. The order matters to tests: the
    // call is recorded first, then the hook runs, and then the scripted events are raised, so a
    // hook already finds this Execute in the list. The hook is called without the lock held.
    if (N == kExecute[self->kind]) {
        Record(self, N, 0);
        if (g_hook)
            g_hook(self->kind);
        RaiseScript(self->kind);
        return S_OK;
    }
    // Option operations take one byte; the rest nothing the recorder needs.
    Record(self, N, (BYTE)argument);
    return S_OK;
}

template <int... N>
struct Table {
    // Positions 0 to 2 are IUnknown's methods, 3 to 6 are IDispatch's and answer E_NOTIMPL, and
    // the rest are instances of Slot. With kSlots at 50 the sequence runs from 0 to 42, which
    // gives Slot<7> to Slot<49>.
    void* slots[kSlots] = {(void*)&QueryInterface, (void*)&AddRef, (void*)&Release, (void*)&NotImplemented,
                           (void*)&NotImplemented, (void*)&NotImplemented, (void*)&NotImplemented,
                           (void*)&Slot<N + 7>...};
};
template <int... N>
Table<N...> MakeTable(std::integer_sequence<int, N...>) { return {}; }
// All kinds share this one table; Slot tells them apart by self->kind.
auto g_table = MakeTable(std::make_integer_sequence<int, kSlots - 7>());

STDMETHODIMP Container::QueryInterface(REFIID iid, void** o)
{
    // Forwards to the server, so asking the container for another interface leads back to the same
    // object and count.
    return ::QueryInterface(owner, iid, o);
}

STDMETHODIMP Point::GetConnectionInterface(IID* iid)
{
    *iid = kEventsIid;
    return S_OK;
}

STDMETHODIMP Point::Advise(IUnknown* sink, DWORD* cookie)
{
    IDispatch* dispatch = nullptr;
    // The new sink is obtained before the old one is released, so a sink that lacks the event
    // interface leaves the existing connection as it was.
    if (FAILED(sink->QueryInterface(kEventsIid, reinterpret_cast<void**>(&dispatch))))
        return CONNECT_E_CANNOTCONNECT;
    if (g_sink)
        g_sink->Release();
    // Keeps the reference QueryInterface added. There is room for one connection, which is why the
    // cookie can be a constant.
    g_sink = dispatch;
    *cookie = 7;
    return S_OK;
}

STDMETHODIMP Point::Unadvise(DWORD cookie)
{
    // Refuses a foreign cookie and also a second Unadvise, which would otherwise release a null
    // sink.
    if (cookie != 7 || !g_sink)
        return CONNECT_E_NOCONNECTION;
    g_sink->Release();
    g_sink = nullptr;
    return S_OK;
}

// The class factory of one kind.
struct Factory : IClassFactory {
    int kind;
    explicit Factory(int k) : kind(k) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** o) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *o = this;
            return S_OK;
        }
        *o = nullptr;
        return E_NOINTERFACE;
    }
    // The factories are static objects that are never deleted, so the counts are fixed numbers and
    // QueryInterface adds no reference.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** o) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* server = new Server;
        server->vtable = g_table.slots;
        // The inner parts need their owner, and kind has to be set, before the QueryInterface
        // below, which looks up kIids by kind.
        server->container.owner = server;
        server->container.point = &server->point;
        server->point.owner = server;
        server->kind = kind;
        // Counted before the release below, because ReleaseServer subtracts again if the object is
        // destroyed there.
        InterlockedIncrement(&g_objects);
        if (kind == 0) {
            g_coordinator = server;
            // A new coordinator starts without a mode, whatever an earlier one was given.
            g_deleteMode = -1;
        }
        const HRESULT hr = ::QueryInterface(server, iid, o);
        // Gives up the creator's reference. After a successful query the caller's remains and the
        // count is 1; after a failed one it drops to 0 and the server is deleted.
        ReleaseServer(server);
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};
Factory g_factories[kKinds] = {Factory(0), Factory(1), Factory(2), Factory(3), Factory(4),
                               Factory(5), Factory(6), Factory(7), Factory(8), Factory(9)};

LSTATUS SetText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text)
{
    HKEY key;
    LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // A null name writes the key's default value. The size is in bytes and includes the
    // terminator: "Apartment" has 9 characters and takes 20 bytes.
    status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            (DWORD)((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status;
}

std::wstring Guid(const GUID& guid)
{
    wchar_t text[64];
    StringFromGUID2(guid, text, 64);
    return text;
}

}

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    // Kept so that DllRegisterServer can ask for the path of this DLL; a null module would give
    // the path of the running program.
    if (reason == DLL_PROCESS_ATTACH)
        g_module = module;
    return TRUE;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** o)
{
    for (int kind = 0; kind < kKinds; ++kind)
        if (clsid == ClassId(kind))
            return g_factories[kind].QueryInterface(iid, o);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Never agrees to be unloaded, so the recorded calls and scripts outlast the last released object.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }

// Registers every class under its ProgID in HKLM\Software\Classes.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(g_module, path, MAX_PATH);
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::wstring clsid = Guid(ClassId(kind));
        const std::wstring classes = L"Software\\Classes\\";
        // COM goes from the ProgID to the class id here, and from the class id to this DLL through
        // the InprocServer32 key below.
        SetText(HKEY_LOCAL_MACHINE, classes + kProgIds[kind] + L"\\CLSID", nullptr, clsid);
        SetText(HKEY_LOCAL_MACHINE, classes + L"CLSID\\" + clsid + L"\\InprocServer32", nullptr, path);
        SetText(HKEY_LOCAL_MACHINE, classes + L"CLSID\\" + clsid + L"\\InprocServer32", L"ThreadingModel",
                L"Apartment");
    }
    return S_OK;
}

// Removes the registration of one ProgID (a test of a missing server).
__declspec(dllexport) void RecorderUnregister(int kind)
{
    // Deletes the ProgID key with its subkeys but leaves the CLSID entry, so the lookup by name
    // fails while the class stays registered. Running DllRegisterServer again restores the name.
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(L"Software\\Classes\\") + kProgIds[kind]).c_str());
}

__declspec(dllexport) int RecorderCalls(RecordedServerCall* calls, int max)
{
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    int count = 0;
    for (; count < (int)g_calls.size() && count < max; ++count)
        calls[count] = g_calls[count];
    // Returns the number recorded, not the number copied, so a caller can tell when max was too
    // small; with max 0 nothing is copied and calls is not touched.
    return (int)g_calls.size();
}

// Clears what was recorded and scripted, but leaves the delete mode, the connected sink and living
// servers as they are.
__declspec(dllexport) void RecorderReset()
{
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    g_calls.clear();
    for (auto& script : g_scripts)
        script.clear();
    g_profiles.clear();
    g_hook = nullptr;
}

__declspec(dllexport) void RecorderScript(int server, const wchar_t* const* messages, int count)
{
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    // Replaces the server's earlier script and copies the strings, so the caller's array may go
    // away afterwards. The index must lie between 0 and kKinds - 1.
    g_scripts[server].assign(messages, messages + count);
}

__declspec(dllexport) void RecorderProfiles(const wchar_t* const* folders, int count)
{
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    g_profiles.assign(folders, folders + count);
}

__declspec(dllexport) void RecorderHook(void (*hook)(int server))
{
    // The hook receives the kind and runs on the thread that called Execute, holding up that call
    // until it returns. Null switches it off.
    g_hook = hook;
}

__declspec(dllexport) BOOL RecorderAdvised()
{
    // Turns false once the client has called Unadvise with its cookie, so a test can check that
    // the connection was closed.
    return g_sink != nullptr;
}

__declspec(dllexport) LONG RecorderObjects()
{
    // Counts servers not yet destroyed, coordinator included; it is back at 0 once every reference
    // has been released.
    return g_objects;
}

}
