// KelSchScanner.exe run as the suite starts it, with the schedule values the
// scheduler pages write, its window driven at the screen, against the stand-in
// scanner (by script, or with the real Hivecomb.dll behind it) and the
// stand-in Memvane.dll.
#include "schedscan/SchedScanIds.h"
#include "schedscan/ThreatDatabaseClient.h"
#include "schedscan/tests/ScheduledRun.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/PipeSecurity.h"
#include "suite/foundation/tests/PipeTestSupport.h"
#include "testsupport/TestSupport.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <sddl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <cstring>
#include <fstream>
#include <tlhelp32.h>

using namespace scheduledrun;
using windowtests::ClickAtScreen;

namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// One variable of the environment a program alone is started with.
struct Variable {
    const wchar_t* name = nullptr;
    const wchar_t* value = nullptr;
};

// A program of the folder, ended when the object goes if it still runs.
struct Program {
    HANDLE process;
    Program(const std::wstring& name, const std::wstring& arguments = L"", Variable variable = {})
        : process(StartWith(name, arguments, variable))
    {
    }
    ~Program()
    {
        if (process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
            TerminateProcess(process, 1);
        if (process)
            CloseHandle(process);
    }
    bool Ended(DWORD timeoutMs) const { return process && WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0; }

private:
    static HANDLE StartWith(const std::wstring& name, const std::wstring& arguments, Variable variable)
    {
        if (variable.name)
            SetEnvironmentVariableW(variable.name, variable.value);
        const HANDLE started = Start(name, arguments);
        if (variable.name)
            SetEnvironmentVariableW(variable.name, nullptr);
        return started;
    }
};

std::string Text(const std::wstring& text) { return ToUtf8(text.c_str()); }

void ClickControl(HWND window, int id)
{
    RECT place{};
    ::GetWindowRect(::GetDlgItem(window, id), &place);
    ClickAtScreen({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool Enabled(HWND window, int id) { return ::IsWindowEnabled(::GetDlgItem(window, id)) != FALSE; }

std::wstring LanguageText(const wchar_t* key)
{
    wchar_t text[260] = {};
    GetPrivateProfileStringW(L"Strings", key, L"", text, 260, (scheduledrun::Folder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited <= timeoutMs; waited += 100) {
        if (done())
            return true;
        Sleep(100);
    }
    return false;
}

// Waits until a server of that pipe listens.
bool WaitForPipe(const wchar_t* pipe, DWORD timeoutMs = 30000)
{
    return WaitFor([&] { return WaitNamedPipeW(pipe, 50) != FALSE; }, timeoutMs);
}

void WriteScript(const std::string& text)
{
    std::ofstream((scheduledrun::Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << text;
}

void SetRunValue(const std::wstring& name, const std::wstring& data)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                             nullptr, &key, nullptr));
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * 2));
    RegCloseKey(key);
}

bool RunValueExists(const std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    const bool exists = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return exists;
}

// The key's export by regedit, as UTF-8.
std::string ExportRunKey()
{
    const std::wstring file = scheduledrun::Folder() + L"run-export.reg";
    DeleteFileW(file.c_str());
    testsupport::RunProgram((L"regedit.exe /e \"" + file + L"\" \"HKEY_LOCAL_MACHINE\\" + kRunKey + L"\"").c_str());
    const std::string bytes = FileText(L"run-export.reg");
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return Text(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2));
    return bytes;
}

// Collects the records the scanner sends to a pipe the test serves.
struct EventPipe {
    std::atomic<int> received{0};
    std::mutex lock;
    std::vector<suite::RCPipeRecord> records;
    suite::CKelCommunicatorServer server;
    explicit EventPipe(const wchar_t* name)
        : server(name, [this](const BYTE* record) {
              if (!record)
                  return;
              suite::RCPipeRecord rc{};
              std::memcpy(&rc, record, sizeof(rc));
              std::lock_guard<std::mutex> hold(lock);
              records.push_back(rc);
              ++received;
          }, static_cast<int>(suite::kSchedulerEventRecordSize))
    {
    }
};

// A request to the scanner as the suite library's pages send it, or with a
// reply pipe of the test's.
bool SendRequest(const suite::RCPipeRecord& record, const std::wstring& replyPipe = L"")
{
    std::vector<uint8_t> envelope(suite::kRequestRecordSize, 0);
    std::memcpy(envelope.data(), &record, sizeof(record));
    if (!replyPipe.empty())
        suite::SetReplyPipe(envelope.data(), replyPipe);
    suite::CKelCommunicator link(suite::kScannerRequestPipe);
    return link.SendData(envelope.data());
}

void EndStandIn(const Program& standIn)
{
    suite::ExitRecord exit{};
    exit.code = suite::kExitRequest;
    suite::CScannerLink(suite::kScannerRequestPipe).SendToScanner(&exit, sizeof(exit));
    EXPECT_TRUE(standIn.Ended(10000));
}

std::wstring ShellFolder(int id)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

void MakeFolders(const std::wstring& path)
{
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
}

std::vector<BYTE> Plant(const std::wstring& path, size_t size)
{
    MakeFolders(path.substr(0, path.rfind(L'\\')));
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = BYTE(i * 7 + size);
    testsupport::WriteFileBytes(path.c_str(), bytes);
    return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring TokenSid()
{
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[256] = {};
    DWORD size = 0;
    std::wstring text;
    if (token && GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size)) {
        wchar_t* sid = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
            text = sid;
            LocalFree(sid);
        }
    }
    if (token)
        CloseHandle(token);
    return text;
}

void SetUserValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY handle = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(handle);
}

std::vector<BYTE> UserValue(const std::wstring& key, const wchar_t* name)
{
    std::vector<BYTE> data(4096);
    DWORD size = DWORD(data.size());
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, nullptr, data.data(), &size) != ERROR_SUCCESS)
        return {};
    data.resize(size);
    return data;
}

// A report of the run laid beside the build's pictures on the host (for a
// look in a browser, tests/WindowPictures.sh), when the build is known.
void KeepReport(const wchar_t* report, const wchar_t* name)
{
    wchar_t build[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VTR_BUILD", build, MAX_PATH))
        return;
    std::wstring host = std::wstring(L"\\\\?\\unix") + build + L"/screenshots/" + name;
    for (wchar_t& unit : host)
        if (unit == L'/')
            unit = L'\\';
    CopyFileW((scheduledrun::Folder() + report).c_str(), host.c_str(), FALSE);
}

class ScheduledRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCleaningServers(); }
    static void RegisterCleaningServers()
    {
        // The cleaning servers, registered as the installer registers them.
        HMODULE module = LoadLibraryW((scheduledrun::Folder() + L"Tracewipe.dll").c_str());
        ASSERT_NE(nullptr, module);
        auto registerServer =
            reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
        ASSERT_EQ(S_OK, registerServer());
        FreeLibrary(module);
    }
    void SetUp() override { Prepare(); }
};

} // namespace

TEST_F(ScheduledRun, NoJobSwitchedOnShowsNoWindowAndSendsNothing)
{
    Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--event-size 3776"));
    ASSERT_TRUE(WaitForPipe(suite::kScannerRequestPipe));
    Program scanner(L"KelSchScanner.exe");
    ASSERT_TRUE(scanner.Ended(30000));
    EXPECT_EQ(nullptr, WaitForWindow(0));
    EXPECT_TRUE(RecordedRequestCodes().empty());
    EndStandIn(standIn);
}

// Only the RAM job: Memvane frees the amount set, the window shows the free
// memory and then the end; a second start meanwhile is refused without a word
// to anyone, and only the first, which ran its job, tells the scanner to exit.
TEST_F(ScheduledRun, TheRamJobRunsOnceAndASecondStartIsRefused)
{
    SetDword(L"dwRoschedule", 1);
    SetDword(L"RAMOnTimeRelease", 70);
    Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--event-size 3776"));
    // Memvane holds its call: Stop is enabled while the job runs.
    Program first(L"KelSchScanner.exe", L"", {L"VTR_MEMVANE_HOLD_MS", L"4000"});
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(WaitFor([&] { return Enabled(window, IDC_STOP_BUTTON); }, 2000));
    // The window opens in the middle of the screen's work area.
    RECT area{}, place{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(window, &place);
    EXPECT_EQ(area.left + (area.right - area.left - (place.right - place.left)) / 2, place.left);
    EXPECT_EQ(area.top + (area.bottom - area.top - (place.bottom - place.top)) / 2, place.top);
    ASSERT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_RAM).rfind(L"Free Physical Memory: ", 0) == 0; },
                        20000))
        << Text(ControlText(window, IDC_STATUS_RAM));
    EXPECT_EQ("OptimizeMemory 70\r\n", FileText(L"Memvane.calls.txt"));
    EXPECT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_OVERALL) == LanguageText(L"IDS_ADT_SHEDULAR_END_STATUS"); },
                        5000))
        << Text(ControlText(window, IDC_STATUS_OVERALL));
    EXPECT_FALSE(Enabled(window, IDC_STOP_BUTTON));
    EXPECT_FALSE(Enabled(window, IDC_VIEW_REGISTRY));
    EXPECT_FALSE(Enabled(window, IDC_VIEW_RAM));

    Program second(L"KelSchScanner.exe");
    EXPECT_TRUE(second.Ended(30000));
    EXPECT_TRUE(RecordedRequestCodes().empty()) << "the refused start sent something";
    EXPECT_EQ("OptimizeMemory 70\r\n", FileText(L"Memvane.calls.txt"));

    // Enter and Escape close nothing; the close button does.
    ::SetForegroundWindow(window);
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
    EXPECT_FALSE(first.Ended(1000));
    ClickControl(window, IDC_CLOSE_BUTTON);
    ASSERT_TRUE(first.Ended(20000));
    // The run asked the scanner for nothing: it keeps serving the suite's window.
    EXPECT_FALSE(standIn.Ended(1000)) << "the scanner was told to exit";
    EXPECT_TRUE(RecordedRequestCodes().empty());
    EndStandIn(standIn);
}

