// The privacy cleaning servers an erase run drives, reached through COM by
// their ProgIDs and the positions of their methods in the interface's method
// table (0-2 IUnknown, 3-6 IDispatch, the servers' own from 7): the Start
// menu, Windows and Internet Explorer cleaners, the file and folder
// shredders, the shredding mode and the coordinator that keeps the log and
// raises the events. The objects are made, used and released on the one
// thread that made them (a call from another thread is refused); that thread
// has COM initialised as a single-threaded apartment.
#pragma once
#include "classlib/ComPtr.h"
#include <windows.h>
#include <oaidl.h>
#include <string>

namespace suite::privacy {

enum class PrivacyServer { Windows, Start, InternetExplorer, FileShredder, Mode, FolderShredder, Coordinator };
inline constexpr int kPrivacyServerCount = 7;

// The ProgID of a server ("TWWindows.TWWindows" ...) and its short name for
// messages ("TWWindows" ...).
const wchar_t* ProgIdOf(PrivacyServer server);
const wchar_t* NameOf(PrivacyServer server);

// Positions of the shredders', the mode's and the coordinator's methods.
inline constexpr int kShredFilesSetter = 8, kShredFoldersSetter = 12, kShredFileList = 16, kShredFolderList = 18,
                     kShredExecute = 19, kShredResult = 20;
inline constexpr int kModeVerifySetter = 13, kModePassesSetter = 14;
inline constexpr int kCoordinatorInitializeLog = 10, kCoordinatorSetDeleteMode = 11;

class CPrivacyCleaningServers {
public:
    CPrivacyCleaningServers() = default;
    ~CPrivacyCleaningServers() { Release(); }
    CPrivacyCleaningServers(const CPrivacyCleaningServers&) = delete;
    CPrivacyCleaningServers& operator=(const CPrivacyCleaningServers&) = delete;

    // Makes the servers in table order; at the first that cannot be made, stops
    // and names it in failed (those made before stay). True when all were made.
    bool Create(PrivacyServer* failed = nullptr);
    // Lets every server go, in the order the cleaners, shredders, mode, coordinator.
    void Release();

    bool Has(PrivacyServer server) const { return static_cast<bool>(m_servers[int(server)]); }
    // The server's interface (no reference added), or null.
    IUnknown* Get(PrivacyServer server) const { return m_servers[int(server)].Get(); }

    // An option setter (1 selects, 0 clears) or any method of one integer.
    HRESULT Set(PrivacyServer server, int position, int value) const;
    // A method without arguments (Save, Execute, InitializeLog).
    HRESULT Call(PrivacyServer server, int position) const;
    // A method taking a VARIANT by value (the shredders' lists).
    HRESULT CallWithVariant(PrivacyServer server, int position, const VARIANT& value) const;
    // The shredder's result: files and folders shredded, items that stayed.
    HRESULT ShredResult(PrivacyServer shredder, LONG& files, LONG& folders, LONG& failed) const;

private:
    void** Table(PrivacyServer server, HRESULT& refusal) const;

    CComPtr<IUnknown> m_servers[kPrivacyServerCount];
    DWORD m_thread = 0;
};

} // namespace suite::privacy
