// The privacy run driver: the masks reach the servers bit by bit in each
// server's order, the servers with nothing selected are skipped, the
// coordinator's messages become records, LastScanReport.db's [PC] and the
// run report file are written, a clean deletes and writes no report, stops,
// and the recycle-bin hot key. Every call must reach a server on the thread
// that created it, whichever thread runs the driver.
#include "privacy/tests/DriverFixture.h"
#include "foundation/state/ProgramState.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/files/LastScanReport.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/files/LastScanReport.h"
#include "privacy/PrivacyRun.h"
#include "privacy/PrivacyHotKey.h"
#include "privacy/PrivacyRecord.h"
#include "privacy/PrivacyReportFile.h"
#include <algorithm>
#include <cstring>
#include <tuple>
#include <thread>

using namespace testsupport;
using namespace privacytest;
using Kind = CleaningServerKind;

namespace {

// The defaults the main window writes, with Chrome and Firefox selected too.
constexpr DWORD kAllSelected[kPrivacyMaskCount] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

// One option call as the recorder should see it. `bit` is the bit of the server's mask that
// supplies the argument, and -1 marks a call that takes no bit and is expected with 1. `position`
// is the number under which the recorder files the call. A bit may have two entries, as
// InternetExplorer's bit 5 goes to position 37 and then 35, so the table is a sequence and can't
// be keyed by bit.
struct OptionCall {
    Kind server;
    int bit;
    int position;
};
// Each server's option calls in the order they must come.
const OptionCall kOptionOrder[] = {
    {Kind::Windows, 0, 10}, {Kind::Windows, 1, 12}, {Kind::Windows, 2, 8}, {Kind::Windows, 6, 14},
    {Kind::Windows, 7, 20}, {Kind::Windows, 8, 22}, {Kind::Windows, 3, 26}, {Kind::Windows, 4, 30},
    {Kind::Windows, 5, 28}, {Kind::Windows, 9, 16}, {Kind::Windows, 10, 24},
    {Kind::StartMenu, 0, 14}, {Kind::StartMenu, 1, 25}, {Kind::StartMenu, 2, 8}, {Kind::StartMenu, 3, 16},
    {Kind::StartMenu, 4, 18}, {Kind::StartMenu, 5, 10}, {Kind::StartMenu, 6, 12},
    {Kind::Messenger, 0, 14}, {Kind::Messenger, 1, 12},
    {Kind::InternetExplorer, 0, 8}, {Kind::InternetExplorer, 1, 23}, {Kind::InternetExplorer, 2, 21},
    {Kind::InternetExplorer, 3, 16}, {Kind::InternetExplorer, 4, 25}, {Kind::InternetExplorer, 5, 37},
    {Kind::InternetExplorer, 5, 35}, {Kind::InternetExplorer, 6, 12}, {Kind::InternetExplorer, -1, 44},
    {Kind::Netscape, 0, 10}, {Kind::Netscape, 1, 14}, {Kind::Netscape, 3, 12}, {Kind::Netscape, 6, 8},
    {Kind::Opera, 0, 14}, {Kind::Opera, 1, 8}, {Kind::Opera, 7, 12}, {Kind::Opera, 3, 19}, {Kind::Opera, 6, 10},
    {Kind::Chrome, 0, 14}, {Kind::Chrome, 1, 8}, {Kind::Chrome, 7, 12}, {Kind::Chrome, 3, 19}, {Kind::Chrome, 6, 10},
    {Kind::Firefox, 0, 14}, {Kind::Firefox, 1, 8}, {Kind::Firefox, 7, 12}, {Kind::Firefox, 3, 19},
    {Kind::Firefox, 6, 10},
};

// Indexed by server number, with the coordinator at 0 and Windows at 1: Windows runs at position
// 33, Firefox (8) at 15. The coordinator has no such call, so its entry is -1, which matches no
// position. A new server kind needs an entry here, or the lookup in the scan test reads past the
// end.
const int kExecutePosition[] = {-1, 33, 21, 10, 19, 17, 15, 15, 15};

// Valid for the eight cleaning servers; the coordinator, number 0, would give index -1. Windows,
// number 1, gives mask 0 and Firefox, number 8, gives mask 7.
int MaskOf(Kind kind)
{
    return (int)kind - 1;   // Windows ... Firefox follow the masks' order
}

// Runs the driver on a thread of its own, as the main window's scan and clean
// threads do.
BOOL RunOnWorker(CPrivacyRun& driver)
{
    // The worker writes this local through a reference, so the join must come before the return.
    // It also means that the run has ended before a caller reads the recorder, the status texts or
    // the record list.
    BOOL result = FALSE;
    std::thread worker([&] { result = driver.ExecutePrivacyOptions(); });
    worker.join();
    return result;
}

// The path comes from the class that the driver's results are read back with, so the tests hold no
// path of their own to keep in step.
CString LastScanReportPath()
{
    return CLastScanReport().Path();
}

// Builds a record with the program's own fill function and copies the whole struct, so a
// comparison with the report file covers every byte of it, the link field and any padding
// included. A change to the struct's layout changes both sides together.
std::vector<BYTE> RecordBytes(LPCWSTR text, int type)
{
    PRIVACY_RECORD record;
    FillPrivacyRecord(record, text, type);
    std::vector<BYTE> bytes(sizeof(record));
    std::memcpy(bytes.data(), &record, sizeof(record));
    return bytes;
}

// Flattens the global linked list from its head into text and type pairs. The order is kept, since
// the tests check which heading stands above which file name.
std::vector<std::pair<std::string, int>> RecordList()
{
    std::vector<std::pair<std::string, int>> records;
    for (const PRIVACY_RECORD* record = g_pPrivacyRecordHead; record; record = record->next)
        records.push_back({ToUtf8(record->text), record->type});
    return records;
}

// The empty check is needed because back() on an empty vector is undefined; a run without any
// status text then compares as an empty string.
std::string LastStatus()
{
    return StatusTexts().empty() ? std::string() : ToUtf8(StatusTexts().back());
}

// The buffer starts zeroed, so an unset variable gives an empty string instead of stray
// characters.
CString SystemDrive()
{
    wchar_t drive[MAX_PATH] = {};
    GetEnvironmentVariableW(L"SystemDrive", drive, MAX_PATH);
    return drive;
}

} // namespace

