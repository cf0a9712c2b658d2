// What every in-process COM server among our stand-ins has: its module, the
// count of its live objects (for DllCanUnloadNow), a class factory for its one
// class, its registration under HKEY_LOCAL_MACHINE\Software\Classes (Wine
// finds in-process classes there, not under HKEY_CURRENT_USER) and the files
// it writes beside itself.
#pragma once
#include <windows.h>
#include <olectl.h>
#include <shlwapi.h>
#include <atomic>
#include <string>

namespace inprocstandin {

inline HINSTANCE& Module()
{
    static HINSTANCE module = nullptr;
    return module;
}

inline std::atomic<long>& LiveObjects()
{
    static std::atomic<long> objects{0};
    return objects;
}

// The path of a file in the server's own folder.
inline std::wstring BesideModule(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(Module(), path, MAX_PATH);
    std::wstring file = path;
    return file.substr(0, file.rfind(L'\\') + 1) + name;
}

// The factory of the one class: each object is a new Object, made with one
// reference of its own, which the factory drops once the caller has its own.
template <class Object>
class CClassFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = this;
            return S_OK;
        }
        return *object = nullptr, E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* made = new Object;
        const HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

// classKey: "Software\\Classes\\CLSID\\{...}"; the server apartment threaded.
inline HRESULT RegisterInprocClass(const wchar_t* classKey)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(Module(), path, MAX_PATH);
    const std::wstring key = std::wstring(classKey) + L"\\InprocServer32";
    HKEY server = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &server, nullptr))
        return SELFREG_E_CLASS;
    RegSetValueExW(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t)));
    const wchar_t model[] = L"Apartment";
    RegSetValueExW(server, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model), sizeof(model));
    RegCloseKey(server);
    return S_OK;
}

inline HRESULT UnregisterInprocClass(const wchar_t* classKey)
{
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, classKey);
    return S_OK;
}

} // namespace inprocstandin
