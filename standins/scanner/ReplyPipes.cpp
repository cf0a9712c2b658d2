/*
 * Writes records to named pipes through one kept connection per pipe name, with g_lock held so
 * that records from several threads go out one at a time.
 */
#include "standins/scanner/ReplyPipes.h"
#include <map>
#include <mutex>

namespace standin {

namespace {

std::mutex g_lock;
std::map<std::wstring, HANDLE> g_connections;

void Send(const std::wstring& pipeName, const std::vector<BYTE>& record)
{
    std::lock_guard<std::mutex> hold(g_lock);
    HANDLE& pipe = g_connections.try_emplace(pipeName, INVALID_HANDLE_VALUE).first->second;
    // Tries for about five seconds (50 times 100 ms) with g_lock held; after that the record is
    // dropped.
    for (int attempt = 0; pipe == INVALID_HANDLE_VALUE && attempt < 50; ++attempt) {
        pipe = CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            Sleep(100);
    }
    DWORD written = 0;
    if (pipe != INVALID_HANDLE_VALUE &&
        !WriteFile(pipe, record.data(), static_cast<DWORD>(record.size()), &written, nullptr)) {
        CloseHandle(pipe);
        // The failed record is not sent again.
        pipe = INVALID_HANDLE_VALUE;
    }
}

} // namespace

EventSink ReplySender(const std::wstring& pipeName)
{
    return [pipeName](const std::vector<BYTE>& record) { Send(pipeName, record); };
}

} // namespace standin