// The recorder is not reset here, unlike in the tests below, because the calls under test are
// those the constructor makes. The coordinator gets a single call, position 11 with 1, which is
// the delete mode; a run later sends the mode that is stored.
TEST_F(DriverTest, ConstructionMakesEveryServerAndSetsDeleteMode)
{
    CPrivacyRun driver(&CollectedStatus());
    for (int server = 0; server < CPrivacyRun::kServerCount; ++server)
        EXPECT_NE(nullptr, driver.ServerAt((CPrivacyRun::Server)server)) << "server " << server;
    EXPECT_TRUE(m_recorder.advised());
    const auto calls = CallsOf(Kind::Coordinator);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(11, calls[0].position);
    EXPECT_EQ(1u, calls[0].argument);
}

TEST_F(DriverTest, ScanHandsEveryBitOfTheStoredMasksInEachServersOrder)
{
    // A mask per server whose bits differ from their neighbours'.
    const DWORD masks[kPrivacyMaskCount] = {0x0000055A, 0xFFFFFFA5, 0x00000002, 0x000000A9,
                                            0x00000049, 0x00000082, 0x000000C8, 0x00000009};
    StoreMasks(masks);
    StoreRunMode(0);
    StoreNoReportName();
    CPrivacyRun driver(&CollectedStatus());
    // Drops the delete mode call that construction made. Without this, the first recorded call
    // would be the constructor's and the checks on calls.front() would look at the wrong one.
    m_recorder.reset();
    RunOnWorker(driver);

    // Both lists hold server, position and argument in call order, so one comparison catches a
    // missing, extra, misplaced or wrongly valued call. For Windows, 0x55A has bits 1, 3, 4, 6, 8
    // and 10 set, so the list starts with position 10 and 0 (bit 0), position 12 and 1 (bit 1),
    // position 8 and 0 (bit 2), position 14 and 1 (bit 6).
    std::vector<std::tuple<int, int, ULONG_PTR>> expected, got;
    for (const OptionCall& call : kOptionOrder)
        expected.push_back({(int)call.server, call.position,
                            call.bit < 0 ? 1 : (masks[MaskOf(call.server)] >> call.bit) & 1});
    const std::vector<RecordedServerCall> calls = m_recorder.Calls();
    for (const RecordedServerCall& call : calls) {
        EXPECT_TRUE(call.onCreatingThread) << "server " << call.server << " position " << call.position;
        // Leaves the option calls alone by removing the others: the coordinator's, positions 18
        // and 19 of server 5 (Netscape), where 19 hands over a profile folder, and the call that
        // runs the server. An unexpected call at some other position stays in and fails the
        // comparison.
        const bool option = call.server != 0 && !(call.server == 5 && (call.position == 18 || call.position == 19)) &&
                            call.position != kExecutePosition[call.server];
        if (option)
            got.push_back({call.server, call.position, call.argument});
    }
    EXPECT_EQ(expected, got);
    // The mode comes first, the log is started after the options, then the servers run.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(0, calls.front().server);
    EXPECT_EQ(11, calls.front().position);
    // Run mode 0 is a scan, so the coordinator is told 0, in place of the 1 it got at
    // construction.
    EXPECT_EQ(0u, calls.front().argument);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), ExecutedServers());
}

