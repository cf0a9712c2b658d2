// The registry cleaner's two recover dialogs alone on the screen for
// pictures: "popup" shows the recover pop-up ("Recover Backup") over an index
// file it writes in its own folder's NewBackupDB\, "details" the details and
// recover dialog ("Registry Cleaner Details - Kel Veltrix") over a recover
// list it writes there. The entries name values that do not exist, so that
// they can be listed. The program ends when its dialog is closed.
#include "cleaner/RCDetailsDlg.h"
#include "cleaner/RecoverBKPopUp.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "controls/KelFont.h"
#include "engine/scan/CategoryTable.h"
#include "foundation/backups/RecoverDatabase.h"
#include <commctrl.h>

namespace {

const wchar_t kStore[] = L"01_02_2026 10-00-00";

std::vector<CRecoverRecord> SampleRecords()
{
    const CString key = L"HKEY_CURRENT_USER\\Software\\VeltrixProbe\\Missing";
    return {
        {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"OldUpdater",
         L"C:\\Program Files\\Old\\update.exe", CATEGORY_STARTUP, REG_SZ, L"-"},
        {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"TrayHelper",
         L"C:\\Tools\\tray.exe /min", CATEGORY_STARTUP, REG_SZ, L"-"},
        {key, L"LastFolder", L"D:\\Projects\\Old", CATEGORY_MRU, REG_SZ, L"-"},
        {key + L"\\Recent", L"File1", L"C:\\Users\\Public\\report.doc", CATEGORY_SHARED_FOLDER, REG_SZ, L"-"},
    };
}

class CRecoverDialogsProbeApp : public CWinApp {
public:
    CRecoverDialogsProbeApp() : CWinApp(L"Veltrix recover dialogs probe") {}
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        CKelFont::Initialize(0);
        CVantorelScannerWrapper scanner;
        const CString command = ::GetCommandLineW();
        if (command.Find(L"popup") >= 0) {
            ::CreateDirectoryW(CRecoverDatabase::IndexFolderPath(), nullptr);
            const CString index = CRecoverDatabase::IndexFolderPath() + kStore;
            ::DeleteFileW(index);
            for (const CRecoverRecord& record : SampleRecords())
                CRecoverDatabase::AppendToIndexFile(index, record);
            scanner.m_arrNewBackupDBNames.Add(kStore);
            CRecoverBKPopUp popUp;
            popUp.SetScanner(&scanner);
            popUp.DoModal();
        } else {
            ::DeleteFileW(CRecoverDatabase::NewDatabasePath());
            for (const CRecoverRecord& record : SampleRecords())
                CRecoverDatabase::AppendToRecoverDB(record);
            CRCDetailsDlg details(&scanner);
            details.DoModal();
        }
        return FALSE;
    }
};

CRecoverDialogsProbeApp theApp;

} // namespace
