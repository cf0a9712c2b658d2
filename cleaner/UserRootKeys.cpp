#include "cleaner/UserRootKeys.h"
#include "foundation/CPUInfo.h"
#include "foundation/QRDIPCMgr.h"
#include "foundation/UserContext.h"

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
