// What a boost run is asked to do: which of the four modules it runs and
// whether the Scan button or the tray program's schedule started it. A run
// of the schedule takes its module choice from Schedule_Info, any other from
// Settings; a missing Settings key chooses every module, a missing or
// non-DWORD value none.
#pragma once
#include "classlib/String.h"

// The four modules of a boost run, in their order.
enum BoostModule { kModuleRC, kModulePC, kModuleIO, kModuleRO, kModuleCount };

enum class BoostRunOrigin { Manual, Scheduled };

struct BoostRunRequest {
    BoostRunOrigin origin = BoostRunOrigin::Manual;
    bool modules[kModuleCount] = {};
};

// The choice under productKey of HKEY_LOCAL_MACHINE (64-bit view).
BoostRunRequest ReadBoostRequest(const CString& productKey, BoostRunOrigin origin);
