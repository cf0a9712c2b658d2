// DeleteInvalidEntries run by the test driver: in process as an
// administrator, and through the service link (its test responder) as a
// standard user. An entry that could not be removed goes onto its category's
// ignore list only when the remover answered that it cannot be removed.
#include "cleaner/tests/ModuleTestSupport.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include <gtest/gtest.h>
#include <set>

using namespace moduletest;
using namespace testsupport;

namespace {

// The process id keeps two test programs running at once from planting the same name. Within one
// process a stem gives the same name each time, so entries planted together need different stems.
CString Unique(LPCWSTR stem) { return CString(stem) + CString(std::to_string(GetCurrentProcessId()).c_str()); }

// The names of the startup entries a scan in the folder finds.
std::set<std::string> FoundNames(const DriverFolder& folder)
{
    // Starts a new driver process that scans afresh, so it sees the registry and the ignore lists
    // as the run before left them. The names go into a set, so count() gives 0 or 1 however often
    // a name was reported.
    DriverRun run = folder.Run(L"scan");
    std::set<std::string> names;
    for (const Record& r : run.Tagged("FOUND"))
        names.insert(r[5]);
    return names;
}

std::string LogLine(const char* tag, const Record& found)
{
    // Fields 4, 5 and 6 of a FOUND record are the key, the value name and the data. The closing
    // line feed makes a match run to the end of the log line, which works because
    // DriverFolder::Run drops carriage returns.
    return std::string(tag) + "Startup Program : " + found[4] + " : " + found[5] + " : " + found[6] + "\n";
}

} // namespace

// Scans and cleans in one driver run, then compares the driver's records with what the clean left
// in the registry, the report, the backup folder and the log. A second scan shows that the refused
// entry is hidden although its value still exists.
TEST(RegistryModuleClean, InProcessRemovesWhatItCanAndIgnoresWhatCannotBeRemoved)
{
    DriverFolder folder(DriverFolder::Administrator);
    // Home_RC_Details starts at 10 so that a run that never writes it cannot pass: it must end at
    // 1, the one entry left.
    ModuleSettings settings(L"0,", L"10");
    PlantedStartupValue removable(Unique(L"VeltrixModuleClean-"));
    // The engine takes a value named "-" for its whole key and refuses it.
    PlantedStartupValue unremovable(L"-");

    DriverRun run = folder.Run(L"clean");
    EXPECT_EQ(1, run.exitCode) << run.output;
    const Record* gone = run.Find("FOUND", 5, Utf8(removable.Name()));
    const Record* kept = run.Find("FOUND", 5, "-");
    ASSERT_TRUE(gone && kept) << run.output;
    EXPECT_FALSE(removable.Exists());
    EXPECT_TRUE(unremovable.Exists());

    const int found = std::stoi(run.Tagged("SCANNED").at(0)[1]);
    const Record cleaned = run.Tagged("CLEANED").at(0);
    EXPECT_EQ("1", cleaned[2]) << run.output;
    const int deleted = std::stoi(cleaned[1]);
    // The machine may have invalid startup entries of its own, so deletions are measured against
    // the scan: with 3 found, 2 must be deleted and 1 refused.
    EXPECT_EQ(found - 1, deleted);
    EXPECT_TRUE(run.Tagged("REMAINING").empty());

    const std::string counts = std::to_string(deleted);
    EXPECT_EQ((Record{"PROGRESS", counts + " Invalid Registry Entries Quarantined, 1 Could Not Be Removed"}),
              run.Tagged("PROGRESS").back());
    EXPECT_EQ(counts + " Entries Deleted, 1 Entries Not Deleted",
              Utf8(CLastScanReport(folder.LastScanReport()).ReadDetails(kLastScanSectionRegistry)));
    EXPECT_EQ(std::to_string(found - deleted), Utf8(ReadProductText(L"Home_Settings", L"Home_RC_Details")))
        << "the scan wrote the count found, the clean took the removed off";
    // ReadProductDword gives 0xFFFFFFFF for a missing value, so 0 passes only if it is really
    // stored.
    EXPECT_EQ(0u, ReadProductDword(L"RC_Scan_Settings", L"Report_RC_Setting"));

    // The backup store is named in the registry and lies in NewBackupDB.
    CString storeName = ReadProductText(L"RC_Scan_Settings", L"FileNAme_RC_Setting");
    EXPECT_EQ(std::vector<CString>{storeName}, FileNames(folder.Path() + L"NewBackupDB"));

    const std::string& log = run.log;
    EXPECT_NE(std::string::npos, log.find(LogLine("D_SUCCESS : ", *gone))) << log;
    EXPECT_NE(std::string::npos, log.find(LogLine("D_FAILURE : ", *kept))) << log;
    EXPECT_NE(std::string::npos, log.find("]Total Deleted Entries : " + counts + " \n")) << log;
    // The space and line feed after the number end the match, so a count of 1 cannot be mistaken
    // for 10 or 12.
    EXPECT_NE(std::string::npos, log.find("]Total Entries Not Deleted : 1 \n")) << log;

    EXPECT_EQ(0u, FoundNames(folder).count("-")) << "on the ignore list now";
}

