// One HTTP or HTTPS GET of one URL into one local file through WinInet, with
// the system's proxy and the credentials of "Proxysettings.ini": 401 and 407
// are each answered once with their credentials. The server's credentials go
// only to the host of the URL asked for: a redirect is followed only on that
// host, port and scheme, and any other is refused. A package download (an
// expected size) is judged by the status and by its size: the body must be
// exactly that long, and nothing past it is stored. The index (no expected
// size) is at most kIndexLimit bytes and is also refused when its last chunk
// reads like an error page. Every wait ends by the request's deadline.
#pragma once
#include "classlib/String.h"
#include "updater/ProxySettings.h"

namespace freshline {

class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    // After every read: the bytes received before it and with it.
    virtual void OnProgress(ULONGLONG before, ULONGLONG received, ULONGLONG expected) = 0;
};

struct DownloadRequest {
    CString url;
    CString localPath;
    LONGLONG expectedSize = 0;  // 0: the index, no progress
    DWORD timeoutMs = 60000;    // connect, send and each wait for data
    ULONGLONG deadline = 0;     // GetTickCount64 by which the download ends; 0: none
};

constexpr LONGLONG kIndexLimit = 64 * 1024;
constexpr int kRedirectLimit = 5;

// Why a download failed, for the lines the user sees.
enum class DownloadFailure {
    None,
    NoServer,   // no connection to the server could be made
    Deadline,   // the run's deadline passed
    Other,      // anything else: the log says what
};

// 1 when the body was stored in the local file and passed its checks; else 0,
// and a package's file is not left behind. Every failure writes its line to
// the progress log; no credential is ever written.
int DownloadFile(const DownloadRequest& request, const ProxyCredentials& credentials,
                 DownloadProgress* progress = nullptr, DownloadFailure* failure = nullptr);

// Whether a chunk of the body holds one of the error-page words ("ERROR",
// "following", "encountered", "Error", "Socket Error"), read as 8-bit text,
// never past its length.
bool ChunkHasErrorMarker(const BYTE* chunk, DWORD length);

}  // namespace freshline
