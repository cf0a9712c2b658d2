/*
 * Forwards status texts through one atomic function pointer, loaded once per call so the null test
 * and the call agree.
 */
#include "privacy/PrivacyStatusLine.h"
#include <atomic>

namespace {
std::atomic<PrivacyStatusWriter> g_writer{nullptr};
}

void SetPrivacyStatusWriter(PrivacyStatusWriter writer)
{
    g_writer = writer;
}

void WritePrivacyStatus(LPCWSTR text)
{
    if (PrivacyStatusWriter writer = g_writer.load())
        writer(text);
}
