// The privacy guard page's erase run, on its worker thread: the servers and
// the event sink are made here, in this thread's apartment, and are unadvised
// and let go here before the run returns. What the run reports comes from
// what the servers answered.
#include "suite/frame/EventHandler.h"
#include "suite/modules/privacy/PrivacyGuardDlg.h"
#include "suite/modules/privacy/PrivacyMaskDecode.h"
#include "suite/modules/privacy/PrivacyOwnCleaning.h"

namespace suite::privacy {

namespace {

void Debug(const wchar_t* text) { ::OutputDebugStringW(text); }

// The sink of the coordinator's events while a run lasts: advised on the
// coordinator, feeding the page's list, unadvised and let go at its end.
class CRunSink {
public:
    CRunSink(IUnknown* coordinator, CListCtrlStyled* list, std::function<void()> afterLogLine)
    {
        coordinator->AddRef();
        CleaningLogSource() = coordinator;
        IDispatch* dispatch = nullptr;
        if (SUCCEEDED(coordinator->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
            m_sink = CEventHandler::ConnectToServer(dispatch, list);
            if (m_sink) {
                // The run says itself how it ended.
                m_sink->SetFinishNotice(false);
                m_sink->SetAfterLogLine(std::move(afterLogLine));
            }
        }
    }
    ~CRunSink()
    {
        CEventHandler::DeleteConnector(m_sink);
        if (IUnknown* source = CleaningLogSource()) {
            CleaningLogSource() = nullptr;
            source->Release();
        }
    }
    CRunSink(const CRunSink&) = delete;
    CRunSink& operator=(const CRunSink&) = delete;

private:
    CEventHandler* m_sink = nullptr;
};

// The options a server gets, each set to 1, in order.
void Select(const CPrivacyCleaningServers& servers, PrivacyServer server, const std::vector<int>& setters, int value)
{
    for (const int setter : setters)
        servers.Set(server, setter, value);
}

} // namespace

void CPrivacyGuardDlg::ResetAllOperations(const CPrivacyCleaningServers& servers)
{
    Select(servers, PrivacyServer::Start, kStartOptionSetters, 0);
    Select(servers, PrivacyServer::Windows, kWindowsOptionSetters, 0);
    Select(servers, PrivacyServer::InternetExplorer, kExplorerOptionSetters, 0);
    servers.Call(PrivacyServer::Windows, kWindowsSave);
    servers.Call(PrivacyServer::Start, kStartSave);
    servers.Call(PrivacyServer::InternetExplorer, kExplorerSave);
}

PrivacyRunOutcome CPrivacyGuardDlg::ExecuteErase(DWORD mask)
{
    PrivacyRunOutcome outcome;
    if (Stopping()) {
        outcome.stopped = true;
        return outcome;
    }
    if (m_lstBstResult.m_hWnd)
        m_lstBstResult.DeleteAllItems();

    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com))
        Debug(L"******Failed to CoInitialize in ExecuteErase");
    {
        CPrivacyCleaningServers servers;
        PrivacyServer missing = PrivacyServer::Coordinator;
        if (servers.Create(&missing))
            outcome = RunServers(mask, servers);
        else
            outcome.failure = std::wstring(NameOf(missing)) + L" Object Creation Failed. Please Reinstall the product!!";
        servers.Release();
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return outcome;
}

PrivacyRunOutcome CPrivacyGuardDlg::RunServers(DWORD mask, CPrivacyCleaningServers& servers)
{
    PrivacyRunOutcome outcome;
    const auto failed = [&](HRESULT hr, const wchar_t* what) {
        if (FAILED(hr) && outcome.failure.empty())
            outcome.failure = std::wstring(what) + L" did not run";
    };
    Select(servers, PrivacyServer::Start, kStartOptionSetters, 0);
    Select(servers, PrivacyServer::Windows, kWindowsSettersClearedAtStart, 0);
    Select(servers, PrivacyServer::InternetExplorer, kExplorerOptionSetters, 0);
    ResetAllOperations(servers);

    const PrivacyRunPlan plan = DecodePrivacyMask(mask);
    Select(servers, PrivacyServer::Start, plan.startOptions, 1);
    Select(servers, PrivacyServer::Windows, plan.windowsOptions, 1);
    Select(servers, PrivacyServer::InternetExplorer, plan.explorerOptions, 1);
    servers.Call(PrivacyServer::Windows, kWindowsSave);
    servers.Call(PrivacyServer::Start, kStartSave);
    servers.Call(PrivacyServer::InternetExplorer, kExplorerSave);

    Debug(L"Before m_pTracewipe->InitializeLog()");
    failed(servers.Call(PrivacyServer::Coordinator, kCoordinatorInitializeLog), L"The cleaning log");
    Debug(L"After m_pTracewipe->InitializeLog()");
    // The servers remove what they find (they only report it otherwise).
    servers.Set(PrivacyServer::Coordinator, kCoordinatorSetDeleteMode, 1);

    m_progress.ShowWindow(SW_SHOW);
    Progress(0);
    m_eventProgress = 2;
    CRunSink sink(servers.Get(PrivacyServer::Coordinator), &m_lstBstResult, [this] {
        m_progress.SetPos(m_eventProgress);
        m_eventProgress += 2;
    });

    CPrivacyOwnCleaning own(*this);
    const auto stopped = [&] {
        outcome.stopped = Stopping();
        return outcome.stopped;
    };
    if (stopped())
        return outcome;
    Debug(L"Before m_pStart->Execute()");
    failed(servers.Call(PrivacyServer::Start, kStartExecute), L"The Start menu cleaning");
    Debug(L"After m_pStart->Execute()");
    if (stopped())
        return outcome;
    Debug(L"Before m_pIWindows->Execute()");
    failed(servers.Call(PrivacyServer::Windows, kWindowsExecute), L"The Windows cleaning");
    Debug(L"After m_pIWindows->Execute()");
    if (stopped())
        return outcome;
    if (plan.ownTempFiles)
        own.DeleteTempFiles();
    if (stopped())
        return outcome;
    if (plan.ownRecycleBin)
        own.DeleteRecycleFiles();
    Progress(70);
    Debug(L"Before m_pInternetExplorer->Execute()");
    failed(servers.Call(PrivacyServer::InternetExplorer, kExplorerExecute), L"The Internet Explorer cleaning");
    Debug(L"After m_pInternetExplorer->Execute()");
    Progress(100);
    if (plan.shredRecycleBin && !stopped()) {
        switch (own.ExecuteShredRecycle(servers)) {
        case ShredOutcome::NothingInTheBins:
            ShowMessage(L"There is no file or folder in recycle bin !");
            break;
        case ShredOutcome::Shredded:
            ShowMessage(L"Recycle bin shredding completed !");
            break;
        case ShredOutcome::SomeItemsStayed:
            if (outcome.failure.empty())
                outcome.failure = L"Some items of the recycle bin could not be shredded";
            break;
        }
        Progress(0);
    }
    ::Sleep(20);
    // A stop asked during the last steps still counts: the run did not end by itself.
    stopped();
    Progress(outcome.stopped ? -1 : 100);
    return outcome;
}

} // namespace suite::privacy
