// CVTRVistaServiceApp: the service program VTRVistaService.exe ("VLXVistaSvc").
// It serves the main program's privileged requests through the service link,
// starts the main program and the updater in the console user's session and
// removes the product's older service.
//
// Life: the one-time start of the main program after installation and the
// old service's removal run at every start; only when the control manager
// started the process do the link objects open and the six workers start
// (launch, QRD, options, defragmenter, quarantine, recover), each waiting on
// the service's stop event next to its request event. A stop waits for every
// worker to finish its request and end before anything they use is freed.
//
// Source files: VistaServiceApp.cpp (start and end), OldServiceRemoval.cpp,
// SessionLaunch.cpp (launches), LinkWorker.cpp (the request loop),
// QuarantineRequest.cpp (with ConsoleUserScope.cpp, ScanFindings.cpp and
// FoundEntryChecks.cpp), RecoverRequest.cpp, DefraggerRequest.cpp,
// OptionsRequest.cpp, QRDRequests.cpp.
#pragma once
#include "classlib/WinApp.h"
#include "engine/defrag/Defragger.h"
#include "engine/undo/RemovalSession.h"
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "service/ConsoleUserScope.h"
#include "service/ScanFindings.h"
#include "service/options/ServiceBackupSteps.h"
#include "service/options/InternetOptimizer.h"

class CVTRVistaServiceApp : public CWinApp {
public:
    static constexpr LPCWSTR kServiceName = L"VLXVistaSvc";

    CVTRVistaServiceApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The program has no window to pump messages for: after the service's
    // run it ends at once.
    int Run() override { return ExitInstance(); }

    // Removes the service "VLXVistaService" of the product's older version
    // with the system's sc.exe when its key exists in a control set.
    void RemoveOldService();
    // The one start of Veltrix.exe the installer asks for with InstallInLaunch.
    void LaunchAfterInstall();

    // The workers' loops; each returns when the service stops.
    void StartLaunch();
    void StartQRDRequests();
    void StartOptions();
    void StartDefragger();
    void StartQuarantine();
    void StartRecover();

    // Starts the program at path in the console session as its user, the
    // arguments after the quoted path; false when nothing was started.
    static bool LaunchInUserSession(const CString& path, const CString& arguments);

private:
    static void StartWorkers(void* app);
    BYTE ServeQuarantine(const SERVICE_SHARED_BLOCK& request);
    BYTE ServeRecover(const SERVICE_SHARED_BLOCK& request);
    BYTE ServeDefragger(const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live);
    BYTE ServeOptions(const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live);
    BYTE ServeQRD(const REGSET_SHARED_BLOCK& request, REGSET_SHARED_BLOCK& live);
    BYTE SetRegistryDWORD(const REGSET_SHARED_BLOCK& request, REGSET_SHARED_BLOCK& live);
    BYTE DeleteFileAtReboot(const REGSET_SHARED_BLOCK& request);
    BYTE ClearApplicationLog();

    RCIPCMgr m_link;
    QRDIPCMgr m_qrd;
    CDefragger m_defragger;
    CBackup m_backup{ServiceBackupSteps()};
    CInternetOptimizer m_network;
    // The quarantine worker's: its latest scan of each category (a scan
    // never runs with the clean's hold of the recover database lock) and the
    // console user it acts for.
    CScanFindings m_findings{[this] { m_removalSession.EndHold(); }};
    CConsoleUserScope m_consoleUser;
    // What the removals of one clean run share, by the run's backup index
    // file; the key it holds is closed when the requests stop coming.
    CRemovalSession m_removalSession;
    CString m_removalSessionIndexFile;
};
