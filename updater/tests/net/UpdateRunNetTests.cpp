// The update run against the tests' real servers on 127.0.0.1 (started by
// UpdaterNetwork.sh): VTR_UPDATE_HTTP and VTR_UPDATE_HTTPS are their base
// addresses, VTR_UPDATE_PROXY the authenticating proxy's "host:port",
// VTR_UPDATE_PUBLISHER the test publisher's thumbprint and VTR_UPDATE_REQUESTS
// the Windows path of the servers' request log, VTR_UPDATE_DOWN the address of
// a port where nothing listens and VTR_UPDATE_IMPOSTOR an unsigned program.
#include "foundation/registry/Registry.h"
#include "testsupport/TestSupport.h"
#include "testsupport/processes/ProgramsEnded.h"
#include "updater/UpdateRun.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <string>
#include <vector>

using namespace freshline;
using namespace testsupport;

namespace {

CString Env(const char* name)
{
    const char* value = std::getenv(name);
    return CString(value ? value : "");
}

// What the dialog would show, as lines of three cells.
class RecordingView : public UpdateRunView {
public:
    void AddLine(LPCWSTR text, LPCWSTR size, LPCWSTR progress, bool link) override
    {
        rows.push_back({CString(text), CString(size), CString(progress)});
        if (link) links++;
    }
    void SetCell(int row, int column, LPCWSTR text) override
    {
        if (row >= 0 && row < (int)rows.size() && column >= 0 && column < 3) rows[row][column] = text;
    }
    void ClearLines() override { rows.clear(); }
    void ShowProgressBar() override { bar = true; }
    void RemoveProgressBar() override { bar = false; }
    void SetProgress(int percent, LPCWSTR text) override
    {
        if (percent < lastPercent) percentsFell = true;
        lastPercent = percent;
        progressText = text;
    }
    bool ConfirmInstall(LPCWSTR) override
    {
        asked++;
        if (onConfirm) onConfirm();
        return confirm;
    }

    std::vector<std::vector<CString>> rows;
    int links = 0, asked = 0, lastPercent = -1;
    bool bar = false, confirm = true, percentsFell = false;
    CString progressText;
    std::function<void()> onConfirm;

    bool HasLine(LPCWSTR text) const
    {
        for (const auto& row : rows)
            if (row[0] == text) return true;
        return false;
    }
};

class UpdateRunNet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::CreateDirectoryW(ProgramFolder() + L"Log", nullptr);
        ::DeleteFileW(LogPath());
        ::DeleteFileW(ProgramFolder() + L"Proxysettings.ini");
        ::DeleteFileW(Env("VTR_UPDATE_REQUESTS"));
        CUpdateRun::GetEmptyTempFolder();
        SetProxy(L"");
    }
    void TearDown() override { SetProxy(L""); }

    static CString LogPath() { return ProgramFolder() + L"Log\\VeltrixFreshlineLog.txt"; }
    static CString WorkFolder() { return ProgramFolder() + L"Freshline\\"; }
    static std::string Log() { return ReadFileText(LogPath()); }
    static std::string Requests() { return ReadFileText(Env("VTR_UPDATE_REQUESTS")); }

    static void SetProxy(LPCWSTR server)
    {
        CRegistry registry;
        const LPCWSTR key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
        registry.Set(key, L"ProxyEnable", *server ? 1u : 0u, HKEY_CURRENT_USER);
        registry.Set(key, L"ProxyServer", server, HKEY_CURRENT_USER);
    }
    static void WriteProxySettings(const char* lines)
    {
        const std::string text = std::string("[Settings]\r\n") + lines;
        WriteFileBytes(ProgramFolder() + L"Proxysettings.ini", std::vector<BYTE>(text.begin(), text.end()));
    }

    RunEnd RunAgainst(const CString& server, LPCWSTR scenario, DWORD timeoutMs = 30000,
                      DWORD deadlineMs = kDefaultDeadlineMs)
    {
        UpdateSettings settings;
        settings.server = server + L"/" + scenario;
        settings.deadlineMs = deadlineMs;
        settings.webSite = L"www.example.invalid";
        settings.downloadPage = L"http://www.example.invalid/downloadupdates.htm";
        settings.publisher = Env("VTR_UPDATE_PUBLISHER");
        settings.timeoutMs = timeoutMs;
        CUpdateRun run(view, settings);
        return run.Run();
    }

    // The stand-in installer records each start beside itself.
    // What the package wrote of its start, once no package of the work folder
    // runs: the run has returned, so whatever it started has been started.
    static std::string InstallerStarts()
    {
        EXPECT_TRUE(testsupport::WaitUntilNoneRuns(WorkFolder() + L"VeltrixSetup.exe")) << "the package did not end";
        return ReadFileText(WorkFolder() + L"VeltrixSetup.starts.txt");
    }
    static bool NothingInWorkFolder(LPCWSTR except = L"ServerVersion.txt")
    {
        for (const CString& name : FileNames(WorkFolder()))
            if (name.CompareNoCase(except) != 0) return false;
        return true;
    }

    RecordingView view;
};

