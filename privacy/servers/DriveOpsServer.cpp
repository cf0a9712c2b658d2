// "TWDriveOps.TWDriveOps": the fixed drives, and the wipe of the free space
// of the chosen ones on a thread of its own (FreeSpaceWipe.h). Progress goes
// to the active coordinator, when there is one; what the last wipe of an
// object did stays with the object (GetLastWipe).
#include "privacy/servers/FreeSpaceWipe.h"
#include "privacy/servers/PageServer.h"
#include "privacy/servers/ServerClasses.h"
#include "privacy/servers/ServerModule.h"
#include "privacy/servers/ServerRun.h"
#include "privacy/servers/ShellFolders.h"
#include "privacy/servers/StringListVariant.h"
#include "classlib/Collections.h"
#include "classlib/Thread.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/VariantStrings.h"
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Wipes under way for all server objects of the process; GetWipeState reads it, while GetLastWipe
// looks at one object's outcome.
std::atomic<int> g_runningWipes{0};

// What one Start did, shared by the server object and its wipe thread.
struct WipeOutcome {
    std::atomic<bool> running{false};
    std::atomic<LONG> wiped{0};
    std::atomic<LONG> notWiped{0};
};

// Start allocates the job and the thread deletes it. The drives are a copy, so a later SetDrives
// does not change a wipe under way.
struct WipeJob {
    std::vector<std::wstring> drives;
    std::shared_ptr<WipeOutcome> outcome;
};

// Wipes the drives one after another; a failed drive is counted and reported, and the loop goes on
// with the next.
UINT WipeThread(LPVOID parameter)
{
    WipeJob* job = static_cast<WipeJob*>(parameter);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner scope ends the run before CoUninitialize, so whatever it holds is let go while
        // COM is still available on this thread.
        CServerRun run(L"Secure Delete");
        for (const std::wstring& drive : job->drives) {
            run.Post(L"**Free space of " + drive);
            const freespace::WipeResult result = freespace::WipeDrive(drive);
            // The conditional picks one of the two atomic counters, and the increment applies to
            // the one picked.
            ++(result.wiped ? job->outcome->wiped : job->outcome->notWiped);
            wchar_t text[128];
            // The byte count is shown in units of 1,048,576, so 1,572,864 bytes read as 1.50 MB.
            swprintf(text, 128, L"%ls %.2f MB of free space in %d passes", result.wiped ? L"Wiped" : L"Could not wipe",
                     static_cast<double>(result.bytes) / (1024.0 * 1024.0), freespace::kPasses);
            run.Post(text);
        }
    }
    CoUninitialize();
    // Cleared only after the last count is in, which is what lets GetLastWipe trust the counts
    // once it sees the flag down. It also has to come before the job, the thread's way to the
    // outcome, is deleted.
    job->outcome->running = false;
    delete job;
    --g_runningWipes;
    servermodule::ThreadEnded();
    return 0;
}

class CDriveOpsServer final : public CPageServer<ITWDriveOps, &IID_ITWDriveOps> {
public:
    VTR_SERVER_UNUSED(Unused7)
    VTR_SERVER_UNUSED(Unused8)
    VTR_SERVER_UNUSED(Unused9)
    VTR_SERVER_UNUSED(Unused10)
    VTR_SERVER_UNUSED(Unused14)
    VTR_SERVER_UNUSED(Unused15)
    VTR_SERVER_UNUSED(Unused16)
    VTR_SERVER_UNUSED(Unused17)
    VTR_SERVER_UNUSED(Unused18)
    VTR_SERVER_UNUSED(Unused19)
    VTR_SERVER_UNUSED(Unused20)
    VTR_SERVER_UNUSED(Unused21)
    VTR_SERVER_UNUSED(Unused24)

