// Stopping and starting the service behind System Restore: "srservice" (the
// System Restore service of Windows XP) with xpService set, "VSS" (the volume
// shadow copy service of later versions) without. Nothing is reported: a
// service that is missing, refuses or is already in that state stays as it is.
#pragma once
#include "classlib/Types.h"

void StopRestoreService(BYTE xpService);
void StartRestoreService(BYTE xpService);
