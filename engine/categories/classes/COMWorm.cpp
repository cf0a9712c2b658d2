// The COM/ActiveX category's removal: a found key with everything below it,
// or one text value.
#include "engine/categories/classes/COMWormList.h"
#include "foundation/logs/Guard.h"

BYTE CCOMWorm::Quarantine()
{
    return EngineGuarded({L"CCOMWorm::Quarantine"}, BYTE(0), [&]() -> BYTE {
        if (m_strValue.IsEmpty() && m_strData.IsEmpty())
            return __QuarantineRegistryKey(m_strKey);
        return __QuarantineRegistryValue(m_strKey, m_strValue, m_strData, REG_SZ);
    });
}