    HRESULT STDMETHODCALLTYPE Start() override
    {
        // Held through the whole of Start, so two simultaneous calls cannot both find no wipe
        // running and begin one each.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_last && m_last->running)
            return S_FALSE;  // this object's wipe still goes
        auto outcome = std::make_shared<WipeOutcome>();
        // Starts with what is already known not to be wiped. With 1 refused name and 2 chosen
        // drives it is 3 when the start flag is off, and 1 when it is on, where the thread adds
        // its own results.
        outcome->notWiped = m_refused + (Selected(kStartFlag) ? 0 : static_cast<LONG>(m_drives.size()));
        m_last = outcome;
        if (!Selected(kStartFlag) || m_drives.empty())
            return S_FALSE;
        auto* job = new (std::nothrow) WipeJob;
        if (!job)
            return E_OUTOFMEMORY;
        job->drives = m_drives;
        job->outcome = outcome;
        // The flag and both counters are raised before the thread exists; a quick thread could
        // otherwise lower them first, and the flag would then stay set.
        outcome->running = true;
        ++g_runningWipes;
        servermodule::ThreadStarted();
        KernelHandle thread(AfxBeginOwnedThread(&WipeThread, job));
        // No thread took over the job, so everything raised above is lowered again, the chosen
        // drives count as not wiped, and the job is deleted here.
        if (!thread) {
            const DWORD error = GetLastError();
            --g_runningWipes;
            servermodule::ThreadEnded();
            outcome->running = false;
            outcome->notWiped += static_cast<LONG>(job->drives.size());
            delete job;
            return HRESULT_FROM_WIN32(error);
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetLastWipe(BYTE* running, LONG* wiped, LONG* notWiped) override
    {
        if (!running || !wiped || !notWiped)
            return E_POINTER;
        // A reference of its own keeps the outcome alive after the lock is released, even if
        // another Start replaces m_last. Before the first Start it is null and all three values
        // are 0.
        std::shared_ptr<WipeOutcome> last;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            last = m_last;
        }
        // The counts are read after the running flag, so a finished wipe is read whole.
        *running = last && last->running ? 1 : 0;
        *wiped = last ? last->wiped.load() : 0;
        *notWiped = last ? last->notWiped.load() : 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetWipeState(BYTE* running) override
    {
        if (!running)
            return E_POINTER;
        *running = g_runningWipes > 0 ? 1 : 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetStartFlag(BYTE* flag) override { return GetOption(kStartFlag, flag); }
    HRESULT STDMETHODCALLTYPE SetStartFlag(BYTE flag) override { return PutOption(kStartFlag, flag); }

    // Only fixed drives of this machine are taken; the rest is passed over.
    HRESULT STDMETHODCALLTYPE SetDrives(VARIANT drives) override
    {
        CStringArray strings;
        // An unreadable list leaves the earlier choice of drives in place.
        if (VariantToStringArray(drives, strings) != 0)
            return E_INVALIDARG;
        const std::vector<std::wstring> fixed = shellfolders::FixedDrives();
        std::vector<std::wstring> chosen;
        LONG refused = 0;
        for (INT_PTR i = 0; i < strings.GetSize(); ++i) {
            const std::wstring root = freespace::DriveRoot(static_cast<LPCWSTR>(strings[i]));
            bool isFixed = false;
            for (const std::wstring& drive : fixed)
                isFixed = isFixed || lstrcmpiW(drive.c_str(), root.c_str()) == 0;
            if (isFixed)
                chosen.push_back(root);
            else
                ++refused;
        }
        // List and refused count change together under the lock Start takes, so a wipe never mixes
        // the drives of one call with the count of another.
        std::lock_guard<std::mutex> hold(m_lock);
        m_drives = chosen;
        m_refused = refused;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetDrives(VARIANT* drives) override
    {
        return GiveStringList(shellfolders::FixedDrives(), drives);
    }

private:
    static constexpr int kStartFlag = 0;
    // Guards the three members below. The numbers inside an outcome are atomic instead, because
    // the wipe thread changes them without this lock.
    std::mutex m_lock;
    std::vector<std::wstring> m_drives;
    LONG m_refused = 0;  // names of the last SetDrives that are no fixed drive
    std::shared_ptr<WipeOutcome> m_last;
};

} // namespace

IUnknown* CreateDriveOpsServer() { return NewServer<CDriveOpsServer, ITWDriveOps>(); }
