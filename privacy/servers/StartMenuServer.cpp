// "TWStart.TWStart": the recent documents, the Run box's history, the Start
// menu's order and click history and the search histories.
#include "privacy/servers/PageServer.h"
#include "privacy/servers/ServerClasses.h"
#include "privacy/servers/ShellFolders.h"

namespace {

// Each value ties a VTR_SERVER_OPTION line of the class to the Selected test in Execute, so both
// must use the same name.
enum Option { RunHistory, FindComputer, FindFiles, RecentDocuments, StartMenuOrder, StartMenuClick,
              RecentAtShutdown };

// Ends in a backslash because Explorer() appends the subkey directly; kExplorerPolicies is a whole
// key and has none.
const wchar_t kExplorer[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const wchar_t kExplorerPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

std::wstring Explorer(LPCWSTR sub) { return std::wstring(kExplorer) + sub; }

// Writes one DWORD policy for the current user. The key is created if it is missing, since an
// account without policies may not have it; if that fails, the policy stays as it was.
void SetUserPolicy(LPCWSTR name, DWORD value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kExplorerPolicies, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

// The option methods record what the caller wants, and Execute then does the work in its own fixed
// order, whatever order the options were set in. Each selected option gets a COptionSweep of its
// own on the shared run, and its block ends that sweep before the next one begins.
class CStartMenuServer final : public CPageServer<ITWStart, &IID_ITWStart> {
public:
    VTR_SERVER_OPTION(EraseRunHistory, RunHistory)
    VTR_SERVER_OPTION(EraseFindComputerHistory, FindComputer)
    VTR_SERVER_OPTION(EraseFindFilesHistory, FindFiles)
    VTR_SERVER_OPTION(EraseRecentDocuments, RecentDocuments)
    VTR_SERVER_OPTION(EraseStartMenuOrder, StartMenuOrder)
    VTR_SERVER_OPTION(EraseStartMenuClickHistory, StartMenuClick)
    HRESULT STDMETHODCALLTYPE Save() override { return S_OK; }
    VTR_SERVER_UNUSED(Unused20)
    VTR_SERVER_UNUSED(Unused22)
    VTR_SERVER_UNUSED(Unused23)
    VTR_SERVER_OPTION(EraseRecentDocumentsAtShutdown, RecentAtShutdown)

    HRESULT STDMETHODCALLTYPE Execute() override
    {
        CServerRun run(L"Start Menu");
        // Stopped is asked again before each option, so a stop during one keeps the later ones
        // from starting.
        if (Selected(RecentDocuments) && !run.Stopped()) {
            COptionSweep sweep(run, L"Recent Document List");
            // These are the shortcuts to recent documents, not the documents. The registry keeps a
            // second list, with subkeys by file extension, so both have to go.
            sweep.Files(shellfolders::Folder(CSIDL_RECENT), L"*.lnk");
            sweep.RegistryContents(HKEY_CURRENT_USER, Explorer(L"RecentDocs"));
        }
        if (Selected(RecentAtShutdown) && !run.Stopped()) {
            COptionSweep sweep(run, L"Recent Document List at Shut Down");
            sweep.Note(run.DeleteMode() ? L"The recent document list is cleared when the user logs off"
                                        : L"The recent document list can be cleared when the user logs off");
            // Only a delete run writes the policy; a scan just says that it is possible. Windows
            // then clears the list at each log off, not only at the next one.
            if (run.DeleteMode())
                SetUserPolicy(L"ClearRecentDocsOnExit", 1);
        }
        if (Selected(RunHistory) && !run.Stopped()) {
            COptionSweep sweep(run, L"'Run' History");
            sweep.RegistryValues(HKEY_CURRENT_USER, Explorer(L"RunMRU"));
        }
        if (Selected(StartMenuOrder) && !run.Stopped()) {
            COptionSweep sweep(run, L"Start Menu Order History");
            sweep.RegistryContents(HKEY_CURRENT_USER, Explorer(L"MenuOrder"));
        }
        if (Selected(StartMenuClick) && !run.Stopped()) {
            COptionSweep sweep(run, L"Start Menu Click History");
            // UserAssist keeps its counts in subkeys, one level below the key named here.
            sweep.RegistryContents(HKEY_CURRENT_USER, Explorer(L"UserAssist"));
        }
        if (Selected(FindComputer) && !run.Stopped()) {
            COptionSweep sweep(run, L"'Find Computer' History");
            sweep.RegistryValues(HKEY_CURRENT_USER, Explorer(L"FindComputerMRU"));
        }
        if (Selected(FindFiles) && !run.Stopped()) {
            COptionSweep sweep(run, L"'Find Files' History");
            // Older Windows search keeps its terms in the first key, the search box of later
            // Explorer versions in the second.
            sweep.RegistryValues(HKEY_CURRENT_USER, Explorer(L"Doc Find Spec MRU"));
            sweep.RegistryContents(HKEY_CURRENT_USER, Explorer(L"WordWheelQuery"));
        }
        // The result is S_OK even after a stop; what was found goes through the run and its
        // sweeps.
        return S_OK;
    }
};

} // namespace

IUnknown* CreateStartMenuServer() { return NewServer<CStartMenuServer, ITWStart>(); }
