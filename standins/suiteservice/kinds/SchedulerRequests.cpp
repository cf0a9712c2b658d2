// The scheduled scanner's requests of code 0: its start-up notice (bit 1 of
// byte 5 alone) and its antivirus scan request (bit 0 of byte 4, the scan's
// options in bytes 4-6, a drive list at 1051, the run's event pipe at 1575).
// The stand-in's "scan" plays "SuiteServiceStandIn.scan.txt" beside it to
// that pipe, one threat event record a line, on a thread of its own:
//   <code> <threat id> <action> <root: lm|users> <value type> <key>|<value>|<data>
// (data: a text for types 1 and 2, a number for 4); 230 ends the scan. Each
// scan request appends its option bytes and drive list to
// "SuiteServiceStandIn.scans.txt". Speaking only the suite's own records, it
// plays the scan to the suite's event pipe instead.
#include "standins/suiteservice/ServiceRequests.h"
#include "suite/foundation/PipeRecords.h"
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace servicestandin {
namespace {

constexpr size_t kDrivesOffset = 1051, kDrivesUnits = 260, kEventPipeOffset = 1575, kEventPipeUnits = 50;

std::wstring Folder()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// A text of the record that ends inside its field, or none.
bool FieldText(const BYTE* record, size_t offset, size_t units, std::wstring& text)
{
    text.clear();
    for (size_t i = 0; i < units; ++i) {
        wchar_t unit = 0;
        std::memcpy(&unit, record + offset + 2 * i, 2);
        if (!unit)
            return ZeroBetween(record, offset + 2 * i, offset + 2 * units);
        text += unit;
    }
    return false;
}

bool IsNotice(const BYTE* record) { return record[5] == 0x02 && ZeroBetween(record, 4, 5) && ZeroBetween(record, 6, suite::kRequestRecordSize); }

std::string Check(const BYTE* record)
{
    if (IsNotice(record))
        return {};
    if (!(record[4] & 0x01))
        return "neither a start-up notice nor a scan";
    if ((record[4] & 0xF0) || (record[5] & ~0x20) || (record[6] & ~0x02))
        return "option bits outside the scan's";
    std::wstring drives, pipe;
    if (!FieldText(record, kDrivesOffset, kDrivesUnits, drives) || !FieldText(record, kEventPipeOffset, kEventPipeUnits, pipe))
        return "a text not ended inside its field";
    if (!PartsOnly() && pipe.rfind(L"\\\\.\\pipe\\{", 0) != 0)
        return "no event pipe of the run";
    if (!ZeroBetween(record, 7, kDrivesOffset) || !ZeroBetween(record, kEventPipeOffset + 2 * kEventPipeUnits, suite::kRequestRecordSize))
        return "bytes outside the fields not zero";
    return {};
}

std::string Narrow(const std::wstring& text)
{
    std::string out(text.size() * 3 + 1, '\0');
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), int(out.size()), nullptr, nullptr);
    out.resize(size > 0 ? size - 1 : 0);
    return out;
}

std::wstring Wide(const std::string& text)
{
    std::wstring out(text.size() + 1, L'\0');
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), int(out.size()));
    out.resize(size > 0 ? size - 1 : 0);
    return out;
}

void PlayScan(std::wstring pipeName)
{
    std::ifstream script((Folder() + L"SuiteServiceStandIn.scan.txt").c_str());
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (int attempt = 0; pipe == INVALID_HANDLE_VALUE && attempt < 50; ++attempt) {
        pipe = CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            Sleep(100);
    }
    if (pipe == INVALID_HANDLE_VALUE)
        return;
    std::string line;
    while (std::getline(script, line)) {
        std::istringstream in(line);
        suite::ThreatRecord event{};
        std::string root;
        if (!(in >> event.code >> event.threatIdOrDword >> event.action >> root >> event.valueType))
            continue;
        event.registryRoot = root == "lm" ? static_cast<int64_t>(0xFFFFFFFF80000002ull) : 0x80000003;
        std::string rest;
        std::getline(in >> std::ws, rest);
        const size_t a = rest.find('|'), b = rest.find('|', a == std::string::npos ? a : a + 1);
        const std::wstring key = Wide(rest.substr(0, a));
        const std::wstring value = a == std::string::npos ? L"" : Wide(rest.substr(a + 1, b - a - 1));
        const std::string data = b == std::string::npos ? "" : rest.substr(b + 1);
        wcsncpy(event.firstText, key.c_str(), 519);
        wcsncpy(event.secondText, value.c_str(), 259);
        if ((event.valueType == 1 || event.valueType == 2) && !data.empty()) {
            const std::wstring text = Wide(data);
            event.firstDataSize = int32_t((text.size() + 1) * 2);
            std::memcpy(event.firstData, text.c_str(), std::min<size_t>(event.firstDataSize, sizeof(event.firstData) - 2));
        } else if (event.valueType == 4 && !data.empty()) {
            const uint32_t number = uint32_t(std::stoul(data));
            event.firstDataSize = 4;
            std::memcpy(event.firstData, &number, 4);
        }
        DWORD written = 0;
        WriteFile(pipe, &event, sizeof(event), &written, nullptr);
    }
    FlushFileBuffers(pipe);
    CloseHandle(pipe);
}

std::string Serve(const BYTE* record)
{
    if (IsNotice(record))
        return "start-up notice";
    std::wstring drives, pipe;
    FieldText(record, kDrivesOffset, kDrivesUnits, drives);
    FieldText(record, kEventPipeOffset, kEventPipeUnits, pipe);
    char bytes[32];
    std::snprintf(bytes, sizeof(bytes), "%02X %02X %02X", record[4], record[5], record[6]);
    std::ofstream((Folder() + L"SuiteServiceStandIn.scans.txt").c_str(), std::ios::app | std::ios::binary)
        << bytes << " " << Narrow(drives) << "\n";
    std::thread(PlayScan, PartsOnly() ? std::wstring(suite::kScannerEventPipe) : pipe).detach();
    return std::string("antivirus scan ") + bytes + " of " + Narrow(drives);
}

} // namespace

SUITE_SERVICE_REQUEST_KIND(scheduler, 0, "scheduled scanner", &Check, &Serve);

} // namespace servicestandin
