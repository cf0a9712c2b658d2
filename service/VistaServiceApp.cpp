// The service program's start and end.
#include "service/VistaServiceApp.h"
#include "classlib/Thread.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/servicelink/ServiceEntry.h"
#include "service/ServiceControl.h"
#include "service/ServiceLog.h"
#include "service/options/OptionsRefusal.h"

CVTRVistaServiceApp theApp;

namespace {

// A thread start takes a plain function with one pointer. Each loop given as template argument
// yields such a function, which turns the pointer back into the application object and runs that
// loop on it.
template <void (CVTRVistaServiceApp::*Loop)()>
UINT WorkerThread(LPVOID app)
{
    (static_cast<CVTRVistaServiceApp*>(app)->*Loop)();
    return 1;
}

} // namespace

CVTRVistaServiceApp::CVTRVistaServiceApp() : CWinApp(L"VTRVistaService") {}

BOOL CVTRVistaServiceApp::InitInstance()
{
    return Guarded({L"In Vista Service InitInstance"}, FALSE, [&]() -> BOOL {
        // Set before the workers exist, so their refusals reach the log. The line goes in as the
        // only text and is therefore not read as a format, whatever percent signs it holds.
        SetOptionsLogWriter([](LPCWSTR line) { AddServiceLogEntry(line); });
        LaunchAfterInstall();
        RemoveOldService();
        // Blocks until the service has stopped; meanwhile StartWorkers runs on the service's main
        // thread with this object as its context.
        CServiceControl::Dispatch dispatch = CServiceControl::RunDispatcher(kServiceName, StartWorkers, this);
        if (dispatch != CServiceControl::Dispatch::Served) {
            // NotAService, the result of starting the program by hand, ends without a log line.
            if (dispatch == CServiceControl::Dispatch::Failed)
                AddServiceLogEntry(L"The service control dispatcher could not start");
            return FALSE;
        }
        RemoveOldService();
        return TRUE;
    });
}

int CVTRVistaServiceApp::ExitInstance()
{
    // The dispatcher returns only after every worker has ended.
    m_link.Close();
    m_qrd.Close();
    // Closed after the links, because any later entry would open the stream again.
    AddServiceLogEntry(nullptr, nullptr, nullptr);
    return CWinApp::ExitInstance();
}

void CVTRVistaServiceApp::StartWorkers(void* context)
{
    auto* app = static_cast<CVTRVistaServiceApp*>(context);
    Guarded({L"CVTRVistaServiceApp::StartWorkers"}, [&] {
        // The links are opened before any thread starts: StartLaunch asks for its event at once
        // and ends for good when there is none.
        app->m_link.Init();
        app->m_qrd.Init();
        AFX_THREADPROC workers[] = {
            WorkerThread<&CVTRVistaServiceApp::StartLaunch>,     WorkerThread<&CVTRVistaServiceApp::StartQRDRequests>,
            WorkerThread<&CVTRVistaServiceApp::StartOptions>,    WorkerThread<&CVTRVistaServiceApp::StartDefragger>,
            WorkerThread<&CVTRVistaServiceApp::StartQuarantine>, WorkerThread<&CVTRVistaServiceApp::StartRecover>,
        };
        for (AFX_THREADPROC worker : workers) {
            KernelHandle thread(AfxBeginOwnedThread(worker, app));
            if (!thread) {
                AddServiceLogEntry(L"A worker thread of the service could not be started");
                // One worker that cannot start does not keep the others from starting.
                continue;
            }
            AddServiceWorker(thread.Get());
        }
    });
}
