/*
 * Creates COM servers from a fixed table and calls their methods by position, without a declared
 * interface for them. Create fills the slots and records the calling thread; each later call goes
 * through Table, which yields either the object's method table or the error to hand back. Release
 * empties the slots in a set order and also runs at the start of Create, so a repeated Create
 * starts afresh.
 */
#include "suite/modules/privacy/PrivacyCleaningServers.h"
#include <cstdio>

namespace suite::privacy {

namespace {

struct ServerEntry {
    const wchar_t* progId;
    const wchar_t* name;
    // The method positions hold only for this interface, so exactly this one is requested.
    IID iid;
};

// Indexed by the PrivacyServer value, so the rows must keep the enum's order. Rows 3 and 5 are
// equal because FileShredder and FolderShredder come from the same class, each created into its
// own slot.
const ServerEntry kServers[kPrivacyServerCount] = {
    {L"TWWindows.TWWindows", L"TWWindows", {0x81329685, 0x41D9, 0x4D43, {0x96, 0xA1, 0xB7, 0x90, 0xC1, 0x07, 0x19, 0xF9}}},
    {L"TWStart.TWStart", L"TWStart", {0xB5309952, 0x7E48, 0x4014, {0x87, 0x7B, 0x41, 0x06, 0x00, 0xFC, 0xF6, 0x88}}},
    {L"TWInternetExplorer.TWInternetExplorer", L"TWInternetExplorer",
     {0xE76EC780, 0xC917, 0x468F, {0xA3, 0x0C, 0x8C, 0xAE, 0xB1, 0x0C, 0xA4, 0x86}}},
    {L"TWCustom.TWCustom", L"TWCustom", {0x3B508178, 0x4061, 0x4D59, {0x94, 0xE7, 0xAD, 0x4E, 0x07, 0xC9, 0x69, 0x1E}}},
    {L"TWMode.TWMode", L"TWMode", {0x841B6138, 0x3A3A, 0x4648, {0xAB, 0xF2, 0xC2, 0x0F, 0x45, 0x6C, 0x2A, 0xE3}}},
    {L"TWCustom.TWCustom", L"TWCustom", {0x3B508178, 0x4061, 0x4D59, {0x94, 0xE7, 0xAD, 0x4E, 0x07, 0xC9, 0x69, 0x1E}}},
    {L"Tracewipe.Tracewipe", L"Tracewipe", {0x414C32C6, 0x9576, 0x4657, {0x91, 0x5A, 0x97, 0xD8, 0xBD, 0x4B, 0xCA, 0xEB}}},
};

constexpr DWORD kAnyContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

void DebugLine(const wchar_t* format, int line)
{
    wchar_t text[256];
    std::swprintf(text, 256, format, line, L"PrivacyCleaningServers.cpp");
    ::OutputDebugStringW(text);
}

} // namespace

const wchar_t* ProgIdOf(PrivacyServer server) { return kServers[int(server)].progId; }
const wchar_t* NameOf(PrivacyServer server) { return kServers[int(server)].name; }

bool CPrivacyCleaningServers::Create(PrivacyServer* failed)
{
    Release();
    // Set only after Release, which compares the calling thread with the one that made the
    // previous objects.
    m_thread = ::GetCurrentThreadId();
    for (int index = 0; index < kPrivacyServerCount; ++index) {
        CLSID clsid{};
        HRESULT hr = ::CLSIDFromProgID(kServers[index].progId, &clsid);
        if (SUCCEEDED(hr))
            hr = ::CoCreateInstance(clsid, nullptr, kAnyContext, kServers[index].iid,
                                    m_servers[index].Out());
        // Any result but S_OK is logged, yet only a failure or a null pointer stops the loop:
        // S_FALSE with an object goes on to the next server.
        if (hr != S_OK)
            DebugLine(L"******Failed to create instance in %d : %s", __LINE__);
        if (FAILED(hr) || !m_servers[index]) {
            m_servers[index].Detach();
            if (failed)
                *failed = PrivacyServer(index);
            return false;
        }
    }
    return true;
}

void CPrivacyCleaningServers::Release()
{
    // This is not the enum's order: FolderShredder (5) goes before Mode (4).
    for (const PrivacyServer server :
         {PrivacyServer::Windows, PrivacyServer::Start, PrivacyServer::InternetExplorer, PrivacyServer::FileShredder,
          PrivacyServer::FolderShredder, PrivacyServer::Mode, PrivacyServer::Coordinator}) {
        CComPtr<IUnknown>& held = m_servers[int(server)];
        if (held && ::GetCurrentThreadId() == m_thread)
            held.Release();
        // Another thread's objects are never touched from here: left to COM's clean-up.
        held.Detach();
    }
}

void** CPrivacyCleaningServers::Table(PrivacyServer server, HRESULT& refusal) const
{
    IUnknown* object = m_servers[int(server)];
    // The empty slot is tested first, so it gives E_POINTER on whichever thread asks.
    refusal = !object ? E_POINTER : ::GetCurrentThreadId() != m_thread ? RPC_E_WRONG_THREAD : S_OK;
    return refusal == S_OK ? *reinterpret_cast<void***>(object) : nullptr;
}

HRESULT CPrivacyCleaningServers::Set(PrivacyServer server, int position, int value) const
{
    HRESULT refusal;
    void** table = Table(server, refusal);
    if (!table)
        return refusal;
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, int);
    // The object is passed explicitly as the first argument, as a COM method expects. Position 14
    // on Mode calls table entry 14 with value; the cast hides the real signature from the
    // compiler, so the position must belong to a method of one int.
    return reinterpret_cast<Method>(table[position])(m_servers[int(server)], value);
}

HRESULT CPrivacyCleaningServers::Call(PrivacyServer server, int position) const
{
    HRESULT refusal;
    void** table = Table(server, refusal);
    if (!table)
        return refusal;
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*);
    return reinterpret_cast<Method>(table[position])(m_servers[int(server)]);
}

HRESULT CPrivacyCleaningServers::CallWithVariant(PrivacyServer server, int position, const VARIANT& value) const
{
    HRESULT refusal;
    void** table = Table(server, refusal);
    if (!table)
        return refusal;
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, VARIANT);
    // The VARIANT is copied bit by bit, so whatever it points to stays the caller's to free.
    return reinterpret_cast<Method>(table[position])(m_servers[int(server)], value);
}

HRESULT CPrivacyCleaningServers::ShredResult(PrivacyServer shredder, LONG& files, LONG& folders, LONG& failed) const
{
    HRESULT refusal;
    void** table = Table(shredder, refusal);
    // On a refusal the three counts keep the values the caller gave them.
    if (!table)
        return refusal;
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, LONG*, LONG*, LONG*);
    return reinterpret_cast<Method>(table[kShredResult])(m_servers[int(shredder)], &files, &folders, &failed);
}

} // namespace suite::privacy
