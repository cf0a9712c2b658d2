#include "updater/Downloader.h"
#include "updater/FreshlineLog.h"
#include <shlwapi.h>
#include <wininet.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace freshline {

namespace {

// A WinInet handle closed with the object.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle = nullptr) : m_handle(handle) {}
    ~InternetHandle() { if (m_handle) ::InternetCloseHandle(m_handle); }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    operator HINTERNET() const { return m_handle; }
private:
    HINTERNET m_handle;
};

void LogError(LPCWSTR format, DWORD value)
{
    CString line;
    line.Format(format, value);
    WriteToLog(line);
}

void LogStatus(DWORD status)
{
    LogError(L"Failed to retrieve a HTTP OK or partial content status, Status Code:%d\n", status);
}

CString ProgramName()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString name = ::PathFindFileNameW(path);
    const int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

// Reads and drops what is left of an answer's body.
void DrainBody(HINTERNET request)
{
    BYTE block[1024];
    DWORD read = 0;
    while (::InternetReadFile(request, block, sizeof block, &read) && read > 0) {}
}

bool SetText(HINTERNET request, DWORD option, const CString& text)
{
    return ::InternetSetOptionW(request, option, const_cast<LPWSTR>(text.GetString()),
                                static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t)));
}

// Sends the request until an answer that is neither 401 nor 407, each
// answered once with its credentials; the final status, or 0 after a failure.
DWORD SendWithCredentials(HINTERNET request, ProxyCredentials& credentials)
{
    bool serverTried = false;
    bool proxyTried = false;
    for (;;) {
        if (!::HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
            LogError(L"Failed in call to HttpSendRequest, Error:%d", ::GetLastError());
            return 0;
        }
        DWORD status = 0;
        DWORD size = sizeof status;
        if (!::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
            LogError(L"Failed in call to HttpQueryInfo, Error:%d", ::GetLastError());
            return 0;
        }
        if (status != HTTP_STATUS_DENIED && status != HTTP_STATUS_PROXY_AUTH_REQ) return status;
        DrainBody(request);
        if (status == HTTP_STATUS_PROXY_AUTH_REQ) {
            if (proxyTried) { LogStatus(status); return 0; }
            if (credentials.proxyUser.IsEmpty()) credentials = ReadProxyCredentials(ProxySettingsPath());
            if (credentials.proxyUser.IsEmpty()) { LogStatus(status); return 0; }
            SetText(request, INTERNET_OPTION_PROXY_USERNAME, credentials.proxyUser);
            SetText(request, INTERNET_OPTION_PROXY_PASSWORD, credentials.proxyPassword);
            proxyTried = true;
        } else {
            if (credentials.serverUser.IsEmpty()) return 0;
            if (serverTried) { LogStatus(status); return 0; }
            SetText(request, INTERNET_OPTION_USERNAME, credentials.serverUser);
            SetText(request, INTERNET_OPTION_PASSWORD, credentials.serverPassword);
            serverTried = true;
        }
    }
}

bool Failed(const DownloadRequest& request, HANDLE file, bool removeFile)
{
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    if (removeFile) ::DeleteFileW(request.localPath);
    WriteToLog(L"File download failed!" + request.url);
    return false;
}

}  // namespace

bool ChunkHasErrorMarker(const BYTE* chunk, DWORD length)
{
    static const char* const markers[] = {"ERROR", "following", "encountered", "Error", "Socket Error"};
    const char* begin = reinterpret_cast<const char*>(chunk);
    const char* end = begin + length;
    for (const char* marker : markers) {
        if (std::search(begin, end, marker, marker + std::strlen(marker)) != end) return true;
    }
    return false;
}

int DownloadFile(const DownloadRequest& request, const ProxyCredentials& given, DownloadProgress* progress)
{
    WriteToLog(L"Download file " + request.url);
    ProxyCredentials credentials = given;

    wchar_t host[256] = {}, path[2048] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 2048;
    if (!::InternetCrackUrlW(request.url, 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        WriteToLog(L"Failed to parse the URL: " + request.url);
        return 0;
    }

    InternetHandle session(::InternetOpenW(ProgramName(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) LogError(L"Failed in call to InternetOpen, Error:%d", ::GetLastError());
    DWORD timeout = request.timeoutMs;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionW(session, option, &timeout, sizeof timeout);

    const bool withUser = !credentials.serverUser.IsEmpty();
    InternetHandle connection(::InternetConnectW(session, host, parts.nPort,
                                                 withUser ? credentials.serverUser.GetString() : nullptr,
                                                 withUser ? credentials.serverPassword.GetString() : nullptr,
                                                 INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) {
        LogError(L"Failed in call to InternetConnect, Error:%d", ::GetLastError());
        return 0;
    }
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                  INTERNET_FLAG_PRAGMA_NOCACHE;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
    InternetHandle http(::HttpOpenRequestW(connection, nullptr, path, L"HTTP/1.1", nullptr, nullptr, flags, 0));
    if (!http) {
        LogError(L"Failed in call to HttpOpenRequest, Error:%d", ::GetLastError());
        return 0;
    }
    for (DWORD option : {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionW(http, option, &timeout, sizeof timeout);

    const DWORD status = SendWithCredentials(http, credentials);
    if (status == 0) return 0;
    if (status != HTTP_STATUS_OK && status != HTTP_STATUS_PARTIAL_CONTENT) {
        LogStatus(status);
        return 0;
    }

    const bool package = request.expectedSize > 0;
    const ULONGLONG limit = package ? static_cast<ULONGLONG>(request.expectedSize) : kIndexLimit;
    HANDLE file = ::CreateFileW(request.localPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        WriteToLog(L"Error occured while downloading the file!" + request.url);
        return Failed(request, file, false);
    }
    ULONGLONG received = 0;
    bool lastChunkMarked = false;
    // The index is read in chunks of 512 bytes, the unit of its error-page
    // check; a package, which no marker judges, in blocks of 64 KB.
    std::vector<BYTE> buffer(package ? 65536 : 512);
    for (;;) {
        BYTE* chunk = buffer.data();
        DWORD read = 0;
        if (!::InternetReadFile(http, chunk, static_cast<DWORD>(buffer.size()), &read)) {
            LogError(L"Failed in call to InternetReadFile, Error:%d", ::GetLastError());
            return Failed(request, file, true);
        }
        const ULONGLONG before = received;
        received += read;
        if (progress && package) progress->OnProgress(before, received, limit);
        if (read == 0) break;
        if (received > limit) {
            WriteToLog(L"The answer is longer than expected: " + request.url);
            return Failed(request, file, true);
        }
        if (!package) lastChunkMarked = ChunkHasErrorMarker(chunk, read);
        DWORD written = 0;
        if (!::WriteFile(file, chunk, read, &written, nullptr) || written != read) {
            WriteToLog(L"Error occured while downloading the file!" + request.url);
            return Failed(request, file, true);
        }
    }
    ::CloseHandle(file);
    if (package && received != limit) {
        WriteToLog(L"The answer is shorter than expected: " + request.url);
        return Failed(request, INVALID_HANDLE_VALUE, true);
    }
    if (!package && lastChunkMarked) return Failed(request, INVALID_HANDLE_VALUE, false);
    return 1;
}

}  // namespace freshline
