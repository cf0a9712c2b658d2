/*
 * Drives one wipe of free space through a COM server, from start to end, on the calling thread.
 * Run opens the apartment, Wipe makes the two objects, hands over the drives and starts the
 * server, and the waiter passed in calls WipeEnded until the server is idle or fails to answer.
 * The result travels back in a SecureDeleteOutcome, which Ended turns into the status text. Run
 * releases the objects before it closes COM, after a success, a stop or an exception alike.
 */
#include "suite/modules/privacytools/SecureDeleteRun.h"
#include "classlib/Collections.h"
#include "foundation/VariantStrings.h"
#include "suite/foundation/SuiteLog.h"
#include <cstdio>

namespace suite {

namespace {

void DebugLine(const wchar_t* what, int line)
{
    wchar_t text[400];
    std::swprintf(text, 400, L"******%ls in %d : %hs", what, line, __FILE__);
    ::OutputDebugStringW(text);
}

// The class of the ProgID made in process or as a local server, with the interface.
HRESULT MakeRegistered(const wchar_t* progId, const IID& iid, void** object)
{
    CLSID clsid{};
    HRESULT made = ::CLSIDFromProgID(progId, &clsid);
    if (SUCCEEDED(made))
        made = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid, object);
    return made;
}

class CPollingWipeWaiter : public IWipeWaiter {
public:
    void WaitForEnd(const std::function<bool()>& ended) override
    {
        // Asks before the first sleep, so a wipe that is already over costs no delay.
        while (!ended())
            ::Sleep(kPollMs);
    }
};

} // namespace

DriveWipeObjects RegisteredDriveWipeObjects()
{
    // Nothing is created here: the lambdas run later, from MakeObjects, once Run has initialised
    // COM on the thread.
    return {[](IDriveWipeServer** server) {
                return MakeRegistered(kDriveWipeProgId, kDriveWipeInterface, reinterpret_cast<void**>(server));
            },
            [](IUnknown** coordinator) {
                return MakeRegistered(kCoordinatorProgId, kCoordinatorInterface, reinterpret_cast<void**>(coordinator));
            }};
}

IWipeWaiter& PollingWipeWaiter()
{
    static CPollingWipeWaiter waiter;
    return waiter;
}

CSecureDeleteRun::CSecureDeleteRun(const CStopToken& stop, IRunProgressSink& progress, IWipeWaiter& waiter,
                                   DriveWipeObjects objects)
    : m_stop(stop), m_progress(progress), m_waiter(waiter), m_objects(std::move(objects))
{
}

SecureDeleteOutcome CSecureDeleteRun::Run(const std::vector<std::wstring>& drives, bool enabled)
{
    // S_FALSE means the thread already had COM initialised; it still needs its own CoUninitialize.
    // After a failure such as RPC_E_CHANGED_MODE the run goes on in the apartment the thread has
    // and leaves it open.
    const HRESULT started = ::CoInitialize(nullptr);
    if (started != S_OK && started != S_FALSE)
        DebugLine(L"Failed to CoInitialize", __LINE__);
    SecureDeleteOutcome outcome;
    try {
        outcome = Wipe(drives, enabled);
    } catch (...) {
        AddLogEntry(L"Exception caught in CPrivacySecureDel::ShredderDetectedData fuction");
        // The default outcome is End::Done with answered false, so after an exception the user
        // reads that the server did not say what it did.
        outcome = SecureDeleteOutcome{};
    }
    // Interface pointers must be released while the apartment still exists, so this comes before
    // CoUninitialize.
    ReleaseObjects();
    // COM is ended only where this run started it.
    if (SUCCEEDED(started))
        ::CoUninitialize();
    Ended(outcome, drives.size());
    return outcome;
}

SecureDeleteOutcome CSecureDeleteRun::Wipe(const std::vector<std::wstring>& drives, bool enabled)
{
    SecureDeleteOutcome outcome;
    // A stop wins over a missing object: if both hold, the end is Stopped. A stop asked while the
    // objects were being made with success is caught by the check just before Start.
    if (m_stop.IsRequested() || !MakeObjects(outcome.end)) {
        if (m_stop.IsRequested())
            outcome.end = SecureDeleteOutcome::End::Stopped;
        return outcome;
    }
    m_server->SetModeFlag(enabled ? 1 : 0);
    CStringArray list;
    for (const std::wstring& drive : drives)
        list.Add(drive.c_str());
    VARIANT handed;
    ::VariantInit(&handed);
    // Passed by value: the server reads it and keeps none of it.
    const bool given = StringArrayToVariant(list, handed) == 0 && SUCCEEDED(m_server->SetDrives(handed));
    ::VariantClear(&handed);
    if (m_stop.IsRequested()) {
        outcome.end = SecureDeleteOutcome::End::Stopped;
        return outcome;
    }
    // Only S_OK counts as started. Any other result, S_FALSE included, leads to a single query of
    // the server's counts without waiting.
    if (given && m_server->Start() == S_OK) {
        m_progress.ShowRunText(RunLine::Status, WipingText(drives).c_str());
        // The lambda writes to this method's local outcome, so a waiter must be done with it
        // before WaitForEnd returns.
        m_waiter.WaitForEnd([&] { return WipeEnded(outcome.wipe); });
    } else {
        BYTE running = 0;
        outcome.wipe.answered =
            SUCCEEDED(m_server->GetLastWipe(&running, &outcome.wipe.wiped, &outcome.wipe.notWiped));
    }
    return outcome;
}

