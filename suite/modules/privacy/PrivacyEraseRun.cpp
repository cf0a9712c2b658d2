/*
 * Carries out one erase run: a mask is decoded into lists of option setters, these are switched on
 * in the cleaning servers, and the servers are then executed one after another with the run's own
 * file steps in between. Run keeps the COM apartment and the servers' lifetime and hands the work
 * to RunServers, which goes through the steps in order. The stop token is read between the steps,
 * so a request takes effect at the next check and not inside a server call.
 */
#include "suite/modules/privacy/PrivacyEraseRun.h"
#include "suite/modules/privacy/PrivacyMaskDecode.h"
#include <objbase.h>

namespace suite::privacy {

namespace {

void Debug(const wchar_t* text) { ::OutputDebugStringW(text); }

// The options a server gets, each set to value, in order.
void Select(const CPrivacyCleaningServers& servers, PrivacyServer server, const std::vector<int>& setters, int value)
{
    for (const int setter : setters)
        servers.Set(server, setter, value);
}

// Follows a whole round of setters: once after the extra clearing, once after the mask's options
// are on. The coordinator is not among the servers saved.
void SaveCleaners(const CPrivacyCleaningServers& servers)
{
    servers.Call(PrivacyServer::Windows, kWindowsSave);
    servers.Call(PrivacyServer::Start, kStartSave);
    servers.Call(PrivacyServer::InternetExplorer, kExplorerSave);
}

} // namespace

PrivacyRunOutcome CPrivacyEraseRun::Run(DWORD mask, const PrivacyEraseRunSetup& setup)
{
    PrivacyRunOutcome outcome;
    if (m_stop.IsRequested()) {
        outcome.stopped = true;
        return outcome;
    }
    // The result is kept because only a successful call, S_FALSE included, may be balanced by
    // CoUninitialize. After a failure the run still tries to make the servers.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com))
        Debug(L"******Failed to CoInitialize in ExecuteErase");
    {
        // The inner block ends the servers' life before CoUninitialize: interface pointers must be
        // let go while the apartment still exists.
        CPrivacyCleaningServers servers;
        PrivacyServer missing = PrivacyServer::Coordinator;
        if (servers.Create(&missing)) {
            outcome = RunServers(mask, servers, setup);
        } else {
            outcome.serversMissing = true;
            outcome.failure = std::wstring(NameOf(missing)) + L" Object Creation Failed. Please Reinstall the product!!";
            m_progress.ShowRunText(RunLine::Status, outcome.failure.c_str());
        }
        servers.Release();
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return outcome;
}

PrivacyRunOutcome CPrivacyEraseRun::RunServers(DWORD mask, CPrivacyCleaningServers& servers,
                                               const PrivacyEraseRunSetup& setup)
{
    PrivacyRunOutcome outcome;
    // Keeps only the first failure and lets the run go on. If both the log and the Windows
    // cleaning fail, the text stays "The cleaning log did not run".
    const auto failed = [&](HRESULT hr, const wchar_t* what) {
        if (FAILED(hr) && outcome.failure.empty())
            outcome.failure = std::wstring(what) + L" did not run";
    };
    // The plan below only names options to switch on, so without these zeros an option outside the
    // mask would keep its earlier value.
    Select(servers, PrivacyServer::Start, kStartOptionSetters, 0);
    Select(servers, PrivacyServer::Windows, kWindowsSettersClearedAtStart, 0);
    Select(servers, PrivacyServer::InternetExplorer, kExplorerOptionSetters, 0);
    if (setup.clearEveryOptionFirst) {
        Select(servers, PrivacyServer::Start, kStartOptionSetters, 0);
        Select(servers, PrivacyServer::Windows, kWindowsOptionSetters, 0);
        Select(servers, PrivacyServer::InternetExplorer, kExplorerOptionSetters, 0);
        SaveCleaners(servers);
    }

    const PrivacyRunPlan plan = DecodePrivacyMask(mask);
    Select(servers, PrivacyServer::Start, plan.startOptions, 1);
    Select(servers, PrivacyServer::Windows, plan.windowsOptions, 1);
    Select(servers, PrivacyServer::InternetExplorer, plan.explorerOptions, 1);
    SaveCleaners(servers);

    Debug(L"Before m_pTracewipe->InitializeLog()");
    failed(servers.Call(PrivacyServer::Coordinator, kCoordinatorInitializeLog), L"The cleaning log");
    Debug(L"After m_pTracewipe->InitializeLog()");
    // The servers remove what they find (they only report it otherwise).
    servers.Set(PrivacyServer::Coordinator, kCoordinatorSetDeleteMode, 1);

    // A local holder, so each return below disconnects the events without further code. Run
    // releases the servers only after this method has returned, so the sink goes before the
    // coordinator does.
    const std::shared_ptr<void> events =
        setup.connectEvents ? setup.connectEvents(servers.Get(PrivacyServer::Coordinator)) : nullptr;
    CPrivacyOwnCleaning own(m_report);
    // Writes the answer into the outcome as well, so that a plain return after it already carries
    // the stop.
    const auto stopped = [&] {
        outcome.stopped = m_stop.IsRequested();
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
    m_report.Progress(70);
    if (stopped())
        return outcome;
    Debug(L"Before m_pInternetExplorer->Execute()");
    failed(servers.Call(PrivacyServer::InternetExplorer, kExplorerExecute), L"The Internet Explorer cleaning");
    Debug(L"After m_pInternetExplorer->Execute()");
    m_report.Progress(100);
    // A stop found here skips the shredding but, unlike the earlier checks, still falls through to
    // the closing reports.
    if (plan.shredRecycleBin && !stopped()) {
        const ShredOutcome shred = own.ExecuteShredRecycle(servers);
        if (shred == ShredOutcome::SomeItemsStayed && outcome.failure.empty())
            outcome.failure = L"Some items of the recycle bin could not be shredded";
        if (setup.shredded)
            setup.shredded(shred);
        m_report.Progress(0);
    }
    // A stop asked during the last steps still counts: the run did not end by itself.
    stopped();
    // The page's Progress leaves the bar where it stands on a negative position, so a stopped run
    // does not look complete.
    m_report.Progress(outcome.stopped ? -1 : 100);
    if (!outcome.failure.empty())
        m_progress.ShowRunText(RunLine::Status, outcome.failure.c_str());
    return outcome;
}

} // namespace suite::privacy
