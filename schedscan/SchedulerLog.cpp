/*
 * Turns a log call into one line of text, converts it to the ANSI code page and appends it to the
 * file chosen by kind. The folder is fetched once and shared by later calls, and a mutex keeps the
 * writes of this process's threads apart. Exceptions end here, so a failed log write does not
 * disturb the caller.
 */
#include "schedscan/SchedulerLog.h"
#include "foundation/handles/KernelHandle.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteLog.h"
#include <mutex>

namespace schedscan {

namespace {

std::once_flag g_folderFixed;
std::wstring g_folder;
std::mutex g_writeLock;

const wchar_t* FileOfKind(int kind)
{
    switch (kind) {
    case 1: return L"Log//ADTAV.txt";
    case 2: return L"Log//ADTRC.txt";
    case 3: return L"Log//ADTOptimizer.txt";
    case 4: return L"Log//ADTPrivGard.txt";
    default: return L"Log//Log.txt";
    }
}

} // namespace

std::wstring LogFileOfKind(int kind)
{
    // If the lookup throws, the flag stays unset and the next call tries again. After a success
    // g_folder is just read, so it needs no lock.
    std::call_once(g_folderFixed, [] { g_folder = suite::CProductInfo().GetInstallPath(); });
    return g_folder + FileOfKind(kind);
}

void AddLogEntry(const wchar_t* text, const wchar_t* argument1, const wchar_t* argument2, int kind, int stamp)
{
    try {
        if (!text && !argument1 && !argument2)
            return;
        const std::wstring path = LogFileOfKind(kind);
        std::wstring line = suite::LogLineText(text ? text : L"", argument1, argument2, stamp);
        line += L"\r\n";
        // The current code page, as a text-mode write of the line would store it.
        const int bytes = WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                                              nullptr, nullptr);
        std::string converted(bytes > 0 ? bytes : 0, '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), converted.data(), bytes,
                                nullptr, nullptr);
        std::lock_guard<std::mutex> hold(g_writeLock);
        // Append access without general write access makes each write land at the current end of
        // the file, even while another process is adding lines.
        const KernelHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return;
        DWORD written = 0;
        WriteFile(file.Get(), converted.data(), static_cast<DWORD>(converted.size()), &written, nullptr);
        FlushFileBuffers(file.Get());
    } catch (...) {
    }
}

} // namespace schedscan
