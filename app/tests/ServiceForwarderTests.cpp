// The application's service request forwarders ask the service control
// manager first: without the service "VLXVistaSvc" running a request fails at
// once instead of waiting for an answer nobody gives; with it running the
// request goes through the link (the service's side played by the link's test
// responder, the service itself by TestService.exe under that name).
#include "app/AppServiceRemover.h"
#include "app/VantorelApp.h"
#include "cleaner/DefragmentDlg.h"
#include "cleaner/RegistryBackup.h"
#include "cleaner/RestorePoint.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <functional>

using namespace testsupport;

namespace {

const wchar_t kServiceName[] = L"VLXVistaSvc";

int Sc(const CString& arguments)
{
    std::string output;
    return RunProgram(L"sc.exe " + arguments, &output, 30000);
}

DWORD ServiceState()
{
    DWORD state = 0;
    if (SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT)) {
        if (SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_QUERY_STATUS)) {
            SERVICE_STATUS status{};
            if (QueryServiceStatus(service, &status))
                state = status.dwCurrentState;
            CloseServiceHandle(service);
        }
        CloseServiceHandle(manager);
    }
    return state;
}

bool WaitForServiceState(DWORD wanted)
{
    for (int i = 0; i < 500 && ServiceState() != wanted; ++i)
        Sleep(20);
    return ServiceState() == wanted;
}

struct Forwarder {
    const char* name;
    std::function<BYTE(CVantorelApp&)> send;
};

std::vector<Forwarder> AllForwarders()
{
    return {
        {"CheckBackupSpace", [](CVantorelApp& a) { return a.CheckBackupSpaceUsingService(); }},
        {"Defrag",
         [](CVantorelApp& a) {
             UINT64 before = 0, after = 0, percent = 0;
             return a.DefragUsingService(&before, &after, &percent, 0);
         }},
        {"Recover", [](CVantorelApp& a) { return a.RecoverUsingService(L"HKEY_USERS\\S\\Software\\X", L"V", L"D", 1, L"-"); }},
        {"CreateRestorePoint",
         [](CVantorelApp& a) {
             CString sequence;
             int result = 0;
             return a.CreateRestorePointUsingService(L"Before cleaning", sequence, result);
         }},
        {"InsertStartupEntry", [](CVantorelApp& a) { return a.InsertStartupEntryUsingService(L"Tool|C:\\tool.exe"); }},
        {"DeleteStartupEntry", [](CVantorelApp& a) { return a.DeleteStartupEntryUsingService(L"Tool|C:\\tool.exe"); }},
        {"ExportStartupEntries", [](CVantorelApp& a) { return a.ExportStartupEntriesUsingService(L"C:\\export.txt"); }},
        {"StartBackup", [](CVantorelApp& a) { return a.StartBackupUsingService(L"C:\\Backup\\1"); }},
        {"RestoreBackup", [](CVantorelApp& a) { return a.RestoreBackupUsingService(L"C:\\Backup\\1"); }},
        {"DeleteBackup", [](CVantorelApp& a) { return a.DeleteBackupUsingService(L"C:\\Backup\\1"); }},
    };
}

// Each forwarder answers 0 at once, though the link is open and a request
// would wait a minute for an answer: nothing is asked of the link (a responder
// on it sees no request), and each says in the log that it sent nothing.
void ExpectEveryForwarderFailsAtOnce(const char* situation)
{
    CVantorelApp app(nullptr);
    app.m_ipcMgr.Init();
    linktest::Responder responder;
    ASSERT_EQ("", responder.OpenFailures());
    for (const Forwarder& forwarder : AllForwarders()) {
        ProgramLogWatch log;
        EXPECT_EQ(0, forwarder.send(app)) << forwarder.name << " " << situation;
        EXPECT_NE(std::string::npos, log.Added().find(" is not running: ")) << forwarder.name << " " << log.Added();
    }
    // The registry module's remover gives no word on the entry, so the clean
    // neither counts it removed nor hides it on an ignore list.
    CAppServiceRemover remover(app);
    EXPECT_EQ(RemovalAnswer::NoService,
              remover.Quarantine(L"HKEY_USERS\\S\\Software\\X", L"V", L"D", 0, L"Shared DLL", 0, L"C:\\B.db"))
        << situation;
    EXPECT_TRUE(responder.Seen().empty()) << "a request went to the link " << situation;
}

} // namespace

TEST(ServiceForwarders, FailAtOnceWhenTheServiceIsNotInstalled)
{
    ASSERT_EQ(0u, ServiceState()) << "this prefix has no VLXVistaSvc";
    ExpectEveryForwarderFailsAtOnce("without the service");
}