// The cases show that "nothing selected" is not the same as a zero mask. Windows is skipped at
// 0xFFFFF800, its default with the low eleven bits cleared, yet runs at 0, and the Start menu
// behaves alike. Netscape is skipped at both 0 and 0xFFFFFFB4. Firefox is skipped at 0 and also at
// 1, since bit 0 by itself does not count as a choice; 3 adds bit 1 and runs.
TEST_F(DriverTest, ServersWhoseMaskMeansNothingSelectedAreSkipped)
{
    struct Case {
        Kind server;
        DWORD mask;
        bool runs;
    } const cases[] = {
        {Kind::Windows, 0xFFFFF800, false}, {Kind::Windows, 0xFFFFF801, true}, {Kind::Windows, 0, true},
        {Kind::StartMenu, 0xFFFFFF80, false}, {Kind::StartMenu, 0, true},
        {Kind::Messenger, 0xFFFFFFFC, false}, {Kind::Messenger, 0xFFFFFFFD, true},
        {Kind::InternetExplorer, 0xFFFFFF80, false}, {Kind::InternetExplorer, 0xFFFFFFC0, true},
        {Kind::Netscape, 0xFFFFFFB4, false}, {Kind::Netscape, 0, false}, {Kind::Netscape, 0xFFFFFFB5, true},
        {Kind::Opera, 0xFFFFFF34, false}, {Kind::Opera, 0xFFFFFF35, true},
        {Kind::Chrome, 0, false}, {Kind::Chrome, 0xCA, true},
        {Kind::Firefox, 0, false}, {Kind::Firefox, 1, false}, {Kind::Firefox, 3, true},
    };
    StoreRunMode(0);
    StoreNoReportName();
    CPrivacyRun driver(&CollectedStatus());
    for (const Case& c : cases) {
        DWORD masks[kPrivacyMaskCount];
        // The other seven servers get their skipping masks, so the list of executed servers holds
        // either the server of the case or nothing.
        std::copy(std::begin(kNothingSelected), std::end(kNothingSelected), masks);
        masks[MaskOf(c.server)] = c.mask;
        StoreMasks(masks);
        m_recorder.reset();
        RunOnWorker(driver);
        const std::vector<int> executed = ExecutedServers();
        EXPECT_EQ(c.runs ? std::vector<int>{(int)c.server} : std::vector<int>{}, executed)
            << "server " << (int)c.server << " mask " << std::hex << c.mask;
        // Clearing the stored values before the next case lets go of the run mode and the report
        // name too, not just the masks, which is why both are stored again.
        m_values.clear();
        StoreRunMode(0);
        StoreNoReportName();
    }
}