// Closing the window while an auto-fix scan still sends its entries: the
// entries that come after the close ask for nothing and the program ends
// cleanly, having told the scanner, which it used, to exit.
TEST_F(ScheduledRun, ClosingDuringAnAutoFixScanEndsCleanly)
{
    std::string script;
    for (int i = 0; i < 4000; ++i)
        script += "900 rc 902 0 1 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrFlood" + std::to_string(i) +
                  "|v|C:\\nowhere\\a.exe|Startup Program\n";
    script += "900 rc 906 -1 0 0 0 0 |||\n";
    WriteScript(script);
    SetString(L"RCScanOption", L"0,");
    SetDword(L"RCScanType", 1);
    SetDword(L"dwRcschedule", 1);
    Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--event-size 3776"));
    Program scanner(L"KelSchScanner.exe");
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return RecordedRequests(suite::kFixRegistryEntry).size() >= 20; }, 60000));
    ClickControl(window, IDC_CLOSE_BUTTON);
    ASSERT_TRUE(scanner.Ended(30000));
    DWORD exitCode = 1;
    GetExitCodeProcess(scanner.process, &exitCode);
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(standIn.Ended(20000)) << "the scanner was not told to exit";
    const std::vector<int> codes = RecordedRequestCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(suite::kExitRequest, codes.back());
    EXPECT_LT(RecordedRequests(suite::kFixRegistryEntry).size(), 4000u);
}

// The scanner's events reach the run on the pipe its request names, or on
// the suite's event pipe, which the run serves while no other process holds
// it. Only entries of the chosen categories are removed. A scan the suite's
// window asks for afterwards answers no request of the run: its events, on
// either pipe, never land in the run's report or have anything removed.
TEST_F(ScheduledRun, OnlyAnswersToTheRunsOwnRequestCount)
{
    WriteScript("900 rc 902 -1 0 0 0 0 |||\n"
                "900 rc 902 0 1 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrChosen|v|C:\\nowhere\\a.exe|Startup Program\n"
                "900 rc 902 3 2 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrNotChosen|f|C:\\nowhere\\f.ttf|Font\n"
                "900 rc 902 18 3 0 0 0 C:\\temp\\VtrTemp.tmp|||Temporary File\n"
                "900 rc 902 -1 0 20 0 0 |||\n"
                "900 rc 906 -1 0 0 0 0 |||\n");
    SetString(L"RCScanOption", L"0,");
    SetDword(L"RCScanType", 1);
    SetDword(L"dwRcschedule", 1);
    Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--event-size 3776"));
    Program scanner(L"KelSchScanner.exe");
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForText(L"reports\\rc_log.htm", "</html>", 30000))
        << FileText(L"Log\\ADTRC.txt") << "|" << FileText(L"Log\\Log.txt");
    const std::string report = FileText(L"reports\\rc_log.htm");
    EXPECT_NE(std::string::npos, report.find("VtrChosen"));
    EXPECT_NE(std::string::npos, report.find("VtrNotChosen"));
    EXPECT_EQ(std::string::npos, report.find("VtrTemp"));
    ASSERT_TRUE(WaitFor([&] { return RecordedRequests(suite::kFixRegistryEntry).size() >= 1; }, 5000));
    // The scan request names the run's pipe; the removal asks for the chosen entry alone.
    const std::vector<std::vector<BYTE>> scans = RecordedRequests(suite::kStartRegistryScan);
    ASSERT_EQ(1u, scans.size());
    const std::wstring runPipe = suite::ReplyPipeOf(scans[0].data());
    EXPECT_EQ(0u, runPipe.find(L"\\\\.\\pipe\\{"));
    EXPECT_NE(std::wstring(suite::kScannerEventPipe), runPipe);
    // The removals are over once the run has ended.
    EXPECT_TRUE(WaitFor([&] { return Enabled(window, IDC_VIEW_REGISTRY); }, 5000));
    EXPECT_EQ(L"Total invalid entries: 2", ControlText(window, IDC_STATUS_REGISTRY));
    const std::vector<std::vector<BYTE>> fixes = RecordedRequests(suite::kFixRegistryEntry);
    ASSERT_EQ(1u, fixes.size());
    suite::RCPipeRecord fix{};
    std::memcpy(&fix, fixes[0].data(), sizeof(fix));
    EXPECT_EQ(L"HKEY_LOCAL_MACHINE\\Software\\VtrChosen", std::wstring(fix.key));
    EXPECT_EQ(0, fix.categoryId);

    // The run serves the suite's event pipe.
    {
        suite::CKelCommunicator holder(suite::kScannerEventPipe);
        ASSERT_TRUE(holder.Connect());
        EXPECT_EQ(GetProcessId(scanner.process), holder.ServerProcessId());
    }
    // The suite's window scans, its events to the suite's pipe and to a pipe
    // of the run's name: none is an answer the run waits for.
    suite::RCPipeRecord scan{};
    scan.code = suite::kStartRegistryScan;
    scan.categoryMask[0] = 1;
    ASSERT_TRUE(SendRequest(scan));
    ASSERT_TRUE(SendRequest(scan, runPipe));
    // Each dropped record is logged (twice six events).
    EXPECT_TRUE(WaitFor([&] { return Occurrences(FileText(L"Log\\Log.txt"), "dropped: it answers no request") == 12; },
                        20000))
        << FileText(L"Log\\Log.txt");
    EXPECT_EQ(report, FileText(L"reports\\rc_log.htm"));
    EXPECT_EQ(1u, RecordedRequests(suite::kFixRegistryEntry).size());

    ClickControl(window, IDC_CLOSE_BUTTON);
    ASSERT_TRUE(scanner.Ended(20000));
    EXPECT_TRUE(standIn.Ended(10000));
}

