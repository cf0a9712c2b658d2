/*
 * Gives the cleaning servers' tests their event sink, a coordinator with that sink connected, and
 * helpers that plant, read and compare files. An event enters through Invoke, which notes the
 * thread and, for a log event, fetches the waiting text from the coordinator; the accessors hand
 * out copies taken under the same lock. RunBrowser joins these parts: it makes a browser server,
 * connects a coordinator, sets the options, executes and returns what the sink gathered. The file
 * helpers keep no state of their own. A global test environment opens COM before the first test
 * and closes it after the last.
 */
#include "privacy/servers/tests/ServerTestSupport.h"
#include "testsupport/TestSupport.h"
#include <shellapi.h>
#include <shlobj.h>
#include <cwchar>
#include <fstream>

namespace servertests {

HRESULT CTestSink::QueryInterface(REFIID iid, void** object)
{
    // The events interface is a dispinterface, so its calls arrive through IDispatch::Invoke and
    // the same pointer serves all three IDs.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DTracewipeEvents) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CTestSink::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT CTestSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*)
{
    {
        // Held just for the bookkeeping and let go before the coordinator is called: the mutex is
        // not recursive, so an event raised on this thread during GetLogMessage or Stop would
        // otherwise lock it twice.
        std::lock_guard<std::mutex> hold(m_lock);
        m_threads.push_back(GetCurrentThreadId());
        if (id == TracewipeEventOnFinish)
            ++m_finishes;
    }
    if (id == TracewipeEventOnLog) {
        BSTR text = nullptr;
        m_coordinator->GetLogMessage(&text);
        bool stop = false;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_messages.emplace_back(text ? text : L"");
            // A negative limit never asks for a stop. With a limit of 3 the third message makes
            // the size 3 and asks, and each later message asks again. Clear empties the list but
            // keeps the limit, so counting starts anew.
            stop = m_stopAfter >= 0 && static_cast<int>(m_messages.size()) >= m_stopAfter;
        }
        SysFreeString(text);
        if (stop)
            m_coordinator->Stop();
    }
    // The caller may pass no result; otherwise it gets the integer 0.
    if (result) {
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = 0;
    }
    return S_OK;
}

std::vector<std::wstring> CTestSink::Messages()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_messages;
}

int CTestSink::Finishes()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_finishes;
}

std::vector<DWORD> CTestSink::EventThreads()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_threads;
}

void CTestSink::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_messages.clear();
    m_threads.clear();
    m_finishes = 0;
}

CConnectedCoordinator::CConnectedCoordinator()
{
    m_coordinator = Create<ITracewipe>(kProgIdTracewipe, IID_ITracewipe);
    if (!m_coordinator)
        return;
    // The sink starts with one reference and its Release only counts, so it never deletes itself;
    // this object owns it and the destructor deletes it.
    m_sink = new CTestSink(m_coordinator);
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(m_coordinator->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        // The connection point is kept for the destructor's Unadvise. If any step here fails the
        // cookie stays 0, which is what Connected reports.
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DTracewipeEvents, &m_point)))
            m_point->Advise(m_sink, &m_cookie);
        container->Release();
    }
}

CConnectedCoordinator::~CConnectedCoordinator()
{
    // Unadvise comes before the sink is deleted, so that no event can reach a dead object. The
    // checks let this also run after a constructor that stopped halfway.
    if (m_point) {
        if (m_cookie)
            m_point->Unadvise(m_cookie);
        m_point->Release();
    }
    if (m_coordinator)
        m_coordinator->Release();
    delete m_sink;
}

std::vector<std::wstring> RunBrowser(LPCWSTR progId, const IID& iid, int options, BYTE deleteMode)
{
    // A server that can't be made gives a single line with its ProgID instead of messages, so a
    // comparison with the expected lines shows which one was absent.
    ITWBrowserCleaner* browser = Create<ITWBrowserCleaner>(progId, iid);
    if (!browser)
        return {L"(no server " + std::wstring(progId) + L")"};
    CConnectedCoordinator coordinator;
    coordinator->SetDeleteMode(deleteMode);
    coordinator->InitializeLog();
    // Each bit is turned into exactly 1 or 0, since the mask alone would give 2, 4, 8 or 16.
    // Options of 5, for example, switch on visited history and downloaded components and switch
    // the other three off.
    browser->put_EraseVisitedHistory((options & kVisited) ? 1 : 0);
    browser->put_EraseCookies((options & kCookies) ? 1 : 0);
    browser->put_EraseDownloadedComponents((options & kDownloads) ? 1 : 0);
    browser->put_EraseAddressBarUrls((options & kAddressBar) ? 1 : 0);
    browser->put_EraseCache((options & kCache) ? 1 : 0);
    browser->Execute();
    browser->Release();
    // The messages are copied out before the local coordinator's destructor deletes the sink.
    return coordinator.Sink().Messages();
}