TEST_F(DriverTest, ScanTurnsMessagesIntoRecordsAndWritesPCAndTheReportFile)
{
    ScratchFolder folder;
    DWORD masks[kPrivacyMaskCount];
    std::copy(std::begin(kNothingSelected), std::end(kNothingSelected), masks);
    // Two servers are selected, the first and the last in run order, so the test also shows that
    // records and recovered space carry over from one server to the next. Firefox's 0x4B has bits
    // 0, 1, 3 and 6 set.
    masks[kMaskWindows] = 0xFFFFFFFF;
    masks[kMaskFirefox] = 0x4B;
    StoreMasks(masks);
    StoreRunMode(std::nullopt);   // missing: a scan
    StoreReportName(folder / L"Scan1");
    // The file is later compared as a whole, so sections left by an earlier test must be gone
    // before the run.
    DeleteFileW(LastScanReportPath());
    CPrivacyRun driver(&CollectedStatus());
    m_recorder.reset();
    // The script covers the message forms: three asterisks give a type 0 heading, two give type 1,
    // the FILENAME prefix is cut off and gives type 2, other text gives type 3, and "Finished"
    // gives no record.
    m_recorder.Script(Kind::Windows, {L"***Windows History***", L"**Temp Files", L"FILENAME C:\\Temp\\a.tmp",
                                      L"You can recover 12.50 MB", L"Finished"});
    // In a message split by dollar signs, the first and last parts are joined by " : ", so
    // "Cache$3$files" becomes "Cache : files" without its middle part.
    m_recorder.Script(Kind::Firefox, {L"Cache$3$files", L"Recover 0.25 MB$ok"});
    EXPECT_TRUE(RunOnWorker(driver));

    // The "Windows" and "Firefox" headings are in no script: a scan adds one of type 0 ahead of
    // each selected server's messages.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Windows", 0}, {"Windows History", 0}, {"Temp Files", 1}, {"C:\\Temp\\a.tmp", 2},
        {"You can recover 12.50 MB", 3}, {"Firefox", 0}, {"Cache : files", 3}, {"Recover 0.25 MB : ok", 3}};
    EXPECT_EQ(expected, RecordList());
    // The sum of the amounts in the two servers' messages: 12.50 + 0.25 = 12.75. It must be read
    // out of running text, once after "You can recover" and once after "Recover".
    EXPECT_FLOAT_EQ(12.75f, driver.RecoveredSpace());
    EXPECT_EQ("12.75 MB of Space Recovered", LastStatus());
    const std::vector<std::string> statuses = {"Cleaning Windows History...", "Cleaning Firefox History...",
                                               "12.75 MB of Space Recovered"};
    std::vector<std::string> got;
    for (const CString& text : StatusTexts())
        got.push_back(ToUtf8(text));
    EXPECT_EQ(statuses, got);

    // [PC]: the date of today and the space, nothing else in the file.
    const std::string pc = ReadFileText(LastScanReportPath());
    EXPECT_EQ("[PC]\r\nDATE=" + ToUtf8(CLastScanReport::Today()) + "\r\nDETAILS=12.75MB Space to recover\r\n", pc);

    // The report file: every record, whole, in list order.
    std::vector<BYTE> file;
    // The expected file is the raw records laid end to end, with no header or separator, so its
    // size is eight times the size of a record.
    for (const auto& [text, type] : expected) {
        const std::vector<BYTE> bytes = RecordBytes(CString(text.c_str(), (int)text.size()), type);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(ToUtf8(folder / L"Scan1_PC"), ToUtf8(driver.RunReportPath()));
    EXPECT_TRUE(ReadFileBytes(folder / L"Scan1_PC") == file);

    // A second scan appends behind the first.
    FreePrivacyRecords();
    // The recorder keeps its scripts because it was not reset, so the second run yields the same
    // eight records. The list was emptied first, so that what is appended is this run's records
    // and the file is exactly twice as long.
    EXPECT_TRUE(RunOnWorker(driver));
    EXPECT_EQ(2 * file.size(), ReadFileBytes(folder / L"Scan1_PC").size());
}

