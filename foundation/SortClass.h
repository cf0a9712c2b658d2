// CSortClass: sorts the rows of a report-style list control by the text of one
// column and marks that column's header with a drawn arrow. It lives for one
// sort: the constructor points each row's item data at a sort item (the row's
// own data and its column text), the destructor puts the rows' data back.
#pragma once
#include "classlib/Afx.h"

class CSortClass {
public:
    // Column types; the sort parameter is the type, negated for descending order.
    enum { SortInteger = 1, SortText = 2, SortDateTime = 3, SortFloat = 4 };

    CSortClass(CListCtrl* list, int column);
    virtual ~CSortClass();

    // Sorts the rows and draws the arrow into the column's header (not on
    // Windows 98 and Windows ME).
    void Sort(BYTE ascending, int type);

    // The list control's comparison callback; item data are CSortItem pointers.
    static int CALLBACK Compare(LPARAM data1, LPARAM data2, LPARAM sortParam);

    struct CSortItem {
        CSortItem(DWORD_PTR data, const CString& text);
        DWORD_PTR data;
        CString text;
    };

private:
    void DrawHeaderArrow(BYTE ascending);
    // The header shows the arrow bitmaps but never frees them: they go with it.
    static void FreeArrowsWithHeader(HWND header);

    CListCtrl* m_list;
    int m_column;
};
