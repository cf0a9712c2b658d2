// CSecureDeleteRun: the secure delete's run, without a window: the
// drive-wiping server wipes the free space of the drives chosen. On the
// calling thread (one apartment per run, COM ended only where the run
// started it) it makes the server and the coordinator, clears the mode flag,
// sets it to the user's, hands the drives over, starts the wipe, waits for
// its end through its waiter and reads what the server says it did; then it
// clears the flag and lets both objects go.
//
// A stop is honoured between the steps: one asked before the wipe started
// keeps it from starting. The server's wipe itself cannot be stopped: once it
// runs the run waits for its end, whatever is asked, and reports what it did.
// The run's texts go to its sink's status line: what it wipes, then how it
// ended.
#pragma once
#include "classlib/ComPtr.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/modules/privacytools/DriveWipeServer.h"
#include <functional>
#include <string>
#include <vector>

namespace suite {

// What the server says its last wipe did.
struct WipeOutcome {
    LONG wiped = 0;
    LONG notWiped = 0;
    bool answered = false;  // false: the server could not be asked
};

struct SecureDeleteOutcome {
    enum class End {
        Done,                // the server was asked to wipe; wipe says what it did
        ServerMissing,       // the drive-wiping server could not be made: nothing ran
        CoordinatorMissing,  // the coordinator could not be made: nothing ran
        Stopped,             // stopped before the wipe started: nothing was wiped
    };
    End end = End::Done;
    WipeOutcome wipe;
    // True when every drive chosen was wiped.
    bool Succeeded() const { return end == End::Done && wipe.answered && wipe.wiped > 0 && wipe.notWiped == 0; }
};

// The objects a run makes; the program's are the registered COM classes.
struct DriveWipeObjects {
    std::function<HRESULT(IDriveWipeServer** server)> makeServer;
    std::function<HRESULT(IUnknown** coordinator)> makeCoordinator;
};
DriveWipeObjects RegisteredDriveWipeObjects();

// How the run waits for the server's wipe to end: ended() is asked every
// kPollMs on the calling thread until it answers true. A window shows a box
// meanwhile; the default polls without one.
class IWipeWaiter {
public:
    static constexpr unsigned kPollMs = 250;
    virtual ~IWipeWaiter() = default;
    virtual void WaitForEnd(const std::function<bool()>& ended) = 0;
};
IWipeWaiter& PollingWipeWaiter();

inline constexpr wchar_t kSecureDeleteSuccessText[] = L"Excute Success";
inline constexpr wchar_t kServerMissingText[] = L"TWDriveOps Object Creation Failed. Please Reinstall the product!!";
inline constexpr wchar_t kCoordinatorMissingText[] = L"Create Instance Failed For Tracewipe.";

class CSecureDeleteRun {
public:
    // None of the arguments is owned; all outlive the run.
    CSecureDeleteRun(const CStopToken& stop, IRunProgressSink& progress, IWipeWaiter& waiter,
                     DriveWipeObjects objects = RegisteredDriveWipeObjects());

    // One run over the drives ("C:" each, in list order); enabled: the
    // user's mode flag (the wipe starts only when it is set).
    SecureDeleteOutcome Run(const std::vector<std::wstring>& drives, bool enabled);

    // What the user is told of a run over chosen drives.
    static std::wstring OutcomeText(const SecureDeleteOutcome& outcome, size_t chosen);
    // "Wiping the free space of the drives C:, E:".
    static std::wstring WipingText(const std::vector<std::wstring>& drives);

private:
    SecureDeleteOutcome Wipe(const std::vector<std::wstring>& drives, bool enabled);
    // True once the wipe has ended (or the server cannot say); outcome then holds what it did.
    bool WipeEnded(WipeOutcome& outcome);
    bool MakeObjects(SecureDeleteOutcome::End& missing);
    void ReleaseObjects();
    void Ended(const SecureDeleteOutcome& outcome, size_t chosen);

    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    IWipeWaiter& m_waiter;
    DriveWipeObjects m_objects;
    CComPtr<IDriveWipeServer> m_server;
    CComPtr<IUnknown> m_coordinator;
};

} // namespace suite
