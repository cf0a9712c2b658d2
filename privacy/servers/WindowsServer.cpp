// "TWWindows.TWWindows": swap file, temporary files, clipboard, the registry's
// most-recently-used lists of Explorer, the common dialogs and the media
// player, the application event log and the Recycle Bin.
#include "privacy/servers/PageServer.h"
#include "privacy/servers/RecycleBin.h"
#include "privacy/servers/ServerClasses.h"
#include "privacy/servers/ShellFolders.h"

namespace {

// The order of these values does not set the order of work, which is fixed by the tests in
// Execute.
enum Option { Clipboard, SwapFiles, TempFiles, MediaPlayer, RecycleBin, LastVisited, OpenSave, HotKey, StreamMRU,
              AllStreamsMRU, AppLog };

const wchar_t kExplorer[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const wchar_t kMemoryManagement[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management";

std::wstring Explorer(LPCWSTR sub) { return std::wstring(kExplorer) + sub; }

// Sweeps nothing itself: it notes what Windows can do and, in a delete run, switches that on. A
// scan returns before the registry is opened.
void SweepSwapFile(const CServerRun& run)
{
    COptionSweep sweep(run, L"Swap Files");
    // The swap file is in use while Windows runs: Windows clears it at shut down.
    sweep.Note(run.DeleteMode() ? L"The swap file is cleared at every shut down"
                                : L"The swap file can be cleared at every shut down");
    if (!run.DeleteMode())
        return;
    HKEY key = nullptr;
    // The key is opened and not created, since Windows has it already. Writing under
    // HKEY_LOCAL_MACHINE normally takes administrator rights; without them the setting stays as it
    // was.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMemoryManagement, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) ==
        ERROR_SUCCESS) {
        const DWORD on = 1;
        RegSetValueExW(key, L"ClearPageFileAtShutdown", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
        RegCloseKey(key);
    }
}

// Covers two folders, the temporary folder of the account that runs this code and the one in the
// Windows folder, and sweeps them once if they are the same.
void SweepTempFiles(const CServerRun& run)
{
    COptionSweep sweep(run, L"Windows Temporary Files");
    wchar_t temp[MAX_PATH + 1] = {};
    std::wstring userTemp = GetTempPathW(MAX_PATH + 1, temp) ? temp : L"";
    while (userTemp.size() > 3 && userTemp.back() == L'\\')
        userTemp.pop_back();
    const std::wstring windowsTemp = shellfolders::Join(shellfolders::Folder(CSIDL_WINDOWS), L"Temp");
    sweep.FolderContents(userTemp);
    // An account such as a system service can have the Windows Temp folder as its own. Case is
    // ignored, so C:\WINDOWS\TEMP and C:\Windows\Temp count as one folder and are not reported
    // twice.
    if (lstrcmpiW(userTemp.c_str(), windowsTemp.c_str()) != 0)
        sweep.FolderContents(windowsTemp);
}

void SweepClipboard(const CServerRun& run)
{
    COptionSweep sweep(run, L"Clipboard Memory");
    // Only one program can have the clipboard open at a time. When this fails nothing was opened,
    // so the return needs no CloseClipboard.
    if (!OpenClipboard(nullptr)) {
        sweep.Note(L"The clipboard is in use by another program");
        return;
    }
    // An empty clipboard gives no note. Emptying needs the clipboard open, so it has to happen
    // before CloseClipboard.
    if (CountClipboardFormats() > 0) {
        sweep.Note(L"Clipboard contents");
        if (run.DeleteMode())
            EmptyClipboard();
    }
    // Reached in a scan as well as in a delete run: until this call no other program can open the
    // clipboard.
    CloseClipboard();
}

void SweepApplicationLog(const CServerRun& run)
{
    COptionSweep sweep(run, L"Windows Application Log");
    HANDLE log = OpenEventLogW(nullptr, L"Application");
    if (!log)
        return;
    DWORD records = 0;
    // The number is read before the log is cleared, so scan and delete run report the same
    // entries; an empty log gives no note.
    if (GetNumberOfEventLogRecords(log, &records) && records > 0) {
        sweep.Note(L"Application log entries: " + std::to_wstring(records));
        // The null file name means that no backup copy of the log is saved first.
        if (run.DeleteMode())
            ClearEventLogW(log, nullptr);
    }
    CloseEventLog(log);
}

// Callers select options and then call Execute, which takes them one by one under a single run.
// The longer jobs have functions above that get the run and make their own COptionSweep; the
// registry lists are swept in place. EmptyRecycleBin stands apart and needs no option.
class CWindowsServer final : public CPageServer<ITWWindows, &IID_ITWWindows> {
public:
    VTR_SERVER_OPTION(EraseClipboard, Clipboard)
    VTR_SERVER_OPTION(EraseSwapFiles, SwapFiles)
    VTR_SERVER_OPTION(EraseTempFiles, TempFiles)
    VTR_SERVER_OPTION(EraseMediaPlayerHistory, MediaPlayer)
    VTR_SERVER_OPTION(EraseRecycleBin, RecycleBin)
    VTR_SERVER_UNUSED(Unused17)
    VTR_SERVER_UNUSED(Unused18)
    VTR_SERVER_OPTION(EraseLastVisitedHistory, LastVisited)
    VTR_SERVER_OPTION(EraseOpenSaveHistory, OpenSave)
    VTR_SERVER_OPTION(RecycleBinHotKey, HotKey)
    VTR_SERVER_OPTION(EraseStreamMRU, StreamMRU)
    VTR_SERVER_OPTION(EraseAllStreamsMRU, AllStreamsMRU)
    VTR_SERVER_OPTION(EraseApplicationLog, AppLog)
    HRESULT STDMETHODCALLTYPE Save() override { return S_OK; }
    VTR_SERVER_UNUSED(Unused32)

    HRESULT STDMETHODCALLTYPE Execute() override
    {
        CServerRun run(L"Windows");
        // Each test also asks Stopped, so after a stop the remaining options are passed over.
        if (Selected(SwapFiles) && !run.Stopped())
            SweepSwapFile(run);
        if (Selected(TempFiles) && !run.Stopped())
            SweepTempFiles(run);
        if (Selected(Clipboard) && !run.Stopped())
            SweepClipboard(run);
        if (Selected(MediaPlayer) && !run.Stopped()) {
            COptionSweep sweep(run, L"Media Player History List");
            sweep.RegistryValues(HKEY_CURRENT_USER, L"Software\\Microsoft\\MediaPlayer\\Player\\RecentFileList");
            sweep.RegistryValues(HKEY_CURRENT_USER, L"Software\\Microsoft\\MediaPlayer\\Player\\RecentURLList");
        }
        if (Selected(LastVisited) && !run.Stopped()) {
            COptionSweep sweep(run, L"Common Dialog History (Last Visited Locations)");
            // The name of this list changed between Windows versions, so each known name is swept.
            sweep.RegistryValues(HKEY_CURRENT_USER, Explorer(L"ComDlg32\\LastVisitedMRU"));
            sweep.RegistryValues(HKEY_CURRENT_USER, Explorer(L"ComDlg32\\LastVisitedPidlMRU"));
            sweep.RegistryValues(HKEY_CURRENT_USER, Explorer(L"ComDlg32\\LastVisitedPidlMRULegacy"));
        }
        if (Selected(OpenSave) && !run.Stopped()) {
            COptionSweep sweep(run, L"Common Dialog History (Open / Save Memory)");
            // Both keys hold subkeys by file extension, the older name first and then the one of
            // later Windows versions.
            sweep.RegistryContents(HKEY_CURRENT_USER, Explorer(L"ComDlg32\\OpenSaveMRU"));
            sweep.RegistryContents(HKEY_CURRENT_USER, Explorer(L"ComDlg32\\OpenSavePidlMRU"));
        }
        // The wider option includes the narrower one: StreamMRU is swept when either is selected,
        // and once when both are. BagMRU follows only for AllStreamsMRU.
        if ((Selected(StreamMRU) || Selected(AllStreamsMRU)) && !run.Stopped()) {
            COptionSweep sweep(run, L"Registry Stream MRU");
            sweep.RegistryValues(HKEY_CURRENT_USER, Explorer(L"StreamMRU"));
            if (Selected(AllStreamsMRU)) {
                // The folders opened in Explorer; their view settings (Bags) stay.
                sweep.RegistryContents(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\Shell\\BagMRU");
                // Windows XP keeps the list for local folders here, apart from the one under
                // Shell.
                sweep.RegistryContents(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\ShellNoRoam\\BagMRU");
            }
        }
        if (Selected(AppLog) && !run.Stopped())
            SweepApplicationLog(run);
        if (Selected(RecycleBin) && !run.Stopped()) {
            COptionSweep sweep(run, L"Files in Recycle Bin");
            // EmptyRecycleBin uses the same function, so the option and the direct call treat the
            // bin alike.
            SweepRecycleBin(sweep);
        }
        return S_OK;
    }

    // Empties the bin at once, without looking at the selected options. It opens a run of its own
    // under another title; whether it only reports or also deletes still depends on the mode of
    // the run.
    HRESULT STDMETHODCALLTYPE EmptyRecycleBin() override
    {
        CServerRun run(L"Recycle Bin");
        COptionSweep sweep(run, L"Files in Recycle Bin");
        SweepRecycleBin(sweep);
        return S_OK;
    }
};

} // namespace

IUnknown* CreateWindowsServer() { return NewServer<CWindowsServer, ITWWindows>(); }
