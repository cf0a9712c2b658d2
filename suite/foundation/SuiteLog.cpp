/*
 * Builds a log line, converts it to bytes and appends it to one of the log files below the product
 * folder. AddLogEntry drives the rest: it derives the folder once from the path of its own module,
 * lets LogLineText fill in the arguments and the stamp, and opens and closes the file for each
 * line. Exceptions and a failed open end the call silently, so it can be used on error paths.
 */
#include "suite/foundation/SuiteLog.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <cstdio>
#include <mutex>

namespace suite {

namespace {

// Inserted arguments are not scanned again, so percent signs in them survive. "50%% of %s" with
// "C:" gives "50% of C:", and a "%s" without an argument left stays as it is.
std::wstring FormatWith(const wchar_t* format, const wchar_t* first, const wchar_t* second)
{
    // At most two "%s" places; anything else in the text is copied as it is.
    std::wstring out;
    const wchar_t* arguments[2] = {first, second};
    int next = 0;
    for (const wchar_t* p = format; *p; ++p) {
        if (p[0] == L'%' && p[1] == L's' && next < 2 && arguments[next]) {
            out += arguments[next++];
            ++p;
        } else if (p[0] == L'%' && p[1] == L'%') {
            out += L'%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::once_flag g_folderOnce;
std::wstring g_productFolder;

} // namespace

std::wstring OwnModulePath()
{
    HMODULE module = nullptr;
    // An address inside this code selects the module that contains it, which may be a DLL and not
    // the program. The reference count is left unchanged, so there is no handle to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModulePath), &module);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

std::wstring ProductFolderOfModule(const std::wstring& modulePath)
{
    const std::wstring folder = FolderOfPath(modulePath.c_str()).str();
    if (modulePath.find(L"\\Tools\\") == std::wstring::npos)
        return folder;
    // The trailing backslash is cut off first so that Tools counts as the last part:
    // C:\App\Tools\x.dll gives C:\App\.
    return FolderOfPath(folder.substr(0, folder.size() - 1).c_str()).str();
}

std::wstring LogFilePath(const std::wstring& productFolder, int kind)
{
    const wchar_t* name = kind == 2 ? L"Log//RCScanner.txt"
                        : kind == 3 ? L"Log//Optimizer.txt"
                        : kind == 4 ? L"Log//PrivGard.txt"
                                    : L"Log//Log.txt";
    return productFolder + name;
}

std::wstring LogLineText(const wchar_t* text, const wchar_t* argument1, const wchar_t* argument2, int stamp)
{
    std::wstring message;
    if (text)
        message = (argument1 || argument2) ? FormatWith(text, argument1 ? argument1 : argument2,
                                                        argument1 ? argument2 : nullptr)
                                           : text;
    if (stamp != 1)
        return L"(KelTQUI) " + message;
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t head[40];
    swprintf(head, 40, L"[%02u/%02u/%02u %02u:%02u:%02u] ", now.wMonth, now.wDay, now.wYear % 100, now.wHour,
             now.wMinute, now.wSecond);
    return head + (L"(KelTQUI) " + message);
}

void AddLogEntry(const wchar_t* text, const wchar_t* argument1, const wchar_t* argument2, int kind, int stamp)
{
    if (!text && !argument1 && !argument2)
        return;
    try {
        // Concurrent first calls wait for one computation. If it throws, the flag stays unset and
        // the next call tries again.
        std::call_once(g_folderOnce, [] { g_productFolder = ProductFolderOfModule(OwnModulePath()); });
        const std::wstring line = LogLineText(text, argument1, argument2, stamp) + L"\r\n";
        // The runtime's current locale turns the text into single bytes.
        std::string bytes(line.size() * 4 + 1, '\0');
        const size_t converted = wcstombs(&bytes[0], line.c_str(), bytes.size());
        // The conversion fails as a whole when one character has no form in the locale. Each wide
        // character is then narrowed by itself, which keeps the ASCII part of the line readable.
        if (converted == static_cast<size_t>(-1))
            bytes.assign(line.begin(), line.end());
        else
            bytes.resize(converted);
        // Append access without general write access puts each write at the current end of the
        // file, so processes sharing the log do not overwrite each other's lines.
        const KernelHandle file(CreateFileW(LogFilePath(g_productFolder, kind).c_str(), FILE_APPEND_DATA,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return;
        DWORD written = 0;
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    } catch (...) {
    }
}

} // namespace suite
