/*
 * Throws the library's exceptions as heap objects and passes word of caught ones to a single
 * reporter shared by all threads.
 */
#include "classlib/Exception.h"
#include <atomic>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() { throw new CUserException; }

namespace {

std::atomic<AfxExceptionReporter> g_reporter{nullptr};

} // namespace

void AfxSetExceptionReporter(AfxExceptionReporter reporter) { g_reporter = reporter; }

void AfxReportCaughtException(LPCWSTR where) noexcept
{
    // Loaded once, so the pointer tested is the one called even if another thread changes it.
    if (AfxExceptionReporter reporter = g_reporter.load())
        reporter(where);
}
