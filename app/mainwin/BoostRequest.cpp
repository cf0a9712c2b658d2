/*
 * Builds a run request from one stored DWORD per module, where any nonzero value chooses the
 * module.
 */
#include "app/mainwin/BoostRequest.h"
#include "foundation/registry/Registry.h"

namespace {

const LPCWSTR kSettingsValues[kModuleCount] = {L"RCSettings", L"PCSettings", L"IOSettings", L"ROSettings"};
const LPCWSTR kScheduleValues[kModuleCount] = {L"RC", L"PC", L"IO", L"RO"};

} // namespace

BoostRunRequest ReadBoostRequest(const CString& productKey, BoostRunOrigin origin)
{
    BoostRunRequest request;
    request.origin = origin;
    const bool scheduled = origin == BoostRunOrigin::Scheduled;
    const CString choiceKey = productKey + (scheduled ? L"\\Schedule_Info" : L"\\Settings");
    CRegistry registry;
    registry.Set64BitView(TRUE);
    // Decided by the key, not value by value: a Settings key holding only RCSettings = 1 chooses
    // RC alone, while no Settings key chooses all four.
    const bool everyModule = !scheduled && !registry.KeyExists(choiceKey);
    for (int m = 0; m < kModuleCount; ++m) {
        DWORD chosen = 0;
        if (!registry.Get(choiceKey, scheduled ? kScheduleValues[m] : kSettingsValues[m], chosen))
            chosen = 0;
        request.modules[m] = everyModule || chosen != 0;
    }
    return request;
}
