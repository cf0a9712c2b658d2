// A stand-in of ours for the suite's threat database server, KelDBServer.exe.
// It serves "\\.\pipe\{44DAC4D7-A83D-4ae9-88F8-D7E625711579}" in 3776-byte
// records and answers each request in the same record:
//   3017 ping: code 3018;  3000 open, 3001 close: success word 1 at 1575;
//   3006 threat information for the id at 7: name at 11, level byte at 1051,
//        description at 1691, success word 1 at 1575 when the id is known;
//   3003 exclusion check: byte 2736 is 1 when the entry text at 1051 is excluded.
// Its threats are the lines "<id>\t<name>\t<level>\t<description>" of
// "KelDBServer.threats.txt" beside it; its exclusions the lines (entry texts)
// of "KelDBServer.exclusions.txt". Every start appends "started" and every
// request "<code>" to "KelDBServer.log.txt". It ends by itself after ten minutes.
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

namespace {

std::wstring g_folder;
std::mutex g_lock;
suite::CKelCommunicatorServer* g_server = nullptr;

void Log(const std::string& line)
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::ofstream((g_folder + L"KelDBServer.log.txt").c_str(), std::ios::app) << line << "\n";
}

std::wstring Utf16(const std::string& text)
{
    std::wstring wide(text.size() + 1, L'\0');
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), int(wide.size()));
    wide.resize(units > 0 ? units - 1 : 0);
    return wide;
}

std::wstring FieldText(const BYTE* record, size_t offset, size_t units)
{
    std::wstring text;
    for (size_t i = 0; i < units; ++i) {
        wchar_t unit = 0;
        std::memcpy(&unit, record + offset + 2 * i, 2);
        if (!unit)
            break;
        text += unit;
    }
    return text;
}

void PutText(BYTE* record, size_t offset, size_t units, const std::wstring& text)
{
    const size_t count = std::min(text.size(), units - 1);
    std::memcpy(record + offset, text.c_str(), count * 2);
}

void OnRequest(const BYTE* request)
{
    if (!request)
        return;
    BYTE reply[suite::kRequestRecordSize] = {};
    std::memcpy(reply, request, sizeof(reply));
    int32_t code = 0;
    std::memcpy(&code, request, 4);
    Log(std::to_string(code));
    const uint16_t success = 1;
    if (code == 3017) {
        const int32_t pong = 3018;
        std::memcpy(reply, &pong, 4);
    } else if (code == 3000 || code == 3001) {
        std::memcpy(reply + 1575, &success, 2);
    } else if (code == 3006) {
        int32_t id = 0;
        std::memcpy(&id, request + 7, 4);
        std::memset(reply + 11, 0, sizeof(reply) - 11);
        std::ifstream threats((g_folder + L"KelDBServer.threats.txt").c_str());
        std::string line;
        while (std::getline(threats, line)) {
            const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
            if (a == std::string::npos || b == std::string::npos || c == std::string::npos ||
                std::stoi(line.substr(0, a)) != id)
                continue;
            PutText(reply, 11, 260, Utf16(line.substr(a + 1, b - a - 1)));
            reply[1051] = static_cast<BYTE>(line[b + 1]);
            PutText(reply, 1691, 520, Utf16(line.substr(c + 1)));
            std::memcpy(reply + 1575, &success, 2);
        }
    } else if (code == 3003) {
        const std::wstring entry = FieldText(request, 1051, 260);
        reply[2736] = 0;
        std::ifstream exclusions((g_folder + L"KelDBServer.exclusions.txt").c_str());
        std::string line;
        while (std::getline(exclusions, line))
            if (!line.empty() && Utf16(line) == entry)
                reply[2736] = 1;
    }
    g_server->SendResponse(reply);
}

} // namespace

int wmain()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    g_folder = self;
    g_folder.erase(g_folder.rfind(L'\\') + 1);
    suite::CKelCommunicatorServer server(L"\\\\.\\pipe\\{44DAC4D7-A83D-4ae9-88F8-D7E625711579}", OnRequest,
                                         static_cast<int>(suite::kRequestRecordSize));
    g_server = &server;
    if (!server.Run()) {
        Log("pipe not made");
        return 1;
    }
    Log("started");
    Sleep(10 * 60 * 1000);
    server.StopServer();
    return 0;
}