namespace {

// What the service's answer is, by the value name of the request.
struct ServiceCase {
    const char* name;
    // Written to byResult: 1 means removed, 0 means it cannot be removed, and 0x40 is neither of
    // them.
    BYTE result;
    bool ignored;   // on the ignore list afterwards
};

} // namespace

// Plays the service for the driver and gives three planted values three different answers. The
// refused and the garbled one both count as not removed, but only the answer 0 may put an entry on
// the ignore list.
TEST(RegistryModuleClean, ThroughTheServiceOnlyItsCannotBeRemovedHidesAFinding)
{
    DriverFolder folder(DriverFolder::StandardUser);
    ModuleSettings settings(L"0,");
    PlantedStartupValue removed(Unique(L"VeltrixServiceRemoved-"));
    PlantedStartupValue refused(Unique(L"VeltrixServiceRefused-"));
    PlantedStartupValue garbled(Unique(L"VeltrixServiceGarbled-"));
    const std::vector<std::pair<CString, ServiceCase>> cases = {
        {removed.Name(), {"answered removed", 1, false}},
        {refused.Name(), {"answered cannot be removed", 0, true}},
        {garbled.Name(), {"answered no result", 0x40, false}},
    };

    RCIPCMgr link;
    link.Init();
    // Requests for startup entries the test did not plant are answered 1, so exactly 2 failures
    // are expected whatever else the scan finds. The handler deletes nothing; it only sets the
    // answer.
    linktest::Responder responder([&](SERVICE_SHARED_BLOCK& record, size_t) {
        record.byResult = 1;
        for (const auto& c : cases)
            if (c.first == record.szText2)
                record.byResult = c.second.result;
    });
    ASSERT_EQ("", responder.OpenFailures());

    DriverRun run = folder.Run(L"clean --link-timeout 20000");
    EXPECT_EQ(1, run.exitCode) << run.output;
    const Record cleaned = run.Tagged("CLEANED").at(0);
    EXPECT_EQ("2", cleaned[2]) << run.output;
    EXPECT_EQ(std::to_string(std::stoi(cleaned[1])) + " Invalid Registry Entries Quarantined, 2 Could Not Be Removed",
              run.Tagged("PROGRESS").back().at(1));

    // The service gets the user's keys under HKEY_USERS\<SID>; the log keeps HKEY_CURRENT_USER.
    const std::string userRoot = "HKEY_USERS\\" + Utf8(ProcessUserSid());
    std::vector<linktest::SeenRequest> seen = responder.Seen();
    const std::string& log = run.log;
    CString storePath = folder.Path() + L"NewBackupDB\\" + ReadProductText(L"RC_Scan_Settings", L"FileNAme_RC_Setting");
    for (const auto& c : cases) {
        const Record* found = run.Find("FOUND", 5, Utf8(c.first));
        ASSERT_NE(nullptr, found) << c.second.name << "\n" << run.output;
        const std::string& key = (*found)[4];
        // The key must begin with HKEY_CURRENT_USER, because the substr below cuts off that many
        // characters and keeps the backslash: HKEY_CURRENT_USER\Software becomes the user's root
        // followed by \Software.
        ASSERT_EQ(0u, key.find("HKEY_CURRENT_USER\\")) << key;
        auto request = std::find_if(seen.begin(), seen.end(), [&](const linktest::SeenRequest& r) {
            return c.first == r.record.szText2;
        });
        ASSERT_NE(seen.end(), request) << c.second.name;
        EXPECT_EQ(kServiceRequestQuarantine, request->woken);
        EXPECT_EQ(userRoot + key.substr(strlen("HKEY_CURRENT_USER")), Utf8(request->record.szText1)) << c.second.name;
        EXPECT_EQ(Utf8(storePath), Utf8(request->record.szPath)) << c.second.name;
        EXPECT_NE(std::string::npos, log.find(LogLine(c.second.result == 1 ? "D_SUCCESS : " : "D_FAILURE : ", *found)))
            << c.second.name << "\n" << log;
    }
    EXPECT_EQ(std::string::npos, log.find("D_SUCCESS : Startup Program : HKEY_USERS")) << log;

    // All three values are still in the registry, as the responder removed none. So even the one
    // answered removed is found again, and only the refused one is missing, through the ignore
    // list.
    std::set<std::string> later = FoundNames(folder);
    for (const auto& c : cases)
        EXPECT_EQ(c.second.ignored ? 0u : 1u, later.count(Utf8(c.first))) << c.second.name;
}

