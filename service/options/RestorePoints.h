// Options codes 6 and 7: System Restore points through the system's client
// "SrClient.dll", loaded by its full path in the Windows system folder for
// each call and freed after it.
#pragma once
#include "classlib/String.h"

namespace serviceoptions {

// Code 6: begins a restore point of type APPLICATION_INSTALL described by the
// first 63 characters of description and ends it at once (END_SYSTEM_CHANGE),
// records its number as one of the service's and gives it as "%ld" in
// sequence. 1 made, 0 not made or no client, -1 the client lacks the function.
int CreateSystemRestorePoint(LPCWSTR description, CString& sequence);

// Code 7: removes the restore point whose number sequenceText gives in
// decimal digits, only when the service made it. 1 when the client removed it.
BYTE RemoveSystemRestorePoint(LPCWSTR sequenceText);

} // namespace serviceoptions
