// A service of its own process for the tests of the service entry. Started as
// "TestService.exe <name>", it runs one worker that takes "requests":
// "Global\<name>_REQUEST" starts one, the worker sets "<name>_BUSY", holds the
// request until "<name>_FINISH" is set (at most a minute) and then sets
// "<name>_DONE". The worker ends at the stop event.
#include "foundation/servicelink/ServiceEntry.h"

namespace {

HANDLE NamedEvent(LPCWSTR suffix)
{
    CString name = L"Global\\" + GetServiceName() + suffix;
    return CreateEventW(nullptr, FALSE, FALSE, name);
}

UINT Worker(LPVOID)
{
    HANDLE request = NamedEvent(L"_REQUEST");
    HANDLE busy = NamedEvent(L"_BUSY");
    HANDLE finish = NamedEvent(L"_FINISH");
    HANDLE done = NamedEvent(L"_DONE");
    HANDLE waits[] = {ServiceStopEvent(), request};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        SetEvent(busy);
        WaitForSingleObject(finish, 60000);
        SetEvent(done);
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    SetServiceName(argv[1]);
    CWinThread* worker = AfxBeginThread(Worker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!worker)
        return 3;
    AddServiceWorker(worker->m_hThread);
    worker->ResumeThread();

    CString name = GetServiceName();
    SERVICE_TABLE_ENTRYW table[] = {{name.GetBuffer(), ServiceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(table) ? 0 : 4;
}
