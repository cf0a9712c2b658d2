// The catch-all guard of every member function: the body runs; any exception
// it lets out ends the function with its neutral result and one stamped log
// line "Exception caught in " + where + details.
//
//   BOOL CRegistry::KeyExists(LPCWSTR subKey, HKEY root)
//   {
//       return Guarded({L"CRegistry::KeyExists: ", subKey}, FALSE, [&] { ...; return TRUE; });
//   }
//
// Details are plain texts appended as they are (never used as a format).
// The engine's classes use EngineGuarded, which writes through the engine's log;
// the few operations whose failure is no news use Unlogged, which writes nothing.
#pragma once
#include "classlib/Types.h"
#include <utility>

struct GuardSite {
    LPCWSTR where;
    LPCWSTR detail1 = nullptr;
    LPCWSTR detail2 = nullptr;
    LPCWSTR detail3 = nullptr;
};

enum class GuardLog { Program, Engine };

// Writes the guard's line; never throws.
void LogCaughtException(GuardLog log, const GuardSite& site) noexcept;

template <class R, class Body>
R GuardedIn(GuardLog log, const GuardSite& site, R neutral, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        LogCaughtException(log, site);
        return neutral;
    }
}

template <class Body>
void GuardedIn(GuardLog log, const GuardSite& site, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        LogCaughtException(log, site);
    }
}

template <class R, class Body>
R Guarded(const GuardSite& site, R neutral, Body&& body) noexcept
{
    return GuardedIn(GuardLog::Program, site, std::move(neutral), std::forward<Body>(body));
}

template <class Body>
void Guarded(const GuardSite& site, Body&& body) noexcept
{
    GuardedIn(GuardLog::Program, site, std::forward<Body>(body));
}

template <class R, class Body>
R EngineGuarded(const GuardSite& site, R neutral, Body&& body) noexcept
{
    return GuardedIn(GuardLog::Engine, site, std::move(neutral), std::forward<Body>(body));
}

template <class Body>
void EngineGuarded(const GuardSite& site, Body&& body) noexcept
{
    GuardedIn(GuardLog::Engine, site, std::forward<Body>(body));
}

template <class R, class Body>
R Unlogged(R neutral, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return neutral;
    }
}

// The guard for a library with a log of its own: the line goes to sink
// instead of the program log.
using GuardSink = void (*)(LPCWSTR line) noexcept;

void LogCaughtExceptionTo(GuardSink sink, const GuardSite& site) noexcept;

template <class R, class Body>
R GuardedTo(GuardSink sink, const GuardSite& site, R neutral, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        LogCaughtExceptionTo(sink, site);
        return neutral;
    }
}

// The guard of a class shared by families that log to different places: the
// program log when sink is null, else the sink.
template <class R, class Body>
R GuardedVia(GuardSink sink, const GuardSite& site, R neutral, Body&& body) noexcept
{
    if (sink)
        return GuardedTo(sink, site, std::move(neutral), std::forward<Body>(body));
    return Guarded(site, std::move(neutral), std::forward<Body>(body));
}

template <class Body>
void GuardedVia(GuardSink sink, const GuardSite& site, Body&& body) noexcept
{
    GuardedVia(sink, site, 0, [&] {
        std::forward<Body>(body)();
        return 0;
    });
}
