// The removals of the application and user categories' items: a found value
// goes by itself, a found key (an application registration, an open/save
// dialog list, a list key reported as itself) with everything below it.
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "foundation/logs/Guard.h"

namespace {

BYTE RemoveValue(CWorm& item)
{
    return item.__QuarantineRegistryValue(item.GetKey(), item.GetValue(), item.GetData(), item.GetValueType());
}

BYTE RemoveKey(CWorm& item)
{
    return item.__QuarantineRegistryKey(item.GetKey());
}

// A finding without value and data stands for its whole key.
BYTE RemoveValueOrKey(CWorm& item)
{
    return item.GetValue().IsEmpty() && item.GetData().IsEmpty() ? RemoveKey(item) : RemoveValue(item);
}

} // namespace

BYTE CApplicationInfoWorm::Quarantine()
{
    return EngineGuarded({L"CApplicationInfoWorm::Quarantine"}, BYTE(0), [&] {
        // Registry paths are compared without regard to case.
        CString key(GetKey());
        return key.MakeLower().Find(L"installer\\folders") >= 0 ? RemoveValue(*this) : RemoveKey(*this);
    });
}

BYTE CCurrentUserWorm::Quarantine()
{
    return EngineGuarded({L"CCurrentUserWorm::Quarantine"}, BYTE(0), [&] { return RemoveValue(*this); });
}

BYTE CSharedFolderWorm::Quarantine()
{
    return EngineGuarded({L"CSharedFolderWorm::Quarantine"}, BYTE(0),
                         [&] { return GetValue().IsEmpty() ? RemoveKey(*this) : RemoveValue(*this); });
}

BYTE CMRUWorm::Quarantine()
{
    return EngineGuarded({L"CMRUWorm::Quarantine"}, BYTE(0), [&] { return RemoveValueOrKey(*this); });
}

BYTE CDeepScanWorm::Quarantine()
{
    return EngineGuarded({L"CDeepScanWorm::Quarantine"}, BYTE(0), [&] { return RemoveValueOrKey(*this); });
}
