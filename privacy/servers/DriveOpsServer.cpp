// "TWDriveOps.TWDriveOps": the fixed drives, and the wipe of the free space
// of the chosen ones on a thread of its own (FreeSpaceWipe.h). Progress goes
// to the active coordinator, when there is one.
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
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::atomic<int> g_runningWipes{0};

struct WipeJob {
    std::vector<std::wstring> drives;
};

UINT WipeThread(LPVOID parameter)
{
    WipeJob* job = static_cast<WipeJob*>(parameter);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        CServerRun run(L"Secure Delete");
        for (const std::wstring& drive : job->drives) {
            run.Post(L"**Free space of " + drive);
            const freespace::WipeResult result = freespace::WipeDrive(drive);
            wchar_t text[128];
            swprintf(text, 128, L"%ls %.2f MB of free space in %d passes", result.wiped ? L"Wiped" : L"Could not wipe",
                     static_cast<double>(result.bytes) / (1024.0 * 1024.0), freespace::kPasses);
            run.Post(text);
        }
    }
    CoUninitialize();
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
    VTR_SERVER_UNUSED(Unused13)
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
        if (!Selected(kStartFlag))
            return S_FALSE;
        auto* job = new (std::nothrow) WipeJob;
        if (!job)
            return E_OUTOFMEMORY;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            job->drives = m_drives;
        }
        if (job->drives.empty()) {
            delete job;
            return S_FALSE;
        }
        ++g_runningWipes;
        servermodule::ThreadStarted();
        KernelHandle thread(AfxBeginOwnedThread(&WipeThread, job));
        if (!thread) {
            --g_runningWipes;
            servermodule::ThreadEnded();
            delete job;
            return HRESULT_FROM_WIN32(GetLastError());
        }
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
        if (VariantToStringArray(drives, strings) != 0)
            return E_INVALIDARG;
        const std::vector<std::wstring> fixed = shellfolders::FixedDrives();
        std::vector<std::wstring> chosen;
        for (INT_PTR i = 0; i < strings.GetSize(); ++i) {
            const std::wstring root = freespace::DriveRoot(static_cast<LPCWSTR>(strings[i]));
            bool isFixed = false;
            for (const std::wstring& drive : fixed)
                isFixed = isFixed || lstrcmpiW(drive.c_str(), root.c_str()) == 0;
            if (isFixed)
                chosen.push_back(root);
        }
        std::lock_guard<std::mutex> hold(m_lock);
        m_drives = chosen;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetDrives(VARIANT* drives) override
    {
        return GiveStringList(shellfolders::FixedDrives(), drives);
    }

private:
    static constexpr int kStartFlag = 0;
    std::mutex m_lock;
    std::vector<std::wstring> m_drives;
};

} // namespace

IUnknown* CreateDriveOpsServer() { return NewServer<CDriveOpsServer, ITWDriveOps>(); }