// No responder runs here. Both cases must keep the entries, say why in the log and the status, and
// leave the planted one visible to the next scan.
TEST(RegistryModuleClean, ALinkThatGivesNoAnswerHidesNothing)
{
    const struct {
        const char* name;
        LPCWSTR arguments;
        const char* logged;
    } cases[] = {
        {"link never opened", L"clean --link none", "the service link is not open"},
        {"no answer in time", L"clean --link-timeout 300", "the service's answer not signalled within 300 ms"},
    };
    const std::string notRunning = "The Veltrix service is not running or did not answer, so they were kept.";
    for (const auto& c : cases) {
        // The fixtures are made anew for each case, so the second starts from an emptied folder
        // and cannot inherit an ignore list or a report from the first.
        DriverFolder folder(DriverFolder::StandardUser);
        ModuleSettings settings(L"0,", L"5");
        PlantedStartupValue planted(Unique(L"VeltrixServiceSilent-"));
        DriverRun run = folder.Run(c.arguments);
        EXPECT_EQ(1, run.exitCode) << c.name << "\n" << run.output;
        const Record cleaned = run.Tagged("CLEANED").at(0);
        EXPECT_EQ("0", cleaned[1]) << c.name;
        EXPECT_EQ(run.Tagged("SCANNED").at(0)[1], cleaned[2]) << c.name;
        // This is the text RemovalCounts gives when nothing failed, so it must not be recorded
        // here.
        EXPECT_NE("Last Scan Entires Deleted",
                  Utf8(CLastScanReport(folder.LastScanReport()).ReadDetails(kLastScanSectionRegistry)))
            << c.name;
        EXPECT_NE(std::string::npos, run.log.find(c.logged)) << c.name << "\n" << run.log;
        const std::string status = run.Tagged("PROGRESS").back()[1];
        EXPECT_NE(std::string::npos, status.find(notRunning)) << c.name << ": the status says why: " << status;
        EXPECT_EQ(1u, FoundNames(folder).count(Utf8(planted.Name()))) << c.name << ": still found";
    }
}

// Covers a clean that cannot write its backup. The entries must stay in the registry, count as not
// deleted and be found again, since a missing backup says nothing about whether an entry can be
// removed.
TEST(RegistryModuleClean, WithoutABackupStoreNothingIsRemovedOrIgnored)
{
    DriverFolder folder(DriverFolder::Administrator);
    ModuleSettings settings(L"0,", L"3");
    PlantedStartupValue planted(Unique(L"VeltrixNoBackup-"));
    // A file where the folder of the backup stores must be made.
    WriteFileBytes(folder.Path() + L"NewBackupDB", {'x'});

    DriverRun run = folder.Run(L"clean");
    DeleteFileW(folder.Path() + L"NewBackupDB");
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_TRUE(planted.Exists());
    const Record cleaned = run.Tagged("CLEANED").at(0);
    EXPECT_EQ("0", cleaned[1]) << run.output;
    EXPECT_EQ(run.Tagged("SCANNED").at(0)[1], cleaned[2]);
    EXPECT_NE(std::string::npos, run.log.find("Exception caught in RegistryCleanerDlg::GetBackupDBFile")) << run.log;
    const std::string status = run.Tagged("PROGRESS").back()[1];
    EXPECT_NE(std::string::npos, status.find("No backup of the entries could be written, so they were kept.")) << status;
    EXPECT_EQ(1u, FoundNames(folder).count(Utf8(planted.Name()))) << "still found";
}

