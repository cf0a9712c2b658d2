// What the cleaning servers' tests share: the servers made the way the
// privacy cleaner makes them (by ProgID, for their interface), an event sink
// of the tests' own that takes every message the coordinator announces, and
// the planting of files.
#pragma once
#include "privacy/servers/CleaningServerInterfaces.h"
#include <windows.h>
#include <mutex>
#include <string>
#include <vector>

namespace servertests {

// CLSIDFromProgID and CoCreateInstance (in-process, local and remote server,
// as the privacy cleaner asks); null on failure.
template <class Interface>
Interface* Create(LPCWSTR progId, const IID& iid)
{
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(progId, &clsid)))
        return nullptr;
    Interface* made = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                                                    CLSCTX_REMOTE_SERVER,
                                iid, reinterpret_cast<void**>(&made))))
        return nullptr;
    return made;
}

// The sink: OnLog takes the waiting message from the coordinator. It may ask
// for a stop after a number of messages.
class CTestSink : public IDispatch {
public:
    explicit CTestSink(ITracewipe* coordinator) : m_coordinator(coordinator) {}
    virtual ~CTestSink() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }  // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override;

    std::vector<std::wstring> Messages();
    int Finishes();
    // The threads on which events arrived.
    std::vector<DWORD> EventThreads();
    void StopAfter(int messages) { m_stopAfter = messages; }
    void Clear();

private:
    ITracewipe* m_coordinator;
    std::mutex m_lock;
    std::vector<std::wstring> m_messages;
    std::vector<DWORD> m_threads;
    int m_finishes = 0;
    int m_stopAfter = -1;
    ULONG m_references = 1;
};

// The coordinator with the sink connected; disconnected and released at the end.
class CConnectedCoordinator {
public:
    CConnectedCoordinator();
    ~CConnectedCoordinator();
    CConnectedCoordinator(const CConnectedCoordinator&) = delete;
    CConnectedCoordinator& operator=(const CConnectedCoordinator&) = delete;

    ITracewipe* operator->() const { return m_coordinator; }
    ITracewipe* Get() const { return m_coordinator; }
    CTestSink& Sink() { return *m_sink; }
    bool Connected() const { return m_cookie != 0; }

private:
    ITracewipe* m_coordinator = nullptr;
    CTestSink* m_sink = nullptr;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
};

// Deletes a file into the Recycle Bin through the shell (FOF_ALLOWUNDO);
// true when it went. Wine's bin is the desktop's trash: when the test put it
// in the user's bin folder (VTR_TRASH, its Windows path), its folders are made
// again first, since a clean of the bin folder takes them.
bool RecycleFile(const std::wstring& path);
// The options of a browser server, one bit each.
enum BrowserOption { kVisited = 1, kCookies = 2, kDownloads = 4, kAddressBar = 8, kCache = 16, kAllOptions = 31 };
// One run of a browser server (made by ProgID, released after it) with the
// options chosen, in the mode given; the messages it sent.
std::vector<std::wstring> RunBrowser(LPCWSTR progId, const IID& iid, int options, BYTE deleteMode);
// The folders of the browsers' profiles in this prefix go (before and after
// a test that plants its own, so that it finds only its own).
void RemoveBrowserProfiles();
// A file of size bytes (a repeating pattern), its folders made.
void Plant(const std::wstring& path, size_t size = 1000);
bool Exists(const std::wstring& path);
std::vector<BYTE> Bytes(const std::wstring& path);
// Every file below folder with its bytes (links not followed).
void Snapshot(const std::wstring& folder, std::vector<std::pair<std::wstring, std::vector<BYTE>>>& files);
// The folder of a CSIDL_ value, without a trailing backslash.
std::wstring ShellFolder(int csidl);
// Whether a value is there (native registry view).
bool RegistryValueExists(HKEY root, const std::wstring& key, LPCWSTR name);
// The lines that start with prefix.
std::vector<std::wstring> LinesStarting(const std::vector<std::wstring>& lines, LPCWSTR prefix);
bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line);
// The sum of the numbers before " MB" in the lines that hold "ecover".
double RecoveredMegabytes(const std::vector<std::wstring>& lines);

} // namespace servertests
