/*
 * Provides the entry points COM expects of an in-process server, driven by the class table. A
 * request for a class finds its row, wraps the row's creator in a factory, and the factory makes
 * the objects. Two counters, one of live objects and one of locks, decide whether the module may
 * be unloaded. Registration writes each row to the registry and undoes its work when a row fails.
 */
#include "privacy/servers/ServerModule.h"
#include "privacy/servers/ServerObject.h"
#include <olectl.h>
#include <shlwapi.h>
#include <atomic>
#include <string>

namespace servermodule {
namespace {

// Kept for the registration: a null module would name the host program instead of this DLL.
HMODULE g_module = nullptr;
std::atomic<long> g_liveObjects{0};
// Shared by LockServer and by the module's running threads, so each increment needs its own
// decrement.
std::atomic<long> g_locks{0};

class CClassFactory : public IClassFactory {
public:
    // A factory counts as a live object, so the module stays loaded while a client holds one.
    explicit CClassFactory(Creator create) : m_create(create) { ObjectCreated(); }
    virtual ~CClassFactory() { ObjectDestroyed(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The creator's object starts with one reference. QueryInterface adds the caller's and
        // Release drops the first, so an unsupported interface destroys the object at once.
        IUnknown* made = m_create();
        if (!made)
            return E_OUTOFMEMORY;
        const HRESULT result = made->QueryInterface(iid, object);
        made->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        lock ? ++g_locks : --g_locks;
        return S_OK;
    }

private:
    std::atomic<ULONG> m_references{1};
    Creator m_create;
};

std::wstring GuidText(const GUID& guid)
{
    // A GUID in braces takes 38 characters and a terminating null, 39 in all.
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

LSTATUS SetText(HKEY root, const std::wstring& path, LPCWSTR name, const std::wstring& value)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr,
                                     &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // The size is in bytes and includes the terminating null: "Both" gives (4 + 1) * 2 = 10.
    status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status;
}

const wchar_t kClasses_[] = L"Software\\Classes\\";

HRESULT Register(const ServerClass& entry, const std::wstring& modulePath)
{
    const std::wstring clsidKey = std::wstring(kClasses_) + L"CLSID\\" + GuidText(*entry.clsid);
    const std::wstring progIdKey = std::wstring(kClasses_) + entry.progId;
    // All six writes run, in this order, even after one has failed; the first failure is the one
    // returned. A null name sets the key's default value.
    const LSTATUS failures[] = {
        SetText(HKEY_LOCAL_MACHINE, clsidKey, nullptr, entry.description),
        SetText(HKEY_LOCAL_MACHINE, clsidKey + L"\\InprocServer32", nullptr, modulePath),
        SetText(HKEY_LOCAL_MACHINE, clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Both"),
        SetText(HKEY_LOCAL_MACHINE, clsidKey + L"\\ProgID", nullptr, entry.progId),
        SetText(HKEY_LOCAL_MACHINE, progIdKey, nullptr, entry.description),
        SetText(HKEY_LOCAL_MACHINE, progIdKey + L"\\CLSID", nullptr, GuidText(*entry.clsid)),
    };
    for (LSTATUS status : failures)
        if (status != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(status);
    return S_OK;
}

// SHDeleteKeyW takes the subkeys along. Its results are ignored, so a class that was registered
// only in part can be removed as well.
void Unregister(const ServerClass& entry)
{
    const std::wstring clsidKey = std::wstring(kClasses_) + L"CLSID\\" + GuidText(*entry.clsid);
    const std::wstring progIdKey = std::wstring(kClasses_) + entry.progId;
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, clsidKey.c_str());
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, progIdKey.c_str());
}

} // namespace

void ObjectCreated() { ++g_liveObjects; }
void ObjectDestroyed() { --g_liveObjects; }
void ThreadStarted() { ++g_locks; }
void ThreadEnded() { --g_locks; }

} // namespace servermodule

using namespace servermodule;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (int i = 0; i < kClassCount; ++i) {
        if (*kClasses[i].clsid != clsid)
            continue;
        auto* factory = new (std::nothrow) CClassFactory(kClasses[i].create);
        if (!factory)
            return E_OUTOFMEMORY;
        const HRESULT result = factory->QueryInterface(iid, object);
        // Drops the creation reference; if the interface was refused, this frees the factory.
        factory->Release();
        return result;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow()
{
    return g_liveObjects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    // A path that does not fit is cut and reported as MAX_PATH long; registering it would point
    // COM at a wrong file.
    if (length == 0 || length >= MAX_PATH)
        return SELFREG_E_CLASS;
    for (int i = 0; i < kClassCount; ++i) {
        const HRESULT result = Register(kClasses[i], path);
        if (FAILED(result)) {
            // Row i is included because some of its keys may have been written: a failure at row 2
            // removes rows 0, 1 and 2.
            for (int j = 0; j <= i; ++j)
                Unregister(kClasses[j]);
            return result;
        }
    }
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    for (int i = 0; i < kClassCount; ++i)
        Unregister(kClasses[i]);
    return S_OK;
}