TEST_F(DriverTest, CleanSetsDeleteModeAndWritesNoReportFile)
{
    ScratchFolder folder;
    DWORD masks[kPrivacyMaskCount];
    std::copy(std::begin(kNothingSelected), std::end(kNothingSelected), masks);
    masks[kMaskStartMenu] = 0xFFFFFFFF;
    StoreMasks(masks);
    StoreRunMode(1);
    StoreReportName(folder / L"Clean1");
    CPrivacyRun driver(&CollectedStatus());
    // Matters more here than in a scan: construction also sends position 11 with 1, so without the
    // reset the checks on coordinator[0] would pass even if the run never set the mode.
    m_recorder.reset();
    m_recorder.Script(Kind::StartMenu, {L"FILENAME C:\\users\\x\\Recent\\a.lnk", L"Recover 1 MB"});
    EXPECT_TRUE(RunOnWorker(driver));
    const auto coordinator = CallsOf(Kind::Coordinator);
    ASSERT_FALSE(coordinator.empty());
    EXPECT_EQ(11, coordinator[0].position);
    EXPECT_EQ(1u, coordinator[0].argument);
    for (const RecordedServerCall& call : CallsOf(Kind::StartMenu))
        EXPECT_EQ(1, call.deleteMode);
    // No option record in a clean; the sink's records stay for the details window.
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"C:\\users\\x\\Recent\\a.lnk", 2}, {"Recover 1 MB", 3}}),
              RecordList());
    // A report name is stored, so the folder stays empty because of the mode and not for want of a
    // name.
    EXPECT_TRUE(FileNames(folder.Path()).empty());
    // The last scan report is written for a clean as well, with the same wording as for a scan.
    // "Recover 1 MB" has no decimals, but the amount is printed with two.
    EXPECT_EQ("1.00MB Space to recover", ToUtf8(CLastScanReport().ReadDetails(kLastScanSectionPrivacy)));
}

TEST_F(DriverTest, ScanWithoutReportNameWritesNoFileIntoTheCurrentFolder)
{
    ScratchFolder folder;
    DWORD masks[kPrivacyMaskCount];
    std::copy(std::begin(kNothingSelected), std::end(kNothingSelected), masks);
    masks[kMaskMessenger] = 0xFFFFFFFF;
    StoreMasks(masks);
    StoreRunMode(2);   // anything but 1 scans
    StoreNoReportName();
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    // The scratch folder becomes the current one so that a file made from an empty name, which
    // would be a relative path, would land where the test can see it.
    SetCurrentDirectoryW(folder.Path());
    CPrivacyRun driver(&CollectedStatus());
    m_recorder.reset();
    EXPECT_TRUE(RunOnWorker(driver));
    // Must come before the scratch folder goes out of scope, because Windows does not remove a
    // folder that is a process's current directory.
    SetCurrentDirectoryW(before);
    EXPECT_EQ(0, CallsOf(Kind::Coordinator).at(0).argument);
    // The messenger server has no script and sends nothing, so the one record is the heading that
    // the scan adds for it.
    EXPECT_EQ(1, CountPrivacyRecords());
    EXPECT_TRUE(FileNames(folder.Path()).empty());
    EXPECT_TRUE(driver.RunReportPath().IsEmpty());
}

// With every server skipped the run returns FALSE, yet it still leaves its traces: a log line, a
// status text that names the system drive in place of an amount, and a [PC] entry of 0.00MB.
TEST_F(DriverTest, ScanThatFindsNothingReportsNoSpaceWithoutFormattingAPlaceholder)
{
    StoreMasks(kNothingSelected);
    StoreRunMode(0);
    StoreNoReportName();
    ProgramLogWatch log;
    CPrivacyRun driver(&CollectedStatus());
    m_recorder.reset();
    EXPECT_FALSE(RunOnWorker(driver));
    EXPECT_TRUE(ExecutedServers().empty());
    EXPECT_EQ(0, CountPrivacyRecords());
    EXPECT_NE(std::string::npos, log.Added().find(" No Entries to delete"));
    EXPECT_EQ(ToUtf8(SystemDrive()) + " Drive Space is Optimized.", LastStatus());
    EXPECT_EQ("0.00MB Space to recover", ToUtf8(CLastScanReport().ReadDetails(kLastScanSectionPrivacy)));
}

