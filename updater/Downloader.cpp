/*
 * Fetches one HTTP or HTTPS address through WinInet into a local file and answers 1 or 0, with the
 * kind of failure on request. DownloadFile opens session, connection and request,
 * SendWithCredentials answers demands for a login, redirects are followed by hand on the same
 * server, and ReadChunk then brings the body in. One Waits object is passed down to the helpers
 * that wait, so the time-out and the deadline hold across redirects and logins. A positive
 * expected size makes the answer a package, judged by its exact length; without one it is an
 * index, judged by its size limit and by error words in its last chunk.
 */
#include "updater/Downloader.h"
#include "foundation/handles/OwnedHandle.h"
#include "updater/FreshlineLog.h"
#include <shlwapi.h>
#include <wininet.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace freshline {

namespace {

// A WinInet handle, closed with InternetCloseHandle when its scope ends.
struct InternetHandleTraits {
    using Handle = HINTERNET;
    static HINTERNET None() { return nullptr; }
    // The WinInet calls used here report failure with a null handle, not with INVALID_HANDLE_VALUE
    // as CreateFile does.
    static bool IsValid(HINTERNET handle) { return handle != nullptr; }
    static void Close(HINTERNET handle) { ::InternetCloseHandle(handle); }
};
using InternetHandle = OwnedHandle<InternetHandleTraits>;

// The waits of one download: each at most the time-out, and none past the
// deadline.
class Waits {
public:
    // The deadline is a point on the GetTickCount64 clock, not a duration, and 0 means there is
    // none. A time-out of 0 becomes 1 ms.
    Waits(DWORD timeoutMs, ULONGLONG deadline) : m_timeout(timeoutMs ? timeoutMs : 1), m_deadline(deadline) {}
    bool Passed() const { return m_deadline && ::GetTickCount64() >= m_deadline; }
    // Gives the smaller of the time-out and the time left. With a time-out of 30000 and 12000 ms
    // left it is 12000; past the deadline it is 1, never 0. The result fits a DWORD because it is
    // never above m_timeout.
    DWORD Next() const
    {
        if (!m_deadline) return m_timeout;
        const ULONGLONG now = ::GetTickCount64();
        const ULONGLONG left = now < m_deadline ? m_deadline - now : 1;
        return static_cast<DWORD>(left < m_timeout ? left : m_timeout);
    }
    // The options hold the value of this moment, so this must be called again before each new
    // wait, or a late wait could run past the deadline.
    void Apply(HINTERNET handle, bool withConnect) const
    {
        DWORD wait = Next();
        if (withConnect) ::InternetSetOptionW(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &wait, sizeof wait);
        for (DWORD option : {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
            ::InternetSetOptionW(handle, option, &wait, sizeof wait);
    }
private:
    DWORD m_timeout;
    ULONGLONG m_deadline;
};

struct UrlParts {
    INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
    CString host;
    INTERNET_PORT port = 0;
    CString path;

    // The path does not count. A change from https to http on the same host is another server
    // here, and so is another port; the case of the host's letters is ignored.
    bool SameServer(const UrlParts& other) const
    {
        return scheme == other.scheme && port == other.port && host.CompareNoCase(other.host) == 0;
    }
};

// Parts is written only after every check has passed, so a failed call leaves it as it was. A host
// or path too long for its buffer makes the call fail.
bool CrackUrl(const CString& url, UrlParts& parts)
{
    wchar_t host[256] = {}, path[2048] = {};
    URL_COMPONENTSW cracked{};
    cracked.dwStructSize = sizeof cracked;
    cracked.lpszHostName = host;
    cracked.dwHostNameLength = 256;
    cracked.lpszUrlPath = path;
    cracked.dwUrlPathLength = 2048;
    if (!::InternetCrackUrlW(url, 0, 0, &cracked) ||
        (cracked.nScheme != INTERNET_SCHEME_HTTP && cracked.nScheme != INTERNET_SCHEME_HTTPS) || !host[0])
        return false;
    parts.scheme = cracked.nScheme;
    parts.host = host;
    // WinInet fills in the scheme's usual port when the address names none, so an address with
    // port 80 written out and one without it compare as the same http server.
    parts.port = cracked.nPort;
    parts.path = path;
    return true;
}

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
    // Cuts at the last dot only: Updater.exe gives Updater, and a.b.exe gives a.b. A name whose
    // only dot comes first is kept whole.
    const int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

bool SetText(HINTERNET request, DWORD option, const CString& text)
{
    return ::InternetSetOptionW(request, option, const_cast<LPWSTR>(text.GetString()),
                                static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t)));
}

// The deadline is asked about first, because a wait it has cut short comes back as an ordinary
// time-out error. Only a refused connection or an unknown name counts as NoServer.
DownloadFailure FailureOf(DWORD error, const Waits& waits)
{
    if (waits.Passed()) return DownloadFailure::Deadline;
    if (error == ERROR_INTERNET_CANNOT_CONNECT || error == ERROR_INTERNET_NAME_NOT_RESOLVED)
        return DownloadFailure::NoServer;
    return DownloadFailure::Other;
}

// Fills chunk up to size bytes, or less at the body's end (read 0 there),
// each wait for data bounded by the time-out and the deadline.
bool ReadChunk(HINTERNET request, BYTE* chunk, DWORD size, DWORD& read, const Waits& waits, DownloadFailure& failure)
{
    read = 0;
    while (read < size) {
        // Past the deadline Next still grants 1 ms, so without this check a body that keeps
        // arriving would be read on.
        if (waits.Passed()) {
            WriteToLog(L"The download did not end by the update run's deadline.");
            failure = DownloadFailure::Deadline;
            return false;
        }
        // The time left has shrunk since the last piece, so the options are set anew before the
        // call that waits.
        waits.Apply(request, false);
        DWORD available = 0;
        if (!::InternetQueryDataAvailable(request, &available, 0, 0)) {
            // The error is kept before anything is logged, since the logging may change the
            // thread's last error.
            const DWORD error = ::GetLastError();
            LogError(L"Failed in call to InternetQueryDataAvailable, Error:%d", error);
            failure = FailureOf(error, waits);
            if (failure == DownloadFailure::Deadline)
                WriteToLog(L"The download did not end by the update run's deadline.");
            return false;
        }
        if (available == 0) break;
        DWORD piece = 0;
        // Asks for no more than has already arrived, so the waiting is done in
        // InternetQueryDataAvailable. With size 512, 300 bytes read and 1000 available, it asks
        // for 212.
        if (!::InternetReadFile(request, chunk + read, available < size - read ? available : size - read, &piece)) {
            LogError(L"Failed in call to InternetReadFile, Error:%d", ::GetLastError());
            return false;
        }
        if (piece == 0) break;
        read += piece;
    }
    // A read below size means that the body has ended; the caller's next call then gives 0.
    return true;
}

// Reads and drops what is left of an answer's body, in blocks of 1024
// bytes, each wait bounded as ReadChunk's; false when it did not end.
bool DrainBody(HINTERNET request, const Waits& waits, DownloadFailure& failure)
{
    // WinInet wants an answer read to its end before the same request is sent again or its
    // connection is used for another one.
    BYTE block[1024];
    DWORD read = 0;
    do {
        if (!ReadChunk(request, block, sizeof block, read, waits, failure)) return false;
    } while (read > 0);
    return true;
}

// Sends the request until an answer that is neither 401 nor 407, each
// answered once with its credentials; the final status, or 0 after a failure.
DWORD SendWithCredentials(HINTERNET request, ProxyCredentials& credentials, const Waits& waits,
                          DownloadFailure& failure)
{
    // These belong to one request, so a redirect's new request may answer both demands afresh.
    // With one try for each, a request is sent at most three times.
    bool serverTried = false;
    bool proxyTried = false;
    for (;;) {
        waits.Apply(request, false);
        if (!::HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
            const DWORD error = ::GetLastError();
            LogError(L"Failed in call to HttpSendRequest, Error:%d", error);
            failure = FailureOf(error, waits);
            // No answer has the status 0, so it can stand for a failure that has its reason in
            // failure.
            return 0;
        }
        DWORD status = 0;
        DWORD size = sizeof status;
        if (!::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
            LogError(L"Failed in call to HttpQueryInfo, Error:%d", ::GetLastError());
            return 0;
        }
        if (status != HTTP_STATUS_DENIED && status != HTTP_STATUS_PROXY_AUTH_REQ) return status;
        if (!DrainBody(request, waits, failure)) return 0;
        if (status == HTTP_STATUS_PROXY_AUTH_REQ) {
            if (proxyTried) { LogStatus(status); return 0; }
            // The stored proxy login is read only when the caller gave none. It goes into the
            // caller's object, so after a redirect it is not read again.
            if (credentials.proxyUser.IsEmpty()) credentials = ReadProxyCredentials(ProxySettingsPath());
            if (credentials.proxyUser.IsEmpty()) { LogStatus(status); return 0; }
            SetText(request, INTERNET_OPTION_PROXY_USERNAME, credentials.proxyUser);
            SetText(request, INTERNET_OPTION_PROXY_PASSWORD, credentials.proxyPassword);
            proxyTried = true;
        } else {
            // A server login comes from the caller alone; there is no stored one to fall back on.
            if (credentials.serverUser.IsEmpty()) return 0;
            if (serverTried) { LogStatus(status); return 0; }
            SetText(request, INTERNET_OPTION_USERNAME, credentials.serverUser);
            SetText(request, INTERNET_OPTION_PASSWORD, credentials.serverPassword);
            serverTried = true;
        }
    }
}

bool IsRedirect(DWORD status)
{
    // Other 3xx answers, such as 304, are not followed and end as a failure in DownloadFile's
    // status check.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The address a redirect answer points to, resolved against the one asked for.
CString RedirectTarget(HINTERNET request, const CString& from)
{
    // The two calls count differently: HttpQueryInfo takes the buffer's size in bytes, 4096 here,
    // while InternetCombineUrl takes characters. An empty result means no usable address.
    std::vector<wchar_t> location(2048, L'\0');
    DWORD size = static_cast<DWORD>(location.size() * sizeof(wchar_t));
    if (!::HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) return CString();
    std::vector<wchar_t> combined(4096, L'\0');
    DWORD length = static_cast<DWORD>(combined.size());
    if (!::InternetCombineUrlW(from, location.data(), combined.data(), &length, ICU_NO_ENCODE)) return CString();
    return CString(combined.data());
}

bool Failed(const DownloadRequest& request, HANDLE file, bool removeFile)
{
    // The file is opened without sharing, so it must be closed before it can be deleted. A caller
    // that has closed it already passes INVALID_HANDLE_VALUE.
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    if (removeFile) ::DeleteFileW(request.localPath);
    WriteToLog(L"File download failed!" + request.url);
    return false;
}

}  // namespace

// The chunk has no closing zero, so it is searched by its bounds. Case counts: "Error" and "ERROR"
// are found, "error" is not. An empty chunk has no marker.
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

int DownloadFile(const DownloadRequest& request, const ProxyCredentials& given, DownloadProgress* progress,
                 DownloadFailure* failureOut)
{
    DownloadFailure failure = DownloadFailure::Other;
    // Reads failure when it is called, not when it is defined, so it passes on what the helpers
    // have set meanwhile. A success reports None whatever failure holds.
    const auto result = [&](bool stored) {
        if (failureOut) *failureOut = stored ? DownloadFailure::None : failure;
        return stored ? 1 : 0;
    };
    WriteToLog(L"Download file " + request.url);
    // A copy, because SendWithCredentials may add the stored proxy login to it.
    ProxyCredentials credentials = given;
    const Waits waits(request.timeoutMs, request.deadline);

    CString url = request.url;
    UrlParts parts;
    if (!CrackUrl(url, parts)) {
        WriteToLog(L"Failed to parse the URL: " + request.url);
        return result(false);
    }

    InternetHandle session(::InternetOpenW(ProgramName(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) LogError(L"Failed in call to InternetOpen, Error:%d", ::GetLastError());
    // Declared after the session, so at the end the request is closed first, then the connection,
    // then the session.
    InternetHandle connection, http;
    const bool withUser = !credentials.serverUser.IsEmpty();
    // Ends only by a return or by the break after a good status. With a limit of n, n redirects
    // are followed and the next one is refused.
    for (int hop = 0;; ++hop) {
        // Set on the session before connecting, since handles opened from it take over its
        // options.
        waits.Apply(session.Get(), true);
        // The server's credentials belong to the host asked for; a redirect
        // never leads to another one.
        connection.Reset(::InternetConnectW(session.Get(), parts.host, parts.port,
                                            withUser ? credentials.serverUser.GetString() : nullptr,
                                            withUser ? credentials.serverPassword.GetString() : nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 0));
        if (!connection) {
            LogError(L"Failed in call to InternetConnect, Error:%d", ::GetLastError());
            return result(false);
        }
        // The cache is passed by in both directions, so the file comes from the server. Without
        // NO_AUTO_REDIRECT WinInet would follow redirects itself and the server check below would
        // never see them.
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                      INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_AUTO_REDIRECT;
        if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
        http.Reset(::HttpOpenRequestW(connection.Get(), nullptr, parts.path, L"HTTP/1.1", nullptr, nullptr, flags, 0));
        if (!http) {
            LogError(L"Failed in call to HttpOpenRequest, Error:%d", ::GetLastError());
            return result(false);
        }
        const DWORD status = SendWithCredentials(http.Get(), credentials, waits, failure);
        if (status == 0) return result(false);
        if (IsRedirect(status)) {
            const CString target = RedirectTarget(http.Get(), url);
            UrlParts next;
            // Each target is compared with the hop before it, which had passed the same check, so
            // the whole chain stays on the first server.
            if (hop >= kRedirectLimit || target.IsEmpty() || !CrackUrl(target, next) || !next.SameServer(parts)) {
                WriteToLog(L"A redirect to another server, scheme or port was not followed: " + target);
                return result(false);
            }
            if (!DrainBody(http.Get(), waits, failure)) return result(false);
            // The next redirect may be relative, so its base has to move along with the address.
            url = target;
            parts = next;
            continue;
        }
        if (status != HTTP_STATUS_OK && status != HTTP_STATUS_PARTIAL_CONTENT) {
            LogStatus(status);
            return result(false);
        }
        break;
    }

    const bool package = request.expectedSize > 0;
    const ULONGLONG limit = package ? static_cast<ULONGLONG>(request.expectedSize) : kIndexLimit;
    // Opened only after a good status, so a refused request leaves an older file untouched; from
    // here on its old content is gone.
    HANDLE file = ::CreateFileW(request.localPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        WriteToLog(L"Error occured while downloading the file!" + request.url);
        return result(Failed(request, file, false));
    }
    ULONGLONG received = 0;
    bool lastChunkMarked = false;
    // The index is read in chunks of 512 bytes, the unit of its error-page
    // check; a package, which no marker judges, in blocks of 64 KB.
    std::vector<BYTE> buffer(package ? 65536 : 512);
    for (;;) {
        BYTE* chunk = buffer.data();
        DWORD read = 0;
        // Never more than one byte past the size that was asked for.
        const ULONGLONG room = limit - received + 1;
        // The extra byte reveals an answer that is too long. For a package of 100000 bytes the
        // wants are 65536, then 34465; a right body gives 34464 there, and a last want of 1 reads
        // 0.
        const DWORD want = static_cast<DWORD>(room < buffer.size() ? room : buffer.size());
        if (!ReadChunk(http.Get(), chunk, want, read, waits, failure))
            return result(Failed(request, file, true));
        const ULONGLONG before = received;
        received += read;
        // Called before the length check and once more at the end with before equal to received,
        // so a listener must accept a step of 0 and a value one past the limit.
        if (progress && package) progress->OnProgress(before, received, limit);
        if (read == 0) break;
        if (received > limit) {
            WriteToLog(L"The answer is longer than expected: " + request.url);
            return result(Failed(request, file, true));
        }
        // Each chunk overwrites the verdict, so only the last one that held data decides. Of an
        // index of 1300 bytes, read as 512, 512 and 276, the final 276 are judged.
        if (!package) lastChunkMarked = ChunkHasErrorMarker(chunk, read);
        DWORD written = 0;
        // A write that stored fewer bytes than asked is a failure too, even if the call itself
        // succeeded.
        if (!::WriteFile(file, chunk, read, &written, nullptr) || written != read) {
            WriteToLog(L"Error occured while downloading the file!" + request.url);
            return result(Failed(request, file, true));
        }
    }
    ::CloseHandle(file);
    // The file is closed by now, and a longer answer has already failed in the loop, so a
    // difference here means missing bytes.
    if (package && received != limit) {
        WriteToLog(L"The answer is shorter than expected: " + request.url);
        return result(Failed(request, INVALID_HANDLE_VALUE, true));
    }
    // An index with an error marker counts as failed, but its file stays on the disk, unlike that
    // of a broken package.
    if (!package && lastChunkMarked) return result(Failed(request, INVALID_HANDLE_VALUE, false));
    return result(true);
}

}  // namespace freshline
