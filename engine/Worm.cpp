/*
 * Fills the base item's entry fields and compares two items by key, value and data, stopping at
 * the first that differs.
 */
#include "engine/Worm.h"

CWorm::CWorm(const CString& key, const CString& value, const CString& data, BYTE childFlag, BYTE adminFlag)
    : m_strKey(key), m_strValue(value), m_strData(data), m_byChildFlag(childFlag), m_byAdminFlag(adminFlag)
{
}

CWorm::~CWorm() = default;

BYTE CWorm::IsEqual(const CWorm& other) const noexcept
{
    return m_strKey.CompareNoCase(other.m_strKey) == 0 && m_strValue.CompareNoCase(other.m_strValue) == 0 &&
           m_strData.CompareNoCase(other.m_strData) == 0;
}
