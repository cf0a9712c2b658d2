/*
 * Builds a whole log entry in memory, then appends it to a file that is open only for that one
 * write. The text is formatted first and the time is put before it, so the stream receives a
 * finished string.
 */
#include "foundation/logs/TimeOfDayLog.h"
#include <cstdio>
#include <share.h>

namespace {

std::string EntryText(LPCSTR text1, LPCSTR text2, LPCSTR text3)
{
    if (!text2)
        return text1;
    const int length = text3 ? _scprintf(text1, text2, text3) : _scprintf(text1, text2);
    if (length < 0)
        return text1;
    // The extra character takes the terminator that _snprintf writes, and the resize below drops
    // it again: for "%s" with "abc" the length is 3 and the buffer 4.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (text3)
        _snprintf(&text[0], text.size(), text1, text2, text3);
    else
        _snprintf(&text[0], text.size(), text1, text2);
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

std::string TimeOfDayEntry(const SYSTEMTIME& time, LPCSTR text1, LPCSTR text2, LPCSTR text3, BYTE stamp)
{
    std::string text = EntryText(text1, text2, text3);
    if (stamp != 1)
        return text;
    char prefix[16];
    // "[09:05:07] " takes 11 characters and a terminator, so 16 are enough.
    _snprintf(prefix, sizeof(prefix), "[%02u:%02u:%02u] ", time.wHour, time.wMinute, time.wSecond);
    return prefix + text + "\n";
}

void AppendTimeOfDayEntry(LPCWSTR file, LPCSTR text1, LPCSTR text2, LPCSTR text3, BYTE stamp) noexcept
{
    if (!text1)
        return;
    try {
        SYSTEMTIME now;
        GetLocalTime(&now);
        const std::string entry = TimeOfDayEntry(now, text1, text2, text3, stamp);
        FILE* stream = _wfsopen(file, L"a", _SH_DENYNO);
        if (!stream)
            return;
        fputs(entry.c_str(), stream);
        fflush(stream);
        fclose(stream);
    } catch (...) {
        OutputDebugStringA("Exception caught in AddLogEntry(EXE): ");
        for (LPCSTR text : {text1, text2, text3})
            if (text)
                OutputDebugStringA(text);
    }
}