// Other processes flood both pipes the run serves, the suite's from before the
// run and the run's own from its request on: connections that never write,
// forged "entry found" records of the right size and records of another
// size. Every entry the scanner reports is removed and reported, none of the
// flood's, and the scanner's threads stay bounded.
TEST_F(ScheduledRun, DuringAFloodOnItsPipesEveryRecordOfTheScannerCounts)
{
    constexpr int kFound = 100;
    std::string script;
    for (int i = 0; i < kFound; ++i)
        script += "900 rc 902 0 1 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrHeard" + std::to_string(i) +
                  "|v|C:\\nowhere\\a.exe|Startup Program\n";
    script += "900 rc 902 -1 0 20 0 0 |||\n";
    script += "900 rc 906 -1 0 0 0 0 |||\n";
    WriteScript(script);
    SetString(L"RCScanOption", L"0,");
    SetDword(L"RCScanType", 1);
    SetDword(L"dwRcschedule", 1);
    const DWORD floodMs = suite::CKelCommunicatorServer::kFirstRecordTimeoutMs * 2;
    std::vector<std::unique_ptr<testsupport::RunningProgram>> flood;
    auto floodPipe = [&](const std::wstring& pipe) {
        for (int process = 0; process < 2; ++process) {
            flood.push_back(std::make_unique<testsupport::RunningProgram>(
                pipetest::Probe(L"silent " + pipe + L" 40 " + std::to_wstring(floodMs))));
            flood.push_back(std::make_unique<testsupport::RunningProgram>(
                pipetest::Probe(L"load " + pipe + L" 5 3000")));
        }
        flood.push_back(std::make_unique<testsupport::RunningProgram>(pipetest::Probe(
            L"sized " + pipe + L" " + std::to_wstring(suite::kLibraryEventRecordSize) + L" 3000")));
    };
    floodPipe(suite::kScannerEventPipe);
    Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--event-size 3776"));
    Program scanner(L"KelSchScanner.exe");
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    const DWORD scannerId = GetProcessId(scanner.process);
    const size_t before = pipetest::ThreadsOf(scannerId);
    ASSERT_TRUE(WaitFor([&] { return !RecordedRequests(suite::kStartRegistryScan).empty(); }, 30000));
    floodPipe(suite::ReplyPipeOf(RecordedRequests(suite::kStartRegistryScan)[0].data()));
    size_t most = before;
    const std::wstring total = L"Total invalid entries: " + std::to_wstring(kFound);
    EXPECT_TRUE(WaitFor(
        [&] {
            most = std::max(most, pipetest::ThreadsOf(scannerId));
            return ControlText(window, IDC_STATUS_REGISTRY) == total && Enabled(window, IDC_VIEW_REGISTRY);
        },
        120000))
        << Text(ControlText(window, IDC_STATUS_REGISTRY)) << "\n" << FileText(L"Log\\ADTRC.txt");
    EXPECT_TRUE(WaitForText(L"reports\\rc_log.htm", "</html>", 30000));
    const std::string report = FileText(L"reports\\rc_log.htm");
    for (int i = 0; i < kFound; ++i)
        EXPECT_NE(std::string::npos, report.find("VtrHeard" + std::to_string(i) + "<")) << i;
    // The removals are sent one after another after the entries.
    EXPECT_TRUE(WaitFor([&] { return RecordedRequests(suite::kFixRegistryEntry).size() >= size_t(kFound); }, 120000))
        << RecordedRequests(suite::kFixRegistryEntry).size();
    for (auto& process : flood)
        process->WaitForExit(floodMs + 30000);
    const std::vector<std::vector<BYTE>> fixes = RecordedRequests(suite::kFixRegistryEntry);
    EXPECT_EQ(size_t(kFound), fixes.size()) << "a removal for each entry of the scanner, none for the flood's";
    for (const auto& record : fixes) {
        suite::RCPipeRecord fix{};
        std::memcpy(&fix, record.data(), sizeof(fix));
        EXPECT_EQ(0u, std::wstring(fix.key).find(L"HKEY_LOCAL_MACHINE\\Software\\VtrHeard")) << Text(fix.key);
    }
    most = std::max(most, pipetest::ThreadsOf(scannerId));
    std::printf("figure: scanner threads %zu with the window up, %zu at most during the flood\n", before, most);
    EXPECT_LE(most, before + 2 * (2 * suite::CKelCommunicatorServer::kMaxClients + 2)) << "two pipes' listeners";
    EXPECT_FALSE(scanner.Ended(0)) << "the scanner lives through the flood";
    ClickControl(window, IDC_CLOSE_BUTTON);
    ASSERT_TRUE(scanner.Ended(20000));
    EXPECT_TRUE(standIn.Ended(10000));
}