// The request is made before the run starts and must survive into it, so starting a run does not
// clear the stop. Not even the coordinator's mode is set, which is why the recorder must be empty.
TEST_F(DriverTest, StopBeforeTheRunCallsNoServerAndWritesNothing)
{
    StoreMasks(kAllSelected);
    StoreRunMode(0);
    StoreNoReportName();
    CPrivacyRun driver(&CollectedStatus());
    m_recorder.reset();
    // The file is deleted beforehand so that its absence at the end proves that this run wrote
    // none.
    DeleteFileW(LastScanReportPath());
    driver.RequestStop();
    EXPECT_FALSE(RunOnWorker(driver));
    EXPECT_TRUE(m_recorder.Calls().empty());
    EXPECT_EQ("Privacy Cleaning Stopped by User!", LastStatus());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(LastScanReportPath()));
}

namespace {
// The run the recorder's hooks stop, as the Stop button does from its thread.
CPrivacyRun* g_stopped = nullptr;
// The recorder takes a plain function, which can capture nothing, so the driver is reached through
// g_stopped. A test must set that pointer before the run starts. The server number is compared
// because the hook is called for other servers too.
void StopDuringWindows(int server)
{
    if (server == (int)Kind::Windows)
        g_stopped->RequestStop();
}
void StopDuringOpera(int server)
{
    if (server == (int)Kind::Opera)
        g_stopped->RequestStop();
}
}

// Two runs of one driver show where a stop counts. Asked during Windows, it ends the run with
// FALSE after that server; asked during Opera, it leaves the result TRUE and all eight servers
// run.
TEST_F(DriverTest, StopWhileAServerRunsEndsTheRunAtTheNextCheck)
{
    StoreMasks(kAllSelected);
    StoreRunMode(0);
    StoreNoReportName();
    CPrivacyRun driver(&CollectedStatus());
    g_stopped = &driver;

    m_recorder.reset();
    m_recorder.hook(&StopDuringWindows);
    m_recorder.Script(Kind::Windows, {L"FILENAME C:\\a.tmp"});
    EXPECT_FALSE(RunOnWorker(driver));
    EXPECT_EQ(std::vector<int>{1}, ExecutedServers());
    const auto coordinator = CallsOf(Kind::Coordinator);
    ASSERT_FALSE(coordinator.empty());
    EXPECT_EQ(8, coordinator.back().position);   // Stop, after the sink's own Stop
    EXPECT_EQ("Privacy Cleaning Stopped by User!", LastStatus());

    // After Opera no stop is looked at: Chrome and Firefox still run.
    driver.ClearStop();
    m_recorder.reset();
    m_recorder.hook(&StopDuringOpera);
    EXPECT_TRUE(RunOnWorker(driver));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), ExecutedServers());
}

// Follows the stop through the message sink. The hook asks for it before the scripted messages are
// handled, so both of them arrive with the stop already set, and each makes the sink stop the
// coordinator again.
TEST_F(DriverTest, SinkStopsTheCoordinatorOnEveryMessageWhileTheStopIsAsked)
{
    StoreScanOf({{kMaskWindows, 0xFFFFFFFF}});
    CPrivacyRun driver(&CollectedStatus());
    g_stopped = &driver;
    m_recorder.reset();
    m_recorder.hook(&StopDuringWindows);
    m_recorder.Script(Kind::Windows, {L"FILENAME C:\\a.tmp", L"FILENAME C:\\b.tmp"});
    RunOnWorker(driver);
    int stops = 0;
    for (const RecordedServerCall& call : CallsOf(Kind::Coordinator))
        stops += call.position == 8;
    EXPECT_EQ(3, stops);   // one per message, one by the driver
    // The records are the "Windows" heading and the two file names.
    EXPECT_EQ(3, CountPrivacyRecords());   // the messages are still handled
    // Every status text is searched, not just the last, because the driver reports the stop as
    // well, with a text of its own.
    bool sinkText = false;
    for (const CString& text : StatusTexts())
        sinkText |= text == CString(L"Privacy cleaning stoped by user!\nPlease click on show details to view details.");
    EXPECT_TRUE(sinkText);
}