TEST_F(UpdateRunNet, UpToDateFetchesNoPackage)
{
    EXPECT_EQ(RunEnd::UpToDate, RunAgainst(Env("VTR_UPDATE_HTTP"), L"uptodate"));
    ASSERT_EQ(1u, view.rows.size());
    EXPECT_STREQ(kProductUpToDate, view.rows[0][0]);
    EXPECT_EQ(0, view.asked);
    EXPECT_EQ("/uptodate/VTRFreshlinex64/ServerVersion.txt\n", Requests());
    const std::string folder = ToUtf8(Env("VTR_UPDATE_HTTP")) + "/uptodate/VTRFreshlinex64/";
    EXPECT_NE(std::string::npos, Log().find("] Get path from : " + folder + "\r\n")) << Log();
    EXPECT_NE(std::string::npos, Log().find("] Download Path is " + folder + "\r\n")) << Log();
    EXPECT_LT(Log().find("Download Path is "), Log().find(" Scan and Quarantine Engine is up to date!")) << Log();
}

// The installed 10.0.0.50 against the server's 10.0.0.100: the whole
// versions count, and the server's is newer.
TEST_F(UpdateRunNet, WholeVersionsAreCompared)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    CString installed;
    registry.Get(L"SOFTWARE\\Veltrix", L"ProductVersionNo", installed);
    registry.Set(L"SOFTWARE\\Veltrix", L"ProductVersionNo", L"10.0.0.50");
    view.confirm = false;
    const RunEnd end = RunAgainst(Env("VTR_UPDATE_HTTP"), L"wholeversion");
    registry.Set(L"SOFTWARE\\Veltrix", L"ProductVersionNo", installed);
    EXPECT_EQ(RunEnd::NotConfirmed, end) << Log();
    EXPECT_EQ(1, view.asked);
}

// Redirects are followed on the server asked for only: the server's
// credentials never reach another host, and https never turns into http.
TEST_F(UpdateRunNet, RedirectsStayOnTheServerAskedFor)
{
    view.confirm = false;
    EXPECT_EQ(RunEnd::NotConfirmed, RunAgainst(Env("VTR_UPDATE_HTTP"), L"samehost")) << Log();
    EXPECT_NE(std::string::npos, Requests().find("/newer/VTRFreshlinex64/ServerVersion.txt")) << Requests();

    struct Case { const char* base; const wchar_t* scenario; };
    for (const Case& c : {Case{"VTR_UPDATE_HTTP", L"authredirect"}, Case{"VTR_UPDATE_HTTPS", L"tohttp"}}) {
        SCOPED_TRACE(ToUtf8(c.scenario));
        SetUp();
        view = RecordingView();
        WriteProxySettings("HTTPUserName=updater\r\nHTTPPassword=s3cret pass\r\n");
        EXPECT_EQ(RunEnd::IndexFailed, RunAgainst(Env(c.base), c.scenario));
        EXPECT_EQ(std::string::npos, Requests().find("/elsewhere/")) << Requests();
        EXPECT_NE(std::string::npos, Log().find("redirect to another server, scheme or port was not followed")) << Log();
        EXPECT_EQ(0, view.asked);
    }
}

// A server that sends a byte a second never lets one wait run out; the
// run's deadline ends it, and the lines say so with the network's advice.
// So it does for the index, and for the body of a redirect, which is read
// only to be dropped: the redirect is not followed.
TEST_F(UpdateRunNet, TheRunEndsByItsDeadline)
{
    for (LPCWSTR scenario : {L"trickle", L"trickleredirect"}) {
        SCOPED_TRACE(ToUtf8(scenario));
        SetUp();
        view = RecordingView();
        EXPECT_EQ(RunEnd::IndexFailed, RunAgainst(Env("VTR_UPDATE_HTTP"), scenario, 5000, 3000));
        EXPECT_NE(std::string::npos, Log().find("did not end by the update run's deadline")) << Log();
        EXPECT_EQ(std::string::npos, Requests().find("/newer/")) << Requests();
        // After the first line, "Checking for updates! Please wait...".
        ASSERT_LE(2u, view.rows.size());
        EXPECT_STREQ(kRunTooLong, view.rows[1][0]);
        EXPECT_TRUE(view.HasLine(L"2. Please ensure the firewall, if active, is not blocking KelVeltrixUpdate.exe "
                                 L"from accessing the internet."));
    }
}

