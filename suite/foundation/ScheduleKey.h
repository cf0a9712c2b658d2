// The suite's schedule key (below HKEY_LOCAL_MACHINE), as the settings file
// names it ([Settings] ADTSCHEDULEKEY), taken only when it lies inside the
// product's own key ([Settings] PRODUCT_REG, the key itself included) and no
// part of either is empty, "." or "..": a settings file cannot send the
// schedule values to a key of its choosing. Empty when it is not taken.
#pragma once
#include <string>

namespace suite {

std::wstring CheckedADTScheduleKey();
// The rule itself, for a key and the product's key.
bool ScheduleKeyInsideProduct(const std::wstring& key, const std::wstring& productKey);

} // namespace suite
