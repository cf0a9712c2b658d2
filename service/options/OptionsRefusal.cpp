// The refusal lines of the options requests.
#include "service/options/OptionsRefusal.h"
#include "classlib/String.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <atomic>
#include <string>

namespace {

// Atomic because the writer may be changed while another thread logs; null selects
// AppendToServiceLog.
std::atomic<void (*)(LPCWSTR)> g_writer{nullptr};

void AppendToServiceLog(LPCWSTR line)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CString stamped;
    stamped.Format(L"[%02u/%02u/%02u %02u:%02u:%02u]%s\n", now.wMonth, now.wDay, now.wYear % 100, now.wHour,
                   now.wMinute, now.wSecond, line);
    const std::string bytes = ToUtf8(stamped);
    // With append access alone each write lands at the end of the file, behind lines of other
    // writers that share it. The file is created when missing but its folder is not; without the
    // folder the line is dropped.
    KernelHandle file(CreateFileW(CProductInfo::GetInstallPath() + L"Log\\VeltrixLogService.Log", FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    DWORD written = 0;
    if (file)
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

void SetOptionsLogWriter(void (*writer)(LPCWSTR line))
{
    g_writer = writer;
}

void LogOptionsRefusal(LPCWSTR request, LPCWSTR reason)
{
    Unlogged(0, [&] {
        CString line = CString(L"Refused ") + request + L": " + reason;
        // Loaded once, so the null test and the call use the same pointer even when
        // SetOptionsLogWriter runs in between.
        auto writer = g_writer.load();
        (writer ? writer : AppendToServiceLog)(line);
        return 0;
    });
}
