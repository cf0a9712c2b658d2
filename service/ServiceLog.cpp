// The service log: one stream, opened on first use for shared appending and
// kept open; every entry is one write, so the threads' lines never mix.
#include "service/ServiceLog.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <cstdio>
#include <mutex>
#include <share.h>
#include <string>

namespace {

const wchar_t kServiceLogName[] = L"Log\\VeltrixLogService.Log";

struct ServiceLogStream {
    std::mutex lock;
    FILE* stream = nullptr;
};

ServiceLogStream& Stream()
{
    static ServiceLogStream log;
    return log;
}

const std::wstring& LogPath()
{
    static const std::wstring path = (CProductInfo::GetInstallPath() + kServiceLogName).str();
    return path;
}

} // namespace

void AddServiceLogEntry(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3, BYTE stamp)
{
    try {
        ServiceLogStream& log = Stream();
        // Held over opening, writing and closing alike, so no thread can close the stream between
        // another's open and write.
        std::lock_guard<std::mutex> hold(log.lock);
        if (!text1 && !text2 && !text3) {
            if (log.stream)
                fclose(log.stream);
            // Null again after closing, so a later entry reopens the file instead of writing to a
            // closed stream.
            log.stream = nullptr;
            return;
        }
        std::wstring entry = LogEntryText(text1, text2, text3, stamp == 1);
        // The sharing mode lets other programs open the log meanwhile. A failed open leaves the
        // stream null, so the next entry tries again.
        if (!log.stream)
            log.stream = _wfsopen(LogPath().c_str(), L"a", _SH_DENYNO);
        if (!log.stream)
            return;
        fputws(entry.c_str(), log.stream);
        // Pushes the entry out of the stream's buffer, so it is not lost if the process ends
        // abruptly.
        fflush(log.stream);
    } catch (...) {
        // The exception stops here, so failed logging does not break the caller's work. The texts
        // are shown raw, with any %s unfilled.
        OutputDebugStringW(L"Exception caught in AddLogEntry(_T(EXE): ");
        for (LPCWSTR text : {text1, text2, text3})
            if (text)
                OutputDebugStringW(text);
    }
}

BYTE RefuseRequest(LPCWSTR kind, LPCWSTR reason)
{
    AddServiceLogEntry(L"Refused %s request: %s", kind, reason);
    return 0;
}
