// Prints whether the service link would be used on the Windows it runs on,
// as "RC=<0|1> QRD=<0|1>", so tests can run it under a chosen Windows version.
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include <cstdio>

int wmain()
{
    printf("RC=%d QRD=%d\n", RCIPCMgr::IsVistaOrLater() ? 1 : 0, QRDIPCMgr::IsVistaOrLater() ? 1 : 0);
    return 0;
}
