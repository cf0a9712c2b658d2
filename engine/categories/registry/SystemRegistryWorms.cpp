// The removals of the system registry categories' items: a found value goes
// by itself, a found key with everything below it.
#include "engine/categories/registry/SystemRegistryLists.h"
#include "foundation/logs/Guard.h"

namespace {

// Hands on the key, value name, data and value type the item already holds; what that call answers
// becomes the answer of the Quarantine that used it.
BYTE RemoveValue(CWorm& item)
{
    return item.__QuarantineRegistryValue(item.GetKey(), item.GetValue(), item.GetData(), item.GetValueType());
}

// Needs nothing but the key's text, so an item's value and data play no part in its removal here.
BYTE RemoveKey(CWorm& item)
{
    return item.__QuarantineRegistryKey(item.GetKey());
}

} // namespace

// The BYTE(0) given to the guard is the answer when the removal fails with a fault, so a caller
// gets 0 instead of an exception; the other removals below do the same.
BYTE CStartupWorm::Quarantine()
{
    return EngineGuarded({L"CStartupWorm::Quarantine"}, BYTE(0), [&] { return RemoveValue(*this); });
}

BYTE CStartMenuItemWorm::Quarantine()
{
    return EngineGuarded({L"CStartMenuItemWorm::Quarantine"}, BYTE(0), [&] { return RemoveKey(*this); });
}

BYTE CSharedDLLWorm::Quarantine()
{
    return EngineGuarded({L"CSharedDLLWorm::Quarantine"}, BYTE(0), [&] { return RemoveValue(*this); });
}

BYTE CFontWorm::Quarantine()
{
    return EngineGuarded({L"CFontWorm::Quarantine"}, BYTE(0), [&] { return RemoveValue(*this); });
}

BYTE CSoundAppEventWorm::Quarantine()
{
    return EngineGuarded({L"CSoundAppEventWorm::Quarantine"}, BYTE(0), [&] { return RemoveKey(*this); });
}

BYTE CHelpFileWorm::Quarantine()
{
    return EngineGuarded({L"CHelpFileWorm::Quarantine"}, BYTE(0), [&] { return RemoveValue(*this); });
}

BYTE CEmptyRegKeyWorm::Quarantine()
{
    // The key is tested again at removal, whatever the scan offered: for
    // "HKEY_CURRENT_USER\SOFTWARE\Classes" the answer is 0 and RemoveKey is not reached.
    return EngineGuarded({L"CEmptyRegKeyWorm::Quarantine"}, BYTE(0),
                         [&] { return IsKeyWindowsKeeps(GetKey()) ? BYTE(0) : RemoveKey(*this); });
}