// No server listens: the lines say that none was reached, not that a
// download failed.
TEST_F(UpdateRunNet, AServerThatIsDownIsNamedAsUnreached)
{
    EXPECT_EQ(RunEnd::IndexFailed, RunAgainst(Env("VTR_UPDATE_DOWN"), L"newer", 5000));
    ASSERT_LE(2u, view.rows.size());
    EXPECT_STREQ(kNoServerReached, view.rows[1][0]);
    EXPECT_TRUE(view.HasLine(L"2. Please ensure the firewall, if active, is not blocking KelVeltrixUpdate.exe from "
                             L"accessing the internet."));
    EXPECT_EQ(1, view.links);
}

// Another process keeps trying to rename an unsigned program over the
// package from the moment the installer step begins, at several delays: what
// starts is always what was checked, or nothing starts.
TEST_F(UpdateRunNet, ThePackageCheckedIsThePackageStarted)
{
    const CString impostor = Env("VTR_UPDATE_IMPOSTOR");
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(impostor));
    ScratchFolder scratch;
    for (int delayMs : {0, 2, 5, 10, 20, 40, 80, 160}) {
        SCOPED_TRACE(delayMs);
        SetUp();
        view = RecordingView();
        ::DeleteFileW(WorkFolder() + L"VeltrixSetup.starts.txt");
        std::atomic<bool> stop{false}, swapped{false};
        std::thread swapper;
        view.onConfirm = [&] {
            swapper = std::thread([&, delayMs] {
                const CString copy = scratch / L"impostor.exe";
                ::CopyFileW(impostor, copy, FALSE);
                ::Sleep(delayMs);
                while (!stop && !swapped)
                    swapped = ::MoveFileExW(copy, WorkFolder() + L"VeltrixSetup.exe", MOVEFILE_REPLACE_EXISTING) != FALSE;
            });
        };
        const RunEnd end = RunAgainst(Env("VTR_UPDATE_HTTP"), L"newer");
        stop = true;
        if (swapper.joinable()) swapper.join();
        if (end == RunEnd::InstallerStarted)
            EXPECT_NE(std::string::npos, InstallerStarts().find("\t/VERYSILENT\r\n"))
                << "the run said the installer started, but the checked installer never ran";
        else
            EXPECT_EQ("", InstallerStarts()) << Log();
    }
}

TEST_F(UpdateRunNet, NewerPackageIsDownloadedAskedForAndStartedSilently)
{
    for (const char* base : {"VTR_UPDATE_HTTP", "VTR_UPDATE_HTTPS"}) {
        SCOPED_TRACE(base);
        view = RecordingView();
        ::DeleteFileW(WorkFolder() + L"VeltrixSetup.starts.txt");
        EXPECT_EQ(RunEnd::InstallerStarted, RunAgainst(Env(base), L"newer")) << Log();
        EXPECT_EQ(1, view.asked);
        ASSERT_FALSE(view.rows.empty());
        EXPECT_STREQ(L" Scan and Quarantine Engine is downloaded", view.rows[0][0]);
        EXPECT_EQ(100, view.lastPercent);
        EXPECT_FALSE(view.percentsFell);
        EXPECT_STREQ(L"Updates downloaded sucessfully!", view.progressText);
        const std::string starts = InstallerStarts();
        EXPECT_NE(std::string::npos, starts.find("\t/VERYSILENT\r\n")) << starts;
    }
}

TEST_F(UpdateRunNet, PackageNotConfirmedStaysUnstarted)
{
    view.confirm = false;
    EXPECT_EQ(RunEnd::NotConfirmed, RunAgainst(Env("VTR_UPDATE_HTTP"), L"newer"));
    EXPECT_EQ(1, view.asked);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(WorkFolder() + L"VeltrixSetup.exe"));
    EXPECT_EQ("", InstallerStarts());
}

TEST_F(UpdateRunNet, ServerCredentialsAnswerOneDenial)
{
    WriteProxySettings("HTTPUserName=updater\r\nHTTPPassword=s3cret pass\r\n");
    EXPECT_EQ(RunEnd::InstallerStarted, RunAgainst(Env("VTR_UPDATE_HTTP"), L"auth")) << Log();
    EXPECT_NE("", InstallerStarts());
    EXPECT_EQ(std::string::npos, Log().find("s3cret")) << "no credential is logged";
    EXPECT_EQ(std::string::npos, Log().find("updater\r")) << "no credential is logged";
}

