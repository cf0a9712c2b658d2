/*
 * Holds the entry's fields and flags, and compares entries without regard to case; IsEqual leaves
 * the flags out and hands each field to SameTextNoCase.
 */
#include "engine/scan/Worm.h"
#include <cwchar>

CWorm::CWorm(const CString& key, const CString& value, const CString& data, BYTE childFlag, BYTE adminFlag)
    : m_strKey(key), m_strValue(value), m_strData(data), m_byChildFlag(childFlag), m_byAdminFlag(adminFlag)
{
}

CWorm::~CWorm() = default;

BYTE CWorm::IsEqual(const CWorm& other) const noexcept
{
    return SameTextNoCase(m_strKey, other.m_strKey) && SameTextNoCase(m_strValue, other.m_strValue) &&
           SameTextNoCase(m_strData, other.m_strData);
}

bool SameTextNoCase(const CString& a, const CString& b) noexcept
{
    // Equal lengths keep every offset taken from a inside b as well, which the loop below relies
    // on.
    if (a.GetLength() != b.GetLength())
        return false;
    // Piece by piece between the NULs, which end each comparison.
    for (int at = 0; at <= a.GetLength(); at += int(wcslen(a.GetString() + at)) + 1)
        if (_wcsicmp(a.GetString() + at, b.GetString() + at) != 0)
            return false;
    return true;
}
