// The service stand-in takes request 415 only in the network block's form:
// each record of the table goes over the real pipe, and the stand-in's log
// line and the registry value say what it did with it.
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring Folder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::vector<std::string> LogLines()
{
    std::ifstream in((Folder() + L"SuiteServiceStandIn.requests.txt").c_str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line != "listening")
            lines.push_back(line);
    return lines;
}

const wchar_t kKey[] = L"SYSTEM\\CurrentControlSet\\Services\\SievelineIM";

// The network block's request as the blocked computers page sends it.
suite::ThreatRecord NetworkBlock(int32_t state)
{
    // The zero fill matters: the check refuses a record with non-zero bytes between its fields,
    // behind a text's terminator or after the type.
    suite::ThreatRecord record{};
    record.code = suite::kSetServiceDword;
    record.threatIdOrDword = state;
    wcscpy(record.firstText, kKey);
    wcscpy(record.secondText, L"EnableNetworkBlock");
    // HKEY_LOCAL_MACHINE (0x80000002) sign-extended to 64 bits, because the check compares all
    // eight bytes.
    record.registryRoot = static_cast<int64_t>(0xFFFFFFFF80000002ull);
    record.valueType = REG_DWORD;
    return record;
}

DWORD StoredState()
{
    // Starts at a number no accepted request can store, so a missing key or value stays distinct
    // from a stored 0.
    DWORD value = 0xDEAD, size = sizeof(value);
    ::RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"EnableNetworkBlock", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

struct RequestCase {
    const char* what;
    std::function<void(suite::ThreatRecord&)> change;
    const char* logLine;
    DWORD storedAfter;  // EnableNetworkBlock afterwards (0xDEAD: none)
};

TEST(ServiceStandIn, DoesTheNetworkBlockRequestAndRefusesEveryOtherForm)
{
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
    ::DeleteFileW((Folder() + L"SuiteServiceStandIn.requests.txt").c_str());
    testsupport::RunningProgram service((L"\"" + Folder() + L"SuiteServiceStandIn.exe\"").c_str());
    ASSERT_TRUE(service.Started());
    // The stand-in serves its pipe once it has started; a busy machine may take seconds.
    const DWORD served = ::GetTickCount();
    // WaitNamedPipeW returns at once while no such pipe exists, hence the sleep between tries.
    while (!::WaitNamedPipeW(suite::kSuiteServicePipe, 50) && ::GetTickCount() - served < 30000)
        ::Sleep(20);
    // The order matters: the refusals run while the value is still absent, so any write shows as
    // something other than 0xDEAD. "on" and "off" come last because they leave 1 and then 0
    // behind.
    const RequestCase cases[] = {
        {"another value in the same key", [](auto& r) { wcscpy(r.secondText, L"Start"); },
         "refused 415 value is not the network block's", 0xDEAD},
        {"another key", [](auto& r) { wcscpy(r.firstText, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"); },
         "refused 415 key is not the network block's", 0xDEAD},
        {"a key that only starts like it",
         [](auto& r) { wcscpy(r.firstText, L"SYSTEM\\CurrentControlSet\\Services\\SievelineIM\\..\\Tcpip"); },
         "refused 415 key is not the network block's", 0xDEAD},
        {"a key text not ended in its field", [](auto& r) { std::fill(r.firstText, r.firstText + 520, L'A'); },
         "refused 415 key is not the network block's", 0xDEAD},
        {"another root", [](auto& r) { r.registryRoot = static_cast<int64_t>(0xFFFFFFFF80000001ull); },
         "refused 415 root is not HKEY_LOCAL_MACHINE", 0xDEAD},
        {"a text value", [](auto& r) { r.valueType = REG_SZ; }, "refused 415 type is not REG_DWORD", 0xDEAD},
        {"a state of 2", [](auto& r) { r.threatIdOrDword = 2; }, "refused 415 state not 0 or 1", 0xDEAD},
        {"data after the type", [](auto& r) { r.firstDataSize = 4; }, "refused 415 bytes after the type not zero",
         0xDEAD},
        {"another request", [](auto& r) { r.code = 416; }, "refused 416 no such request", 0xDEAD},
        {"on", [](auto&) {}, "accepted 415 network block EnableNetworkBlock=1 written", 1},
        {"off", [](auto& r) { r.threatIdOrDword = 0; }, "accepted 415 network block EnableNetworkBlock=0 written", 0},
    };
    // Grows by one line per case and is compared with the entire log, so an extra or repeated line
    // fails as well.
    std::vector<std::string> expected;
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the acceptable form with state 1, so its change alone decides the
        // outcome.
        suite::ThreatRecord record = NetworkBlock(1);
        c.change(record);
        suite::CKelCommunicator client(suite::kSuiteServicePipe, false, Folder());
        ASSERT_TRUE(client.SendData(&record));
        client.Close();
        expected.push_back(c.logLine);
        const DWORD start = ::GetTickCount();
        while (LogLines().size() < expected.size() && ::GetTickCount() - start < 5000)
            ::Sleep(20);
        EXPECT_EQ(expected, LogLines());
        EXPECT_EQ(c.storedAfter, StoredState());
    }
}

} // namespace
