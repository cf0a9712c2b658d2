// The main window's registry details: the registry result's "Show Details"
// button and the home page's registry "Detail" button open the registry
// cleaner's details and recover dialog over the scan driver of the window's
// registry module, the one the boost run uses. The program's recoverer for a
// standard user on Vista and later is the application's service link, asked
// only while the service runs.
#include "app/VantorelApp.h"
#include "app/mainwin/VantorelDlg.h"
#include "cleaner/RCDetailsDlg.h"
#include "cleaner/RegistryRun.h"
#include "cleaner/ServiceRecoverer.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "foundation/logs/Guard.h"

namespace {

class CAppServiceRecoverer : public CServiceRecoverer {
public:
    BYTE Recover(const CString& key, const CString& value, const CString& data, int valueType,
                 const CString& backupFile) override
    {
        return theApp.RecoverUsingService(key, value, data, valueType, backupFile) == 1 ? 1 : 0;
    }
};

CAppServiceRecoverer g_appRecoverer;
// Named once, before any window can ask for it.
const bool g_recovererNamed = (SetServiceRecoverer(&g_appRecoverer), true);

} // namespace

void CVantorelDlg::OnBnClickedRegistryDetails()
{
    Guarded({L"CVantorelDlg::OnBnClickedRegistryDetails"}, [&] {
        CRCDetailsDlg details(&ModuleWindows().RegistryRun().Scanner());
        details.DoModal();
    });
}