bool CSecureDeleteRun::WipeEnded(WipeOutcome& outcome)
{
    BYTE running = 0;
    LONG wiped = 0, notWiped = 0;
    // A failed call also ends the wait, with answered false; otherwise a server that no longer
    // replies would keep the caller polling.
    if (FAILED(m_server->GetLastWipe(&running, &wiped, &notWiped))) {
        outcome = WipeOutcome{};
        return true;
    }
    if (running)
        return false;
    outcome = WipeOutcome{wiped, notWiped, true};
    return true;
}

bool CSecureDeleteRun::MakeObjects(SecureDeleteOutcome::End& missing)
{
    try {
        // Success codes other than S_OK are logged but accepted if a pointer came back.
        auto made = [](HRESULT result, bool exists) {
            if (result != S_OK)
                DebugLine(L"Failed to create instance", __LINE__);
            return SUCCEEDED(result) && exists;
        };
        const HRESULT server = m_objects.makeServer(&m_server);
        if (!made(server, m_server)) {
            m_server.Release();
            missing = SecureDeleteOutcome::End::ServerMissing;
            return false;
        }
        const HRESULT coordinator = m_objects.makeCoordinator(&m_coordinator);
        // The server made above stays in m_server on this path; Run lets it go through
        // ReleaseObjects.
        if (!made(coordinator, m_coordinator)) {
            m_coordinator.Release();
            missing = SecureDeleteOutcome::End::CoordinatorMissing;
            return false;
        }
        m_server->SetModeFlag(0);
        return true;
    } catch (...) {
        AddLogEntry(L"Exception caught in CKelFileShredder::InitializeBackend fuction");
        missing = SecureDeleteOutcome::End::ServerMissing;
        return false;
    }
}

void CSecureDeleteRun::ReleaseObjects()
{
    try {
        // Null when the run stopped or failed before the server was made.
        if (m_server)
            m_server->SetModeFlag(0);
        m_server.Release();
        m_coordinator.Release();
    } catch (...) {
        AddLogEntry(L"Exception caught in CPrivacySecureDel::DeInitializeBackEnd fuction");
    }
}

void CSecureDeleteRun::Ended(const SecureDeleteOutcome& outcome, size_t chosen)
{
    // A stopped run leaves the status line as it is; the caller learns of the stop from Run's
    // return value.
    if (outcome.end != SecureDeleteOutcome::End::Stopped)
        m_progress.ShowRunText(RunLine::Status, OutcomeText(outcome, chosen).c_str());
}

std::wstring CSecureDeleteRun::WipingText(const std::vector<std::wstring>& drives)
{
    std::wstring text = L"Wiping the free space of the drives ";
    for (size_t i = 0; i < drives.size(); ++i)
        text += (i ? L", " : L"") + drives[i];
    return text;
}

std::wstring CSecureDeleteRun::OutcomeText(const SecureDeleteOutcome& outcome, size_t chosen)
{
    switch (outcome.end) {
    case SecureDeleteOutcome::End::ServerMissing:
        return kServerMissingText;
    case SecureDeleteOutcome::End::CoordinatorMissing:
        return kCoordinatorMissingText;
    case SecureDeleteOutcome::End::Stopped:
        return L"The wipe was stopped before it started. Nothing was wiped.";
    case SecureDeleteOutcome::End::Done:
        break;
    }
    if (outcome.Succeeded())
        return kSecureDeleteSuccessText;
    const WipeOutcome& wipe = outcome.wipe;
    if (!wipe.answered)
        return L"The drive-wiping server did not say what it did. The free space may not have been wiped.";
    if (wipe.wiped <= 0)
        return L"The free space of the drives chosen could not be wiped.";
    wchar_t text[200];
    // The number left comes from the drives handed over, not from notWiped: with 3 chosen and
    // wiped at 2, the text says 1 of the 3.
    std::swprintf(text, 200, L"The free space of %ld of the %u drives chosen could not be wiped.",
                  static_cast<long>(chosen) - wipe.wiped, static_cast<unsigned>(chosen));
    return text;
}

} // namespace suite