// Veltrix.exe points the registry cleaner pages' own links at the forwarders:
// without the service, a page's backup, defragmentation or restore point
// request fails at once too.
TEST(ServiceForwarders, TheCleanerPagesGoThroughTheForwarders)
{
    ASSERT_EQ(0u, ServiceState()) << "this prefix has no VLXVistaSvc";
    CVantorelApp app(nullptr);
    app.m_ipcMgr.Init();
    app.RouteCleanerPagesThroughForwarders();
    const std::pair<const char*, std::function<BYTE()>> pageRequests[] = {
        {"backup room", [] { return CRegistryBackup::s_service.checkSpace(); }},
        {"backup", [] { return CRegistryBackup::s_service.startBackup(L"C:\\Backup\\1"); }},
        {"restore", [] { return CRegistryBackup::s_service.restoreBackup(L"C:\\Backup\\1"); }},
        {"delete", [] { return CRegistryBackup::s_service.deleteBackup(L"C:\\Backup\\1"); }},
        {"defragment",
         [] {
             UINT64 before = 0, after = 0, percent = 0;
             return CDefragmentDlg::s_serviceDefrag(&before, &after, &percent, 0);
         }},
        {"restore point",
         [] {
             CString sequence;
             int result = 0;
             return CRestorePoint::s_serviceCreate(L"Before cleaning", sequence, result);
         }},
    };
    linktest::Responder responder;
    ASSERT_EQ("", responder.OpenFailures());
    for (const auto& [name, send] : pageRequests)
        EXPECT_EQ(0, send()) << name;
    EXPECT_TRUE(responder.Seen().empty()) << "a page's request went to the link";
}

TEST(ServiceForwarders, FailAtOnceWhenTheServiceIsStoppedAndGoThroughWhenItRuns)
{
    ASSERT_EQ(0, Sc(CString(L"create ") + kServiceName + L" binPath= \"" + ProgramFolder() + L"TestService.exe " +
                    kServiceName + L"\""));
    ASSERT_EQ((DWORD)SERVICE_STOPPED, ServiceState());
    ExpectEveryForwarderFailsAtOnce("with the service stopped");

    ASSERT_EQ(0, Sc(CString(L"start ") + kServiceName));
    ASSERT_TRUE(WaitForServiceState(SERVICE_RUNNING));
    {
        CVantorelApp app(nullptr);
        app.m_ipcMgr.Init();
        linktest::Responder responder;
        ASSERT_EQ("", responder.OpenFailures());
        std::vector<Forwarder> forwarders = AllForwarders();
        for (size_t i = 0; i < forwarders.size(); ++i)
            EXPECT_EQ(0x40 + i, forwarders[i].send(app)) << forwarders[i].name << ": the responder's answer";
        std::vector<linktest::SeenRequest> seen = responder.Seen();
        ASSERT_EQ(forwarders.size(), seen.size());
        const int optionCodes[] = {8, 0, 0, 6, 1, 2, 3, 9, 10, 11};
        for (size_t i = 0; i < seen.size(); ++i) {
            if (optionCodes[i]) {
                EXPECT_EQ(optionCodes[i], seen[i].record.nOptionCode) << forwarders[i].name;
            }
        }
    }
    {
        // The remover over the running service: the service's 1 and 0 are its
        // word on the entry.
        CVantorelApp app(nullptr);
        app.m_ipcMgr.Init();
        linktest::Responder responder([](SERVICE_SHARED_BLOCK& record, size_t index) { record.byResult = index == 0 ? 1 : 0; });
        ASSERT_EQ("", responder.OpenFailures());
        CAppServiceRemover remover(app);
        EXPECT_EQ(RemovalAnswer::Removed, remover.Quarantine(L"K", L"V", L"D", 0, L"Shared DLL", 0, L"C:\\B.db"));
        EXPECT_EQ(RemovalAnswer::CannotBeRemoved, remover.Quarantine(L"K", L"V", L"D", 0, L"Shared DLL", 0, L"C:\\B.db"));
        EXPECT_EQ(RemovalAnswer::Removed, remover.Quarantine(L"K", L"V", L"D", 1, L"Shared DLL", 0, L"C:\\B.db"))
            << "a child entry needs no request";
        ASSERT_EQ(2u, responder.Seen().size());
        EXPECT_EQ(kServiceRequestQuarantine, responder.Seen()[0].woken);
    }
    SERVICE_STATUS status{};
    if (SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT)) {
        if (SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_STOP)) {
            ControlService(service, SERVICE_CONTROL_STOP, &status);
            CloseServiceHandle(service);
        }
        CloseServiceHandle(manager);
    }
    WaitForServiceState(SERVICE_STOPPED);
    EXPECT_EQ(0, Sc(CString(L"delete ") + kServiceName));
}
