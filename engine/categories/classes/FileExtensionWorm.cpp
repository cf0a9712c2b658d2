// The file extension category's removal of one finding.
#include "engine/categories/classes/FileExtensionWormList.h"
#include "foundation/logs/Guard.h"

BYTE CFileExtensionWorm::Quarantine()
{
    return EngineGuarded({L"CFileExtensionWorm::Quarantine"}, BYTE(0), [&]() -> BYTE {
        if (m_strValue.IsEmpty() && m_strData.IsEmpty())
            return __QuarantineRegistryKey(m_strKey);
        // The program identifiers of an OpenWithProgids key are value names
        // with no data, often of no type at all.
        const int type = m_strKey.Find(L"OpenWithProgids") >= 0 ? REG_NONE : REG_SZ;
        return __QuarantineRegistryValue(m_strKey, m_strValue, m_strData, type);
    });
}
