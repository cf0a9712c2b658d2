// A stand-in of ours for the suite's scanner process. It serves the scanner's
// request pipe, writes every record it gets, byte for byte, as one line of hex
// to "ScannerStandIn.records.txt" beside itself, and answers by a script,
// "ScannerStandIn.script.txt" beside itself, one line per answer:
//
//   <request code> rc <event code> <category> <count> <kind> <flag1> <flag2> <key>|<value>|<data>|<name>
//   <request code> net <event code> <option bits> <result>
//   <request code> defrag <event code> <before KB> <after KB> <percent> <result>
//   <request code> threat <event code> <threat id> <action> <first text>|<second text>
//
// Each answer goes to the UI pipe as one event record of 5353 bytes (the suite
// library's size), or of the size given with --event-size (3776 for the
// scheduled scanner). The exit
// request 323 is answered with one 3776-byte record on the request pipe, and
// the stand-in ends. A request that names a reply pipe (a scheduled run's
// own, suite::ReplyPipeOf) has its answers go to that pipe instead of the UI
// pipe. Arguments: [--requests <pipe>] [--events <pipe>]
// [--event-size <bytes>]; the
// suite's own pipe names by default. It ends by itself after ten minutes.
// With --engine the registry cleaner's requests are served by Hivecomb.dll
// (EngineRequests.h); with --network the internet optimizer's by Netbrisk.dll
// (NetworkRequests.h). With --parts-only it speaks as a scanner that knows
// only the suite's own records: a reply pipe named in a request is not
// looked at, every event goes to the UI pipe, and the engine's removals,
// restores and ignore-list changes go unconfirmed.
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/PipeSecurity.h"
#include "standins/scanner/EngineRequests.h"
#include "standins/scanner/NetworkRequests.h"
#include "standins/scanner/ReplyPipes.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring g_folder;
std::wstring g_eventPipe = suite::kScannerEventPipe;
size_t g_eventSize = suite::kLibraryEventRecordSize;
HANDLE g_exit = nullptr;
std::mutex g_logLock;

std::wstring Beside(const wchar_t* name) { return g_folder + name; }

void LogRecord(const BYTE* record)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(suite::kRequestRecordSize * 2 + 2);
    for (size_t i = 0; i < suite::kRequestRecordSize; ++i) {
        line += digits[record[i] >> 4];
        line += digits[record[i] & 15];
    }
    line += "\n";
    std::lock_guard<std::mutex> hold(g_logLock);
    std::ofstream(Beside(L"ScannerStandIn.records.txt").c_str(), std::ios::binary | std::ios::app) << line;
}

void CopyText(wchar_t* field, size_t units, const std::wstring& text)
{
    wcsncpy(field, text.c_str(), units - 1);
}

// The event record of one script line, or empty when the line is not for code.
std::vector<BYTE> Answer(const std::wstring& line, int32_t code)
{
    std::wistringstream in(line);
    int32_t on = 0, event = 0;
    std::wstring form;
    if (!(in >> on >> form >> event) || on != code)
        return {};
    std::vector<BYTE> record(g_eventSize, 0);
    if (form == L"rc") {
        suite::RCPipeRecord rc{};
        int flag1 = 0, flag2 = 0;
        in >> rc.categoryId >> rc.entryCount >> rc.entryKind >> flag1 >> flag2;
        rc.firstFlag = static_cast<uint8_t>(flag1);
        rc.secondFlag = static_cast<uint8_t>(flag2);
        std::wstring rest;
        std::getline(in >> std::ws, rest);
        std::wstring parts[4];
        for (int i = 0, start = 0; i < 4; ++i) {
            const size_t bar = rest.find(L'|', start);
            parts[i] = rest.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start);
            start = bar == std::wstring::npos ? static_cast<int>(rest.size()) : static_cast<int>(bar) + 1;
        }
        CopyText(rc.key, 520, parts[0]);
        CopyText(rc.valueName, 260, parts[1]);
        CopyText(rc.data, 520, parts[2]);
        CopyText(rc.categoryOrBackup, 260, parts[3]);
        rc.code = event;
        std::memcpy(record.data(), &rc, sizeof(rc));
    } else if (form == L"net") {
        suite::InternetOptimizerRecord net{};
        unsigned bits = 0, result = 0;
        in >> bits >> result;
        net.code = event;
        net.optionBits = static_cast<uint16_t>(bits);
        net.result = static_cast<uint8_t>(result);
        std::memcpy(record.data(), &net, sizeof(net));
    } else if (form == L"defrag") {
        suite::DefragmenterRecord defrag{};
        unsigned result = 0;
        in >> defrag.sizeBeforeKb >> defrag.sizeAfterKb >> defrag.percent >> result;
        defrag.code = event;
        defrag.result = static_cast<uint8_t>(result);
        std::memcpy(record.data(), &defrag, sizeof(defrag));
    } else if (form == L"threat") {
        suite::ThreatRecord threat{};
        in >> threat.threatIdOrDword >> threat.action;
        std::wstring rest;
        std::getline(in >> std::ws, rest);
        const size_t bar = rest.find(L'|');
        CopyText(threat.firstText, 520, rest.substr(0, bar));
        CopyText(threat.secondText, 260, bar == std::wstring::npos ? L"" : rest.substr(bar + 1));
        threat.code = event;
        std::memcpy(record.data(), &threat, sizeof(threat));
    } else {
        return {};
    }
    return record;
}