TEST(RegistryModuleClean, ChildLinesAreLoggedButNeitherCountedRecordedNorRemovedAlone)
{
    DriverFolder folder(DriverFolder::Administrator);
    ModuleSettings settings(L"4,");
    // A leftover uninstall entry: the key is the finding, its values its child lines.
    const CString name = Unique(L"VeltrixModuleChildren-");
    const CString uninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name;
    TemporaryValue uninstall(HKEY_LOCAL_MACHINE, uninstallKey, L"UninstallString", L"C:\\Missing Programs\\uninst.exe");

    DriverRun run = folder.Run(L"clean");
    // Drops the planted key whether or not the clean removed it; the result is ignored because the
    // key may be gone already.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, uninstallKey);
    const std::string keyText = "HKEY_LOCAL_MACHINE\\" + Utf8(uninstallKey);
    std::vector<Record> parents, children;
    for (const Record& r : run.Tagged("FOUND")) {
        if (r[4] != keyText)
            continue;
        (r[3] == "0" ? parents : children).push_back(r);
    }
    ASSERT_EQ(1u, parents.size()) << run.output;
    ASSERT_FALSE(children.empty()) << run.output;

    size_t nonChild = 0;
    std::vector<BYTE> expected;
    // Builds the expected report file from the findings in the order found, child lines left out:
    // 3 findings give 3 times 1068, or 3204 bytes. A wrong order or an extra record fails the
    // comparison.
    for (const Record& r : run.Tagged("FOUND")) {
        if (r[3] != "0")
            continue;
        ++nonChild;
        std::vector<BYTE> bytes = ExpectedRecordBytes(FromUtf8(r[4]), FromUtf8(r[5]), FromUtf8(r[6]),
                                                      std::stoi(r[1]), std::stoi(r[2]));
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(std::to_string(nonChild), run.Tagged("SCANNED").at(0)[1]) << "child lines are not counted";
    EXPECT_EQ(expected, ReadFileBytes(settings.ReportFile())) << "nor recorded";

    const Record cleaned = run.Tagged("CLEANED").at(0);
    EXPECT_EQ(nonChild, static_cast<size_t>(std::stoi(cleaned[1]) + std::stoi(cleaned[2]))) << run.output;
    EXPECT_NE(std::string::npos, run.log.find("D_SUCCESS : Application Info : " + keyText + " :")) << run.log;
    for (const Record& child : children) {
        std::string line = "D_CHILD : Application Info : " + child[4] + " : " + child[5] + " : " + child[6] + "\n";
        EXPECT_NE(std::string::npos, run.log.find(line)) << line << run.log;
    }
}

// The stop is asked at the Deleting... text, before an entry has been handled. The list, the
// planted value, the report and the home page's count must all be as the scan left them.
TEST(RegistryModuleClean, StopLeavesTheRestInTheListAndWritesNoTotals)
{
    DriverFolder folder(DriverFolder::Administrator);
    ModuleSettings settings(L"0,", L"7");
    PlantedStartupValue planted(Unique(L"VeltrixModuleStopped-"));

    DriverRun run = folder.Run(L"clean --stop-on Deleting...");
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_TRUE(planted.Exists());
    std::vector<Record> found = run.Tagged("FOUND"), remaining = run.Tagged("REMAINING");
    ASSERT_EQ(found.size(), remaining.size()) << run.output;
    // Field 0 is the tag, FOUND or REMAINING, and is left out; the other fields must match entry
    // by entry, in the same order.
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(Record(found[i].begin() + 1, found[i].end()), Record(remaining[i].begin() + 1, remaining[i].end()));
    EXPECT_EQ((Record{"PROGRESS", "Registry Cleaning Stopped by User!"}), run.Tagged("PROGRESS").back());
    EXPECT_EQ(std::string::npos, run.log.find("Total Deleted Entries")) << run.log;
    EXPECT_EQ(run.Tagged("SCANNED").at(0)[1] + " Invalid entries found",
              Utf8(CLastScanReport(folder.LastScanReport()).ReadDetails(kLastScanSectionRegistry)));
    EXPECT_EQ(run.Tagged("SCANNED").at(0)[1], Utf8(ReadProductText(L"Home_Settings", L"Home_RC_Details")));
}