// Each hostile or failing answer ends with its log line, leaves no package
// and starts nothing.
TEST_F(UpdateRunNet, HostileAnswersEndWithTheirLogLineAndNoPackage)
{
    struct Case { const wchar_t* scenario; const char* credentials; RunEnd end; const char* logLine; DWORD timeout; };
    const Case cases[] = {
        {L"missing", "", RunEnd::IndexFailed, "Status Code:404", 30000},
        {L"authalways", "HTTPUserName=updater\r\nHTTPPassword=wrong\r\n", RunEnd::IndexFailed, "Status Code:401", 30000},
        {L"authalways", "", RunEnd::IndexFailed, "Could not download ServerVersion", 30000},
        {L"errorpage", "", RunEnd::IndexFailed, "File download failed!", 30000},
        {L"slow", "", RunEnd::IndexFailed, "Failed in call to HttpSendRequest, Error:", 1000},
        {L"truncated", "", RunEnd::PackageFailed, "shorter than expected", 30000},
        {L"oversized", "", RunEnd::PackageFailed, "longer than expected", 30000},
        {L"bytetoolong", "", RunEnd::PackageFailed, "longer than expected", 30000},
        {L"dotdot", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        {L"drive", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        {L"slash", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        {L"noname", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        {L"device", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        {L"devicebare", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        {L"trailingdot", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        {L"trailingblank", "", RunEnd::PackageFailed, "no plain package file name", 30000},
        // A 200 answer that is no index: never "up to date".
        {L"maintenance", "", RunEnd::IndexFailed, "is no update index", 30000},
        {L"malformedversion", "", RunEnd::IndexFailed, "malformed or too long", 30000},
        {L"longversion", "", RunEnd::IndexFailed, "malformed or too long", 30000},
        {L"padded", "", RunEnd::InstallFailed, "data its signature does not cover", 30000},
        {L"unsigned", "", RunEnd::InstallFailed, "signature does not verify", 30000},
        {L"damaged", "", RunEnd::InstallFailed, "signature does not verify", 30000},
        {L"otherpublisher", "", RunEnd::InstallFailed, "not signed by the product's publisher", 30000},
        // Signed and whole, but no program the system can start.
        {L"badformat", "", RunEnd::InstallFailed, "The installer could not be started", 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.scenario));
        SetUp();
        view = RecordingView();
        if (*c.credentials) WriteProxySettings(c.credentials);
        EXPECT_EQ(c.end, RunAgainst(Env("VTR_UPDATE_HTTP"), c.scenario, c.timeout));
        EXPECT_NE(std::string::npos, Log().find(c.logLine)) << Log();
        EXPECT_TRUE(NothingInWorkFolder()) << "a package was left in the work folder";
        EXPECT_EQ(std::string::npos, Requests().find("Veltrix.exe")) << Requests();
        EXPECT_EQ("", ReadFileText(WorkFolder() + L"VeltrixSetup.starts.txt"));
        ASSERT_FALSE(view.rows.empty());
        EXPECT_EQ(1, view.links) << "the download page is offered";
    }
}

TEST_F(UpdateRunNet, ProxyDenialIsAnsweredOnceWithTheFilesCredentials)
{
    SetProxy(Env("VTR_UPDATE_PROXY"));
    EXPECT_EQ(RunEnd::IndexFailed, RunAgainst(Env("VTR_UPDATE_HTTP"), L"newer"));
    EXPECT_NE(std::string::npos, Log().find("Status Code:407")) << Log();

    SetUp();
    SetProxy(Env("VTR_UPDATE_PROXY"));
    view = RecordingView();
    WriteProxySettings("ProxyUserName=proxyuser\r\nProxyPassword=proxypass1\r\n");
    EXPECT_EQ(RunEnd::InstallerStarted, RunAgainst(Env("VTR_UPDATE_HTTP"), L"newer")) << Log();
    EXPECT_NE("", InstallerStarts());
    EXPECT_EQ(std::string::npos, Log().find("proxypass1")) << "no credential is logged";

    SetUp();
    SetProxy(Env("VTR_UPDATE_PROXY"));
    view = RecordingView();
    // Refused credentials: this proxy answers them with 401, which asks for
    // the server's credentials, and the file has none.
    WriteProxySettings("ProxyUserName=proxyuser\r\nProxyPassword=wrong\r\n");
    EXPECT_EQ(RunEnd::IndexFailed, RunAgainst(Env("VTR_UPDATE_HTTP"), L"newer"));
    EXPECT_TRUE(NothingInWorkFolder());
    EXPECT_EQ(std::string::npos, Log().find("wrong")) << "no credential is logged";
}

}  // namespace