// Another process writes "entry found" records into a running auto-fix job,
// on the run's own pipe and on the suite's: nothing of them is removed or
// reported. The scanner then falls silent without the scan's end: after the
// time-out the job ends as failed, says so, and the window shows the end.
TEST_F(ScheduledRun, ForgedRecordsAreDroppedAndASilentScannerEndsTheJobAsFailed)
{
    WriteScript("900 rc 902 0 1 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrReal|v|C:\\nowhere\\a.exe|Startup Program\n");
    SetString(L"RCScanOption", L"0,");
    SetDword(L"RCScanType", 1);
    SetDword(L"dwRcschedule", 1);
    Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--event-size 3776"));
    Program scanner(L"KelSchScanner.exe", L"", {L"VTR_TEST_PEER_SILENCE_MS", L"8000"});
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return RecordedRequests(suite::kFixRegistryEntry).size() == 1; }, 20000));
    const std::wstring runPipe = suite::ReplyPipeOf(RecordedRequests(suite::kStartRegistryScan)[0].data());
    for (const std::wstring& pipe : {runPipe, std::wstring(suite::kScannerEventPipe)}) {
        std::vector<BYTE> record(suite::kSchedulerEventRecordSize, 0);
        suite::RCPipeRecord forged{};
        forged.code = suite::kRegistryEntryFound;
        forged.categoryId = 0;
        wcscpy(forged.key, L"HKEY_LOCAL_MACHINE\\Software\\VtrForged");
        wcscpy(forged.valueName, L"forged");
        std::memcpy(record.data(), &forged, sizeof(forged));
        HANDLE link = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, link) << Text(pipe);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(link, record.data(), DWORD(record.size()), &written, nullptr));
        FlushFileBuffers(link);
        CloseHandle(link);
    }
    EXPECT_TRUE(WaitFor([&] { return Occurrences(FileText(L"Log\\Log.txt"), "Record 902 dropped") == 2; }, 20000))
        << FileText(L"Log\\Log.txt");
    const std::wstring failed = L"The scanner did not answer. The registry scan ended without a result.";
    ASSERT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_REGISTRY) == failed; }, 60000))
        << Text(ControlText(window, IDC_STATUS_REGISTRY));
    EXPECT_TRUE(WaitFor([&] { return Enabled(window, IDC_VIEW_REGISTRY); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_OVERALL) == LanguageText(L"IDS_ADT_SHEDULAR_END_STATUS"); },
                        5000));
    const std::string report = FileText(L"reports\\rc_log.htm");
    EXPECT_NE(std::string::npos, report.find("VtrReal"));
    EXPECT_NE(std::string::npos, report.find("</html>"));
    EXPECT_EQ(std::string::npos, report.find("VtrForged"));
    EXPECT_EQ(1u, RecordedRequests(suite::kFixRegistryEntry).size());
    EXPECT_NE(std::string::npos, FileText(L"Log\\ADTRC.txt").find("The scanner did not answer"));
    ClickControl(window, IDC_CLOSE_BUTTON);
    ASSERT_TRUE(scanner.Ended(20000));
    EXPECT_TRUE(standIn.Ended(10000));
}

// The registry job with the real scan library: planted startup entries are
// found and, with auto-fix, removed; the recover list puts them back byte for
// byte through the scanner's recover request.
TEST_F(ScheduledRun, TheRegistryJobRemovesPlantedEntriesAndARecoverPutsThemBack)
{
    const std::wstring scriptName = L"VtrSched<script>alert('x')</script>";
    const std::wstring plainName = L"VtrSchedPlain & Co";
    SetRunValue(scriptName, L"C:\\nowhere\\VtrSchedScript.exe");
    SetRunValue(plainName, L"C:\\nowhere\\VtrSchedPlain.exe");
    const std::string before = ExportRunKey();
    ASSERT_NE(std::string::npos, before.find("VtrSchedPlain"));
    DeleteFileW((scheduledrun::Folder() + L"NewRecoverDB.db").c_str());

    SetString(L"RCScanOption", L"0,");
    SetDword(L"RCScanType", 1);
    SetDword(L"dwRcschedule", 1);
    {
        Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--engine --event-size 3776"));
        Program scanner(L"KelSchScanner.exe");
        const HWND window = WaitForWindow(30000);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(WaitForText(L"reports\\rc_log.htm", "</html>", 120000));
        const std::string report = FileText(L"reports\\rc_log.htm");
        EXPECT_NE(std::string::npos, report.find("VtrSched&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"));
        EXPECT_EQ(std::string::npos, report.find("<script>"));
        EXPECT_NE(std::string::npos, report.find("VtrSchedPlain &amp; Co"));
        EXPECT_NE(std::string::npos, report.find(Text(LanguageText(L"IDS_DELETE_OPTION_EN"))));
        EXPECT_TRUE(WaitFor([&] { return !RunValueExists(scriptName) && !RunValueExists(plainName); }, 20000));
        EXPECT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_OVERALL) ==
                                         LanguageText(L"IDS_ADT_SHEDULAR_END_STATUS"); }, 5000));
        EXPECT_TRUE(Enabled(window, IDC_VIEW_REGISTRY));
        EXPECT_FALSE(Enabled(window, IDC_STOP_BUTTON));
        KeepReport(L"reports\\rc_log.htm", L"schedscan-rc_log-engine.htm");
        ClickControl(window, IDC_CLOSE_BUTTON);
        ASSERT_TRUE(scanner.Ended(20000));
        EXPECT_TRUE(standIn.Ended(20000));
    }

    // The recover list's records of the two entries, through the scanner's 904.
    const std::string list = FileText(L"NewRecoverDB.db");
    const std::wstring text(reinterpret_cast<const wchar_t*>(list.data()), list.size() / 2);
    std::vector<std::wstring> fields;
    for (size_t start = 0;;) {
        const size_t end = text.find(L'\n', start);
        fields.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    ASSERT_EQ(0u, fields.size() % 6);
    Program standIn(L"ScannerStandIn.exe", StandInArguments(L"--engine --event-size 3776"));
    const std::wstring replyPipe = L"\\\\.\\pipe\\{6F1D2C3B-0000-4000-8000-5C4ED5CA5001}";
    EventPipe answers(replyPipe.c_str());
    ASSERT_TRUE(answers.server.Run());
    int sent = 0;
    for (size_t i = 0; i + 6 <= fields.size(); i += 6) {
        if (fields[i + 1] != scriptName && fields[i + 1] != plainName)
            continue;
        suite::RCPipeRecord recover{};
        recover.code = suite::kRecoverRegistryEntry;
        wcsncpy(recover.key, fields[i].c_str(), 519);
        wcsncpy(recover.valueName, fields[i + 1].c_str(), 259);
        wcsncpy(recover.data, fields[i + 2].c_str(), 519);
        recover.valueType = _wtoi(fields[i + 4].c_str());
        wcsncpy(recover.categoryOrBackup, fields[i + 5].c_str(), 259);
        ASSERT_TRUE(WaitFor([&] { return SendRequest(recover, replyPipe); }, 10000));
        ++sent;
    }
    ASSERT_EQ(2, sent);
    if (PartsOnly()) {
        // A scanner that speaks only the suite's records confirms nothing: the effect tells.
        EXPECT_TRUE(WaitFor([&] { return before == ExportRunKey(); }, 20000));
    } else {
        ASSERT_TRUE(WaitFor([&] { return answers.received == 2; }, 20000));
        for (const suite::RCPipeRecord& answer : answers.records)
            EXPECT_EQ(1, answer.entryCount) << ToUtf8(answer.valueName);
        EXPECT_EQ(before, ExportRunKey());
    }
    EndStandIn(standIn);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, scriptName.c_str());
        RegDeleteValueW(key, plainName.c_str());
        RegCloseKey(key);
    }
}