void RemoveBrowserProfiles()
{
    // These are the current user's real profile folders and nothing is put back, so call this only
    // under an account whose browser data may be lost.
    const std::wstring roaming = ShellFolder(CSIDL_APPDATA), local = ShellFolder(CSIDL_LOCAL_APPDATA);
    for (const std::wstring& folder : {roaming + L"\\Mozilla", local + L"\\Mozilla", local + L"\\Google",
                                       roaming + L"\\Opera", local + L"\\Opera", roaming + L"\\Opera Software",
                                       local + L"\\Opera Software"})
        testsupport::RemoveTree(folder.c_str());
}

void Plant(const std::wstring& path, size_t size)
{
    const size_t slash = path.rfind(L'\\');
    SHCreateDirectoryExW(nullptr, path.substr(0, slash).c_str(), nullptr);
    std::vector<BYTE> bytes(size);
    // The pattern depends on the path's length: a path of 20 characters gives 20, 27, 34 and so
    // on, cut to a byte and repeating after 256 bytes. Two paths of equal length get equal bytes.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + path.size());
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

bool RecycleFile(const std::wstring& path)
{
    wchar_t trash[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"VTR_TRASH", trash, MAX_PATH)) {
        SHCreateDirectoryExW(nullptr, (std::wstring(trash) + L"\\files").c_str(), nullptr);
        SHCreateDirectoryExW(nullptr, (std::wstring(trash) + L"\\info").c_str(), nullptr);
    }
    // The shell reads pFrom as a list ended by an empty string, so a second terminator is needed
    // after the one c_str gives.
    std::wstring from = path + L'\0';
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    // The shell can return 0 for an operation that was aborted, hence the extra look whether the
    // file is gone.
    return SHFileOperationW(&operation) == 0 && !Exists(path);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<BYTE> Bytes(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    // Full sharing lets a file be read while another handle has it open. A file that can't be
    // opened gives the same empty result as one of zero length.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

void Snapshot(const std::wstring& folder, std::vector<std::pair<std::wstring, std::vector<BYTE>>>& files)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = data.cFileName;
        // Skipping reparse points keeps a junction that leads back up the tree from recursing
        // without end.
        if (name == L"." || name == L".." || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::wstring path = folder + L"\\" + name;
        // Folders are only walked, not recorded, so an empty one leaves no trace. Results are
        // appended in the order the file system lists them; the caller's vector is not cleared.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Snapshot(path, files);
        else
            files.emplace_back(path, Bytes(path));
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

bool RegistryValueExists(HKEY root, const std::wstring& key, LPCWSTR name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    // No buffers are passed, so the value's type and size don't matter. A null name asks for the
    // key's default value.
    const bool found = RegQueryValueExW(opened, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(opened);
    return found;
}

std::vector<std::wstring> LinesStarting(const std::vector<std::wstring>& lines, LPCWSTR prefix)
{
    std::vector<std::wstring> found;
    for (const std::wstring& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    for (const std::wstring& known : lines)
        if (known == line)
            return true;
    return false;
}

double RecoveredMegabytes(const std::vector<std::wstring>& lines)
{
    double total = 0;
    for (const std::wstring& line : lines) {
        const size_t mb = line.find(L" MB");
        if (line.find(L"ecover") == std::wstring::npos || mb == std::wstring::npos)
            continue;
        // In "Recovered 12.5 MB" the unit starts at 14 and the last blank before it is at 9, so "
        // 12.5" is parsed; wcstod skips the blank. Text that is no number adds 0.
        const std::wstring before = line.substr(0, mb);
        const size_t blank = before.rfind(L' ');
        total += wcstod(before.substr(blank == std::wstring::npos ? 0 : blank).c_str(), nullptr);
    }
    return total;
}

} // namespace servertests

#include <gtest/gtest.h>

namespace {

// The tests call the servers from an apartment-threaded main thread, as the
// privacy cleaner does.
class ComApartment : public testing::Environment {
public:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

// The initializer registers the environment before main runs; the pointer is otherwise unused.
// GoogleTest takes ownership and deletes the object.
const auto* const g_apartment = testing::AddGlobalTestEnvironment(new ComApartment);

} // namespace
