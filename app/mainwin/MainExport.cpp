// The main window's Export: the system information log and the registry
// information log written anew into the install folder's Log, then, after
// the user has seen what would leave the machine and agreed, the report
// mailer started. Every third Export offers to empty the program log instead.
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/ProgramFolderStart.h"
#include "controls/MessageBox.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include "tools/ExportLog.h"

namespace {

constexpr LPCWSTR kClearLogCount = L"ClearLogCnt";
constexpr DWORD kExportsBeforeLogClear = 2;

bool Ask(CWnd* parent, const CString& message)
{
    CMessageBox box(parent);
    box.m_strMessage = message;
    box.SetOkCancel();
    return box.DoModal() == IDOK;
}

void EmptyFile(const CString& path)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

} // namespace

void CVantorelDlg::OnBnClickedBtnExport()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnExport"}, [&] {
        CExportLog exportLog;
        exportLog.AddSystemLogEntry();
        exportLog.AddHijackLogEntry();
        const CString systemLog = InstallFolderFile(L"Log\\SystemLog.txt");
        const CString registryLog = InstallFolderFile(L"Log\\RegistryInfo.txt");
        const CString programLog = InstallFolderFile(L"Log\\VeltrixLog.Log");
        AddLogEntry(L"Scan log path : %s", programLog);

        CRegistry registry;
        registry.Set64BitView(TRUE);
        DWORD count = 0;
        if (!registry.Get(CSTR_PRODUCT_KEY, kClearLogCount, count))
            count = 0;
        if (count == kExportsBeforeLogClear) {
            count = 0;
            if (Ask(this, L"\n\nThe program log has been exported twice.\nDo you want to empty it now?\n" +
                              programLog + L"\nClick on 'OK' to empty it..."))
                EmptyFile(programLog);
        } else {
            const CString mailer = InstallFolderFile(L"Tarnwell.exe");
            if (GetFileAttributesW(mailer) != INVALID_FILE_ATTRIBUTES &&
                Ask(this, L"\n\n\nThese reports will be sent to Kel for research:\nSystemLog.txt, RegistryInfo.txt and "
                          L"VeltrixLog.Log\nof " + InstallFolderFile(L"Log") + L"\nClick on 'OK' to send them..."))
                OpenInstalledProgram(mailer, L"-MAil For try");
            ++count;
        }
        registry.Set(CSTR_PRODUCT_KEY, kClearLogCount, count);
    });
}
