/*
 * Keeps a row's texts in the order they were added, so a text's position is its column number.
 */
#include "controls/TLItem.h"
#include "foundation/logs/Guard.h"

CTLItem::CTLItem() : m_textColor(::GetSysColor(COLOR_WINDOWTEXT))
{
}

void CTLItem::AddSubstring(const CString& text)
{
    Guarded({L" CTLItem::AddSubstring"}, [&] { m_columns.Add(text); });
}

CString CTLItem::GetSubstring(int column) const
{
    return Guarded({L" CTLItem::GetSubstring"}, CString(), [&] {
        // A negative column gives an empty text too.
        return column >= 0 && column < m_columns.GetSize() ? m_columns[column] : CString();
    });
}

int CTLItem::GetColumnCount() const
{
    return (int)m_columns.GetSize();
}
