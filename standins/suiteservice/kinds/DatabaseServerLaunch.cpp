// Request 413: start the suite's threat database server. Whatever path the
// record carries (at 1051), only the suite's own KelDBServer.exe of the
// install folder (the service's own folder) is ever started; a record that
// names anything else is refused and starts nothing.
#include "standins/suiteservice/ServiceRequests.h"
#include "suite/foundation/PipeRecords.h"
#include <cstring>

namespace servicestandin {
namespace {

constexpr size_t kPathOffset = 1051, kPathUnits = 260;

std::wstring OwnServer()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    return folder.substr(0, folder.rfind(L'\\') + 1) + L"KelDBServer.exe";
}

std::string Check(const BYTE* record)
{
    if (!ZeroBetween(record, 4, kPathOffset))
        return "bytes before the path not zero";
    if (!TextFieldIs(record, kPathOffset, kPathUnits, OwnServer().c_str()))
        return "the path is not the suite's own KelDBServer.exe";
    if (!ZeroBetween(record, kPathOffset + 2 * kPathUnits, suite::kRequestRecordSize))
        return "bytes after the path not zero";
    return {};
}

std::string Serve(const BYTE*)
{
    std::wstring line = L"\"" + OwnServer() + L"\"";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(OwnServer().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return "KelDBServer.exe not started";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return "KelDBServer.exe started";
}

} // namespace

SUITE_SERVICE_REQUEST_KIND(databaseLaunch, 413, "database server launch", &Check, &Serve);

} // namespace servicestandin
