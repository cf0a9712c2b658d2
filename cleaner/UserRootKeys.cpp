/*
 * Decides whether registry work goes through the service and converts a key between the user's
 * form and the service's.
 */
#include "cleaner/UserRootKeys.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/processes/UserContext.h"

namespace {
const wchar_t kCurrentUserRoot[] = L"HKEY_CURRENT_USER";
}

bool RegistryWorkGoesThroughService()
{
    return QRDIPCMgr::IsVistaOrLater() && !CCPUInfo().IsAdmin();
}

CString LoggedOnUserRoot()
{
    return L"HKEY_USERS\\" + CUserContext().GetExplorerUserSid();
}

CString ToServiceKeyForm(const CString& key, const CString& userRoot)
{
    CString form(key);
    // With the userRoot "HKEY_USERS\S-1-5-21", "HKEY_CURRENT_USER\Software" becomes
    // "HKEY_USERS\S-1-5-21\Software".
    form.Replace(kCurrentUserRoot, userRoot);
    return form;
}

CString ToUserKeyForm(const CString& key, const CString& userRoot)
{
    CString form(key);
    if (form.Find(userRoot) >= 0)
        form.Replace(userRoot, kCurrentUserRoot);
    return form;
}
