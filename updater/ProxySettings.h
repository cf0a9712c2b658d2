// "Proxysettings.ini" (section "Settings"), written by the suite's installer
// beside the updater: the credentials for the update server (HTTPUserName,
// HTTPPassword) and for the system's proxy (ProxyUserName, ProxyPassword).
// The file is read from the updater's own folder only. The credentials are
// secrets: nothing logs or shows them.
#pragma once
#include "classlib/String.h"

namespace freshline {

struct ProxyCredentials {
    CString serverUser, serverPassword;
    CString proxyUser, proxyPassword;
};

// The file's path: "Proxysettings.ini" in the program folder.
CString ProxySettingsPath();
ProxyCredentials ReadProxyCredentials(LPCWSTR path);

}  // namespace freshline