// The privacy run with the real cleaning servers: the planted traces of the
// chosen categories go, the recycle bin of the token's user among them; the
// bookmarks and the saved passwords stay byte for byte.
TEST_F(ScheduledRun, ThePrivacyRunRemovesPlantedTracesAndKeepsBookmarksAndPasswords)
{
    const std::wstring explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
    const std::wstring ie = L"Software\\Microsoft\\Internet Explorer\\";
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring sid = TokenSid();
    ASSERT_FALSE(sid.empty());
    const std::wstring userTemp = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Temp";
    const std::wstring bin = std::wstring(windows).substr(0, 2) + L"\\$Recycle.Bin\\" + sid;
    const std::vector<std::wstring> traces = {userTemp + L"\\vtr-scheduled.tmp", userTemp + L"\\vtr-sched-dir\\in.tmp",
                                              bin + L"\\$RVTRSCHED.txt"};
    for (const std::wstring& trace : traces)
        Plant(trace, 1500);
    const wchar_t typed[] = L"http://veltrix.test/scheduled";
    SetUserValue(ie + L"TypedURLs", L"url1", REG_SZ, typed, sizeof(typed));
    const wchar_t document[] = L"Scheduled document.txt";
    SetUserValue(explorer + L"RecentDocs", L"0", REG_BINARY, document, sizeof(document));

    // What stays: the bookmarks and the saved passwords.
    const std::wstring bookmark = ShellFolder(CSIDL_FAVORITES) + L"\\Scheduled bookmark.url";
    const std::wstring logins = ShellFolder(CSIDL_APPDATA) + L"\\Mozilla\\Firefox\\Profiles\\vtr.default\\logins.json";
    const std::vector<BYTE> bookmarkBytes = Plant(bookmark, 300), loginBytes = Plant(logins, 900);
    const BYTE password[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    SetUserValue(ie + L"IntelliForms\\Storage2", L"0123456789ABCDEF", REG_BINARY, password, sizeof(password));

    // The privacy schedule's selection: recent documents, temporary files,
    // the recycle bin and the typed addresses.
    SetDword(L"PrivacyScanType", 0x2 | 0x20000 | 0x40000 | 0x100000);
    SetDword(L"dwPgschedule", 1);
    Program scanner(L"KelSchScanner.exe");
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForText(L"reports\\pg_log.htm", "</html>", 120000)) << FileText(L"Log\\Log.txt");
    EXPECT_TRUE(WaitFor([&] { return Enabled(window, IDC_VIEW_PRIVACY); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_OVERALL) ==
                                     LanguageText(L"IDS_ADT_SHEDULAR_END_STATUS"); }, 5000));
    EXPECT_FALSE(ControlText(window, IDC_STATUS_PRIVACY).empty());
    const std::string report = FileText(L"reports\\pg_log.htm");
    EXPECT_NE(std::string::npos, report.find("vtr-scheduled.tmp")) << report;
    EXPECT_NE(std::string::npos, report.find("$RVTRSCHED.txt")) << report;
    KeepReport(L"reports\\pg_log.htm", L"schedscan-pg_log.htm");

    for (const std::wstring& trace : traces)
        EXPECT_FALSE(Exists(trace)) << Text(trace);
    EXPECT_TRUE(UserValue(ie + L"TypedURLs", L"url1").empty());
    EXPECT_TRUE(UserValue(explorer + L"RecentDocs", L"0").empty());
    EXPECT_EQ(bookmarkBytes, testsupport::ReadFileBytes(bookmark.c_str()));
    EXPECT_EQ(loginBytes, testsupport::ReadFileBytes(logins.c_str()));
    EXPECT_EQ(std::vector<BYTE>(password, password + sizeof(password)),
              UserValue(ie + L"IntelliForms\\Storage2", L"0123456789ABCDEF"));

    ClickControl(window, IDC_CLOSE_BUTTON);
    EXPECT_TRUE(scanner.Ended(20000));
}

