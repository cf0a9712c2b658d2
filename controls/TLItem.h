// CTLItem: the record of one tree-list row: its column texts and flags.
#pragma once
#include "classlib/Collections.h"
#include "classlib/String.h"

class CTLItem {
public:
    // No texts yet; not bold; the system window-text colour.
    CTLItem();

    // Appends the next column's text (the first call gives column 0).
    void AddSubstring(const CString& text);
    // The text of column n; an empty text past the last column.
    CString GetSubstring(int column) const;
    int GetColumnCount() const;

    DWORD m_itemData = 0;       // free for the caller
    BOOL m_bold = FALSE;
    COLORREF m_textColor;       // the text's colour when the row is not selected
    BOOL m_hasChildren = FALSE;

private:
    CStringArray m_columns;
};
