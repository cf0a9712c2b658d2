// A stand-in of ours for the pipe listener of the suite's privileged service.
// It serves "\\.\pipe\{60A8B8B0-15C8-4a30-85F9-143FDE8B833F}" in 3776-byte
// records and does only what a kind of its table (ServiceRequests.h, kinds/)
// accepts. Every record gets one line in "SuiteServiceStandIn.requests.txt"
// beside itself:
//
//   accepted <code> <kind> <what was done>
//   refused <code> <why>
//
// Arguments: [--pipe <name>] [--parts-only]. It ends by itself after ten
// minutes. With --parts-only it speaks as a service that knows only the
// suite's own records: the events of a scan go to the suite's event pipe,
// whatever pipe the request names.
#include "standins/suiteservice/ServiceRequests.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <mutex>
#include <string>

namespace servicestandin {

bool& PartsOnly()
{
    static bool partsOnly = false;
    return partsOnly;
}

std::vector<RequestKind>& RequestKinds()
{
    static std::vector<RequestKind> kinds;
    return kinds;
}

bool TextFieldIs(const BYTE* record, size_t offset, size_t units, const wchar_t* expected)
{
    std::wstring text;
    for (size_t i = 0; i < units; ++i) {
        wchar_t unit = 0;
        std::memcpy(&unit, record + offset + i * 2, 2);
        if (!unit)
            return _wcsicmp(text.c_str(), expected) == 0 && ZeroBetween(record, offset + i * 2, offset + units * 2);
        text += unit;
    }
    return false;  // not terminated inside its field
}

bool ZeroBetween(const BYTE* record, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (record[i])
            return false;
    return true;
}

} // namespace servicestandin

namespace {

std::wstring g_folder;
std::mutex g_logLock;

void Log(const std::string& line)
{
    std::lock_guard<std::mutex> hold(g_logLock);
    std::ofstream((g_folder + L"SuiteServiceStandIn.requests.txt").c_str(), std::ios::app) << line << "\n";
}

void OnRequest(const BYTE* record)
{
    if (!record)
        return;
    int32_t code = 0;
    std::memcpy(&code, record, 4);
    const std::string number = std::to_string(code);
    for (const servicestandin::RequestKind& kind : servicestandin::RequestKinds()) {
        if (kind.code != code)
            continue;
        const std::string refusal = kind.check(record);
        if (!refusal.empty())
            return Log("refused " + number + " " + refusal);
        return Log("accepted " + number + " " + kind.name + " " + kind.serve(record));
    }
    Log("refused " + number + " no such request");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    g_folder = self;
    g_folder.erase(g_folder.rfind(L'\\') + 1);
    std::wstring pipe = suite::kSuiteServicePipe;
    for (int i = 1; i < argc; ++i) {
        if (!wcscmp(argv[i], L"--pipe") && i + 1 < argc)
            pipe = argv[++i];
        else if (!wcscmp(argv[i], L"--parts-only"))
            servicestandin::PartsOnly() = true;
    }
    suite::CKelCommunicatorServer server(pipe.c_str(), OnRequest, suite::kRequestRecordSize);
    if (!server.Run()) {
        Log("pipe not made");
        return 1;
    }
    Log("listening");
    Sleep(10 * 60 * 1000);
    server.StopServer();
    return 0;
}
