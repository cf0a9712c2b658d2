/*
 * Joins the non-null texts of a guard site into one line and writes it to the engine's or the
 * program's log.
 */
#include "foundation/Guard.h"
#include "foundation/Log.h"
#include <string>

void LogCaughtException(GuardLog log, const GuardSite& site) noexcept
{
    try {
        std::wstring line = L"Exception caught in ";
        for (LPCWSTR part : {site.where, site.detail1, site.detail2, site.detail3})
            if (part)
                line += part;
        if (log == GuardLog::Engine)
            engine::AddLogEntry(line.c_str());
        else
            AddLogEntry(line.c_str());
    } catch (...) {
        // A fixed text needs no string built, which may be the very thing that failed.
        OutputDebugStringW(L"Exception caught while logging a caught exception\n");
    }
}
