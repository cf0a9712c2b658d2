/*
 * Turns the site of a caught exception into one line of text and sends it to a given sink, the
 * engine log or the program log. Both entry points are noexcept, so a failure while logging ends
 * in a fixed debugger message.
 */
#include "foundation/logs/Guard.h"
#include "classlib/Exception.h"
#include "foundation/logs/Log.h"
#include <string>

namespace {

std::wstring GuardLine(const GuardSite& site)
{
    std::wstring line = L"Exception caught in ";
    for (LPCWSTR part : {site.where, site.detail1, site.detail2, site.detail3})
        if (part)
            line += part;
    return line;
}

} // namespace

void LogCaughtExceptionTo(GuardSink sink, const GuardSite& site) noexcept
{
    try {
        // The line is built inside the try because its allocation can throw too.
        sink(GuardLine(site).c_str());
    } catch (...) {
        OutputDebugStringW(L"Exception caught while logging a caught exception\n");
    }
}

void LogCaughtException(GuardLog log, const GuardSite& site) noexcept
{
    try {
        std::wstring line = GuardLine(site);
        if (log == GuardLog::Engine)
            engine::AddLogEntry(line.c_str());
        else
            AddLogEntry(line.c_str());
    } catch (...) {
        OutputDebugStringW(L"Exception caught while logging a caught exception\n");
    }
}

namespace {

// The class library's boundaries (the window procedure, a worker's entry)
// write the guard's line to the program log too.
void ReportToProgramLog(LPCWSTR where) noexcept { LogCaughtException(GuardLog::Program, {where}); }

// Its initialiser registers the reporter during static initialisation; the value itself is just
// true.
const bool g_classLibraryReports = (AfxSetExceptionReporter(&ReportToProgramLog), true);

} // namespace