// A cleaning server that cannot be made: nobody is asked anything (no box
// beside the window), the failure is logged, the job ends as failed and the
// window reports the end.
TEST_F(ScheduledRun, APrivacyServerThatCannotBeMadeEndsTheJobWithoutABox)
{
    ASSERT_EQ(ERROR_SUCCESS, SHDeleteKeyW(HKEY_CLASSES_ROOT, L"TWMode.TWMode"));
    SetDword(L"PrivacyScanType", 0x20000);
    SetDword(L"dwPgschedule", 1);
    Program scanner(L"KelSchScanner.exe");
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_OVERALL) ==
                                     LanguageText(L"IDS_ADT_SHEDULAR_END_STATUS"); }, 30000));
    const std::string log = FileText(L"Log\\Log.txt");
    EXPECT_NE(std::string::npos, log.find("TWMode Object Creation Failed. Please Reinstall the product!!")) << log;
    EXPECT_NE(std::string::npos, log.find("Can not initialize backend")) << log;
    EXPECT_EQ(L"TWMode Object Creation Failed. Please Reinstall the product!!", ControlText(window, IDC_STATUS_PRIVACY));
    EXPECT_TRUE(WaitForText(L"reports\\pg_log.htm", "</html>", 5000));
    // The program's only window is its own.
    const DWORD process = GetProcessId(scanner.process);
    std::pair<DWORD, int> state(process, 0);
    EnumWindows([](HWND window, LPARAM counted) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        auto* seen = reinterpret_cast<std::pair<DWORD, int>*>(counted);
        if (owner == seen->first && IsWindowVisible(window))
            ++seen->second;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(1, state.second);
    ClickControl(window, IDC_CLOSE_BUTTON);
    EXPECT_TRUE(scanner.Ended(20000));
    RegisterCleaningServers();
}

// The antivirus job: the service is asked for the chosen scan with the run's
// event pipe; the scan's threat events become rows named by the threat
// database server, an excluded entry a log line alone, 230 the end.
TEST_F(ScheduledRun, TheAntivirusJobTurnsThreatEventsIntoNamedRows)
{
    std::ofstream((scheduledrun::Folder() + L"KelDBServer.threats.txt").c_str(), std::ios::binary)
        << "501\tTrojan.<script>Vtr\t3\tA planted threat.\n502\tAdware.Vtr\t1\tAnother one.\n";
    std::ofstream((scheduledrun::Folder() + L"KelDBServer.exclusions.txt").c_str(), std::ios::binary)
        << "C:\\excluded\\file.exe\n";
    std::ofstream((scheduledrun::Folder() + L"SuiteServiceStandIn.scan.txt").c_str(), std::ios::binary)
        << "35 0 0 lm 0 C:\\scanning\\now||\n"
           "136 501 1 lm 0 C:\\infected\\vtr.exe||\n"
           "137 0 2 lm 0 C:\\infected\\named.dll|Worm.Named<b>|\n"
           "130 502 1 users 4 Software\\Vtr\\|Setting|7\n"
           "138 501 1 lm 0 C:\\excluded\\file.exe||\n"
           "230 0 0 lm 0 ||\n";
    for (const wchar_t* file : {L"SuiteServiceStandIn.requests.txt", L"SuiteServiceStandIn.scans.txt", L"KelDBServer.log.txt"})
        DeleteFileW((scheduledrun::Folder() + file).c_str());
    SetDword(L"dwAvschedule", 1);
    SetDword(L"ScanOption", 1);
    SetDword(L"DeepScan", 1);
    SetDword(L"RootkitScan", 0);
    SetDword(L"VirusScan", 1);
    SetString(L"ScheduleDrives", L"  C:,D:, ");
    const DWORD quarantine = 1;
    HKEY product = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductKey().c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &product));
    RegSetValueExW(product, L"ScanQuarantine", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&quarantine), 4);
    RegCloseKey(product);

    Program service(L"SuiteServiceStandIn.exe", StandInArguments());
    Program database(L"KelDBServer.exe");
    ASSERT_TRUE(WaitForPipe(suite::kSuiteServicePipe));
    ASSERT_TRUE(WaitForPipe(schedscan::kThreatDatabasePipe)) << "the database server's pipe";
    Program scanner(L"KelSchScanner.exe");
    const HWND window = WaitForWindow(30000);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForText(L"reports\\av_log.htm", "</html>", 60000)) << FileText(L"Log\\Log.txt");
    const std::string report = FileText(L"reports\\av_log.htm");
    for (const char* row : {
             "<td>&nbsp;Trojan.&lt;script&gt;Vtr</td><td>&nbsp;File</td><td>&nbsp;C:\\infected\\vtr.exe</td><td>&nbsp;Quarantine</td>",
             "<td>&nbsp;Worm.Named&lt;b&gt;</td><td>&nbsp;File</td><td>&nbsp;C:\\infected\\named.dll</td><td>&nbsp;Repair</td>",
             "<td>&nbsp;Adware.Vtr</td><td>&nbsp;File</td><td>&nbsp;HKEY_USERS\\Software\\Vtr\\&quot;Setting&quot;\\&quot;7&quot; : "
             "&quot;0&quot;</td><td>&nbsp;Quarantine</td>"})
        EXPECT_NE(std::string::npos, report.find(row)) << row << "\n" << report;
    EXPECT_EQ(std::string::npos, report.find("excluded")) << report;
    EXPECT_NE(std::string::npos, FileText(L"Log\\Log.txt").find("Excluded Entry : Trojan.<script>Vtr : C:\\excluded\\file.exe"));
    // The deep full scan with virus scan and quarantine, of the trimmed drives.
    EXPECT_EQ("07 20 02 C:,D:,\n", FileText(L"SuiteServiceStandIn.scans.txt"));
    EXPECT_NE(std::string::npos, FileText(L"SuiteServiceStandIn.requests.txt").find("accepted 0 scheduled scanner start-up notice"));
    EXPECT_TRUE(WaitFor([&] { return ControlText(window, IDC_STATUS_OVERALL) ==
                                     LanguageText(L"IDS_ADT_SHEDULAR_END_STATUS"); }, 5000));
    KeepReport(L"reports\\av_log.htm", L"schedscan-av_log.htm");
    ClickControl(window, IDC_CLOSE_BUTTON);
    EXPECT_TRUE(scanner.Ended(20000));
}

