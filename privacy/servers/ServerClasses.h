// The creators of the module's classes, one per server.
#pragma once
#include <unknwn.h>

IUnknown* CreateWindowsServer();
IUnknown* CreateStartMenuServer();
IUnknown* CreateChatServer();
IUnknown* CreateInternetExplorerServer();
IUnknown* CreateNetscapeServer();
IUnknown* CreateOperaServer();
IUnknown* CreateChromeServer();
IUnknown* CreateFirefoxServer();
IUnknown* CreateDriveOpsServer();
IUnknown* CreateShredderServer();
IUnknown* CreateShredModeServer();
