/*
 * Lists the COM classes the module offers, one row each. Class lookup, registration and removal
 * all walk this table, so a new server needs a row here and a creator function.
 */
#include "privacy/servers/ServerClasses.h"
#include "privacy/servers/CleaningServerInterfaces.h"
#include "privacy/servers/Coordinator.h"
#include "privacy/servers/ServerModule.h"

namespace servermodule {

// ServerModule.h declares both names extern; without that include these constants would be private
// to this file and the module would not link.
const ServerClass kClasses[] = {
    {&CLSID_Tracewipe, kProgIdTracewipe, L"Veltrix privacy cleaning coordinator", &CTracewipe::Create},
    {&CLSID_TWWindows, kProgIdTWWindows, L"Veltrix Windows traces cleaner", &CreateWindowsServer},
    {&CLSID_TWStart, kProgIdTWStart, L"Veltrix Start menu traces cleaner", &CreateStartMenuServer},
    {&CLSID_TWChat, kProgIdTWChat, L"Veltrix messenger archives cleaner", &CreateChatServer},
    {&CLSID_TWInternetExplorer, kProgIdTWInternetExplorer, L"Veltrix Internet Explorer cleaner",
     &CreateInternetExplorerServer},
    {&CLSID_TWNetscape, kProgIdTWNetscape, L"Veltrix Netscape cleaner", &CreateNetscapeServer},
    {&CLSID_CTWOpera, kProgIdCTWOpera, L"Veltrix Opera cleaner", &CreateOperaServer},
    {&CLSID_TWChrome, kProgIdTWChrome, L"Veltrix Chrome cleaner", &CreateChromeServer},
    {&CLSID_TWFirefox, kProgIdTWFirefox, L"Veltrix Firefox cleaner", &CreateFirefoxServer},
    {&CLSID_TWDriveOps, kProgIdTWDriveOps, L"Veltrix free space wipe", &CreateDriveOpsServer},
    {&CLSID_TWCustom, kProgIdTWCustom, L"Veltrix shredder", &CreateShredderServer},
    {&CLSID_TWMode, kProgIdTWMode, L"Veltrix shredding mode", &CreateShredModeServer},
};
// Computed here because only this file sees the array's full size; the twelve rows give 12.
const int kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

} // namespace servermodule