// The service starts only the suite's own database server of its folder:
// a launch request naming another program is refused and starts nothing.
TEST_F(ScheduledRun, TheServiceLaunchesOnlyTheSuitesOwnDatabaseServer)
{
    DeleteFileW((scheduledrun::Folder() + L"SuiteServiceStandIn.requests.txt").c_str());
    DeleteFileW((scheduledrun::Folder() + L"KelDBServer.log.txt").c_str());
    Program service(L"SuiteServiceStandIn.exe", StandInArguments());
    const auto launch = [](const std::wstring& path) {
        BYTE record[suite::kRequestRecordSize] = {};
        const int32_t code = 413;
        std::memcpy(record, &code, 4);
        std::memcpy(record + 1051, path.c_str(), path.size() * 2);
        suite::CKelCommunicator link(suite::kSuiteServicePipe);
        return WaitFor([&] { return link.SendData(record); }, 5000);
    };
    ASSERT_TRUE(launch(L"C:\\windows\\system32\\cmd.exe"));
    ASSERT_TRUE(launch(scheduledrun::Folder() + L"..\\KelDBServer.exe"));
    // Both requests answered: refused, and nothing started for them.
    const auto refusals = [] { return Occurrences(FileText(L"SuiteServiceStandIn.requests.txt"), "refused 413"); };
    ASSERT_TRUE(WaitFor([&] { return refusals() == 2; }, 5000)) << FileText(L"SuiteServiceStandIn.requests.txt");
    EXPECT_EQ("", FileText(L"KelDBServer.log.txt"));
    ASSERT_TRUE(launch(scheduledrun::Folder() + L"KelDBServer.exe"));
    EXPECT_TRUE(WaitForText(L"KelDBServer.log.txt", "started", 10000)) << FileText(L"SuiteServiceStandIn.requests.txt");
    EXPECT_EQ(2u, refusals()) << FileText(L"SuiteServiceStandIn.requests.txt");
    // The server the service started ends here.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof(entry)};
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"KelDBServer.exe") == 0)
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
                TerminateProcess(process, 0);
                CloseHandle(process);
            }
    CloseHandle(snapshot);
}

// The suite's event pipe is served by the run only while no other process
// holds it: held by the suite's window (here the test), it stays the
// window's; once the window lets it go, the run takes it.
TEST_F(ScheduledRun, TheSuitesEventPipeIsTakenOnlyWhenFree)
{
    SetDword(L"dwRoschedule", 1);
    auto window = std::make_unique<EventPipe>(suite::kScannerEventPipe);
    ASSERT_TRUE(window->server.Run());
    Program scanner(L"KelSchScanner.exe", L"", {L"VTR_MEMVANE_HOLD_MS", L"60000"});
    ASSERT_NE(nullptr, WaitForWindow(30000));
    const auto holder = [] {
        HANDLE link = CreateFileW(suite::kScannerEventPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (link == INVALID_HANDLE_VALUE)
            return DWORD(0);  // none, or every instance busy
        const DWORD server = suite::PipeServerProcessId(link);
        CloseHandle(link);
        return server;
    };
    // The run looked at the name before its window showed, and looks again
    // every few seconds: the name stays the window's.
    const DWORD run = GetProcessId(scanner.process);
    EXPECT_TRUE(WaitFor([&] { return holder() == GetCurrentProcessId(); }, 10000));
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(run, holder());
    window->server.StopServer();
    window.reset();
    EXPECT_TRUE(WaitFor([&] { return holder() == run; }, 20000));
}