// The hot key's work is a fixed sequence of four calls: delete mode on, the coordinator's position
// 10, the erase at position 34 of the Windows server, and the mode back to 0 as the scan left it.
// The erase itself is checked to have seen delete mode 1, so setting the mode too late would fail.
TEST_F(DriverTest, RecycleHotKeyErasesInDeleteModeAndPutsTheRunsModeBack)
{
    StoreScanOf({});
    CPrivacyRun driver(&CollectedStatus());
    RunOnWorker(driver);   // a scan leaves the coordinator in report mode
    m_recorder.reset();
    EXPECT_EQ(1, driver.HandleRecycleHotKey(0, 0));
    const auto calls = m_recorder.Calls();
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ((std::tuple<int, int, ULONG_PTR>{0, 11, 1}),
              std::make_tuple(calls[0].server, calls[0].position, calls[0].argument));
    EXPECT_EQ((std::pair<int, int>{0, 10}), std::make_pair(calls[1].server, calls[1].position));
    EXPECT_EQ((std::pair<int, int>{1, 34}), std::make_pair(calls[2].server, calls[2].position));
    EXPECT_EQ(1, calls[2].deleteMode);
    EXPECT_EQ((std::tuple<int, int, ULONG_PTR>{0, 11, 0}),
              std::make_tuple(calls[3].server, calls[3].position, calls[3].argument));
    for (const RecordedServerCall& call : calls)
        EXPECT_TRUE(call.onCreatingThread);
}

namespace {
// The Windows server's Execute holds the run until the main thread has
// pressed the hot key.
HANDLE g_insideWindows = nullptr;
// Set by the test after its hot key call, to let the held run go on.
HANDLE g_hotKeyPressed = nullptr;
// Set when the hook is about to let go of the run; while it is unset, the run is known to be still
// held.
HANDLE g_leftWindows = nullptr;
void HoldTheRunInWindows(int server)
{
    if (server != (int)Kind::Windows)
        return;
    SetEvent(g_insideWindows);
    // The wait has a limit of ten seconds, so a hot key call that blocks on the run gets free in
    // the end and the test fails instead of hanging.
    WaitForSingleObject(g_hotKeyPressed, 10000);
    SetEvent(g_leftWindows);
}
}

TEST_F(DriverTest, RecycleHotKeyDuringARunIsIgnored)
{
    StoreScanOf({{kMaskWindows, 0xFFFFFFFF}});
    CPrivacyRun driver(&CollectedStatus());
    // The events are manual-reset and start unset: once set they stay so, and a wait on one does
    // not use it up.
    g_insideWindows = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_hotKeyPressed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_leftWindows = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_recorder.reset();
    m_recorder.hook(&HoldTheRunInWindows);
    // RunOnWorker can't serve here, since it joins before it returns, and the hot key has to be
    // pressed while the run is under way.
    std::thread worker([&] { driver.ExecutePrivacyOptions(); });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(g_insideWindows, 10000));
    // On the main thread, as the main window's WM_HOTKEY handler calls it.
    EXPECT_EQ(1, driver.HandleRecycleHotKey(0, 0));
    // It came back while the run was still held, so it waited for nothing.
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(g_leftWindows, 0)) << "the hot key waited for the run";
    SetEvent(g_hotKeyPressed);
    worker.join();
    for (const RecordedServerCall& call : m_recorder.Calls())
        EXPECT_FALSE(call.server == (int)Kind::Windows && call.position == 34) << "no erase during or after the run";
    // Once the run has ended the hot key works again.
    m_recorder.reset();
    // With no run in progress, the Windows server receives one call, the erase; the other three
    // calls go to the coordinator.
    driver.HandleRecycleHotKey(0, 0);
    EXPECT_EQ(1u, CallsOf(Kind::Windows).size());
    CloseHandle(g_insideWindows);
    CloseHandle(g_hotKeyPressed);
    CloseHandle(g_leftWindows);
}