void SendEvents(int32_t code, const std::wstring& eventPipe)
{
    std::wifstream script(Beside(L"ScannerStandIn.script.txt").c_str());
    std::wstring line;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    while (std::getline(script, line)) {
        std::vector<BYTE> record = Answer(line, code);
        if (record.empty())
            continue;
        for (int attempt = 0; pipe == INVALID_HANDLE_VALUE && attempt < 50; ++attempt) {
            pipe = CreateFileW(eventPipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (pipe == INVALID_HANDLE_VALUE)
                Sleep(100);
        }
        DWORD written = 0;
        if (pipe != INVALID_HANDLE_VALUE)
            WriteFile(pipe, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    }
    if (pipe != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(pipe);
        CloseHandle(pipe);
    }
}

// The engine's events go through one connection to the UI pipe, in order.
std::mutex g_eventLock;
HANDLE g_eventConnection = INVALID_HANDLE_VALUE;

void SendEvent(const std::vector<BYTE>& record)
{
    std::lock_guard<std::mutex> hold(g_eventLock);
    for (int attempt = 0; g_eventConnection == INVALID_HANDLE_VALUE && attempt < 50; ++attempt) {
        g_eventConnection =
            CreateFileW(g_eventPipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (g_eventConnection == INVALID_HANDLE_VALUE)
            Sleep(100);
    }
    DWORD written = 0;
    if (g_eventConnection != INVALID_HANDLE_VALUE &&
        !WriteFile(g_eventConnection, record.data(), static_cast<DWORD>(record.size()), &written, nullptr)) {
        CloseHandle(g_eventConnection);
        g_eventConnection = INVALID_HANDLE_VALUE;
    }
}

bool g_engineMode = false;
bool g_partsOnly = false;
bool g_networkMode = false;
suite::CKelCommunicatorServer* g_server = nullptr;

void OnRequest(const BYTE* record)
{
    if (!record)
        return;
    LogRecord(record);
    int32_t code = 0;
    std::memcpy(&code, record, 4);
    if (code == suite::kExitRequest) {
        BYTE reply[suite::kRequestRecordSize] = {};
        std::memcpy(reply, &code, 4);
        g_server->SendResponse(reply);
        SetEvent(g_exit);
        return;
    }
    const std::wstring reply = g_partsOnly ? std::wstring() : suite::ReplyPipeOf(record);
    if (g_engineMode &&
        standin::ServeWithEngine(record, g_eventSize, reply.empty() ? SendEvent : standin::ReplySender(reply)))
        return;
    if (g_networkMode && standin::ServeNetworkRequest(record, g_eventSize, reply.empty() ? SendEvent : standin::ReplySender(reply)))
        return;
    SendEvents(code, reply.empty() ? g_eventPipe : reply);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    g_folder = self;
    g_folder.erase(g_folder.rfind(L'\\') + 1);
    std::wstring requestPipe = suite::kScannerRequestPipe;
    for (int i = 1; i < argc; ++i) {
        if (!wcscmp(argv[i], L"--engine"))
            g_engineMode = true;
        else if (!wcscmp(argv[i], L"--network"))
            g_networkMode = true;
        else if (!wcscmp(argv[i], L"--parts-only")) {
            g_partsOnly = true;
            standin::SpeakOnlyTheParts(true);
        }
    }
    if (g_networkMode && !standin::LoadNetworkLibrary(g_folder)) {
        std::fprintf(stderr, "Netbrisk.dll not loaded\n");
        return 1;
    }
    if (g_engineMode && !standin::LoadEngine(g_folder)) {
        std::fprintf(stderr, "Hivecomb.dll not loaded\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!wcscmp(argv[i], L"--engine") || !wcscmp(argv[i], L"--network") || !wcscmp(argv[i], L"--parts-only")) {
            --i;
            continue;
        }
        if (!wcscmp(argv[i], L"--requests"))
            requestPipe = argv[i + 1];
        else if (!wcscmp(argv[i], L"--events"))
            g_eventPipe = argv[i + 1];
        else if (!wcscmp(argv[i], L"--event-size"))
            g_eventSize = std::max<size_t>(sizeof(suite::ThreatRecord), wcstoul(argv[i + 1], nullptr, 10));
    }
    g_exit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    suite::CKelCommunicatorServer server(requestPipe.c_str(), OnRequest, suite::kRequestRecordSize);
    g_server = &server;
    if (!server.Run()) {
        std::fprintf(stderr, "request pipe not made\n");
        return 1;
    }
    const DWORD waited = WaitForSingleObject(g_exit, 10 * 60 * 1000);
    Sleep(50);  // the exit reply reaches its reader
    server.StopServer();
    standin::WaitForEngine();
    return waited == WAIT_OBJECT_0 ? 0 : 2;
}