TEST_F(DriverTest, NetscapeProfilesAreFoundUnderTheApplicationDataFolder)
{
    const CString root = CCPUInfo().GetAPPDataPath() + L"\\Netscape";
    // The folder must not exist beforehand, because the cleanup below removes the whole tree and
    // would take real profiles with it.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(root)) << "the prefix has no Netscape folder of its own";
    // A destructor does the removal so that the tree also goes when an assertion leaves the test
    // early.
    struct Cleanup {
        CString root;
        ~Cleanup() { RemoveTree(root); }
    } cleanup{root};
    // Parents come before children, since CreateDirectoryW makes one level at a time; the empty
    // entry makes the root itself.
    for (LPCWSTR folder : {L"", L"\\Profiles", L"\\Profiles\\one", L"\\Profiles\\two", L"\\Profiles\\caps"})
        CreateDirectoryW(root + folder, nullptr);
    WriteFileBytes(root + L"\\Profiles\\one\\prefs.js", {'x'});
    WriteFileBytes(root + L"\\Profiles\\two\\prefs.js", {'x'});
    // This folder is expected to be left out: the search for prefs.js tells upper from lower case,
    // although the file system usually does not.
    WriteFileBytes(root + L"\\Profiles\\caps\\PREFS.JS", {'x'});

    StoreScanOf({{kMaskNetscape, 0xFFFFFFFF}});
    CPrivacyRun driver(&CollectedStatus());
    m_recorder.reset();
    // The server offers two folders, but the run passes on just the first, after those it found
    // itself.
    const wchar_t* const offered[] = {L"C:\\offered\\profile", L"C:\\second"};
    m_recorder.profiles(offered, 2);
    RunOnWorker(driver);
    std::vector<std::string> given;
    for (const RecordedServerCall& call : CallsOf(Kind::Netscape))
        if (call.position == 19)
            given.push_back(ToUtf8(call.text));
    // The last folder given is the server's own, so it is split off. The rest are sorted because
    // the order in which a folder's entries are listed is not fixed.
    std::vector<std::string> found = {given.begin(), given.end() - 1};
    std::sort(found.begin(), found.end());
    EXPECT_EQ((std::vector<std::string>{ToUtf8(root + L"\\Profiles\\one"), ToUtf8(root + L"\\Profiles\\two")}), found);
    EXPECT_EQ("C:\\offered\\profile", given.back());   // the server's first folder, kept for the run
}

TEST_F(DriverTest, AServerThatCannotBeMadeLeavesTheLaterOnesOutAndIsLogged)
{
    // Must come before the driver is made, as the constructor creates the servers. They are made
    // in order and creation ends at the first failure, so Opera, number 6, also takes Chrome and
    // Firefox with it, and servers 1 to 5 still run.
    m_recorder.unregister((int)Kind::Opera);
    ProgramLogWatch log;
    StoreMasks(kAllSelected);
    StoreRunMode(0);
    StoreNoReportName();
    {
        // The inner scope destroys the driver, with some of its servers missing, before the log is
        // read and the server is registered again.
        CPrivacyRun driver(&CollectedStatus());
        EXPECT_EQ(nullptr, driver.ServerAt(CPrivacyRun::kOpera));
        EXPECT_EQ(nullptr, driver.ServerAt(CPrivacyRun::kFirefox));
        m_recorder.reset();
        RunOnWorker(driver);
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), ExecutedServers());
    }
    EXPECT_NE(std::string::npos,
              log.Added().find("Create Instance Failed For Instatnt Opera browser.Please Reinstall the product!!"));
    // The registration outlives the driver, so it is put back for whatever is created next.
    m_recorder.registerServer();
}

TEST(PrivacyHotKey, RegistersOnlyWhenItsSettingIsOne)
{
    // A message-only window is enough: it is not shown, and it belongs to this thread, which
    // RegisterHotKey requires of the window it is given.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    struct Case {
        std::optional<DWORD> value;
        bool registers;
    } const cases[] = {{1, true}, {0, false}, {2, false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        // The stored setting lasts for one pass of the loop and is let go before the next case
        // stores its own.
        Stored stored = StoreDword(kPrivacyWindowsKey, kRecycleHotKeyValue, c.value);
        EXPECT_EQ(c.registers, RegisterRecycleHotKeyWhenEnabled(window)) << (c.value ? (int)*c.value : -1);
        // UnregisterHotKey succeeds only for a hot key that this window holds, so it checks the
        // returned flag independently and also frees the id for the next case.
        EXPECT_EQ(c.registers, UnregisterHotKey(window, kRecycleHotKeyId) != FALSE);
    }
    DestroyWindow(window);
}
