// CListCtrlStyled of the suite library: the kit's report list with a style
// record per row, and also one per cell and one per column. A cell's look is
// resolved from its cell, its row and its column: the first of them whose
// style has 0x10 gives the text colour and the first with 0x20 the
// background; 0x40 in a cell (or a row) keeps the column's styles off the
// cells it covers and 0x80 in a cell (or a column) the row's. Font styles of
// several levels merge field by field over the list's font (cell over row
// over column). A selected row is drawn in the system's highlight colours with
// its fonts. The kit's list does the custom draw and the row records.
#pragma once
#include "controls/ListCtrlStyled.h"
#include <memory>
#include <vector>

namespace suite {

enum : DWORD {
    LIS_NO_COLUMN_STYLE = 0x40,
    LIS_NO_ROW_STYLE = 0x80,
};

// A style record of a row (its first cell, with the records of cells 1 to
// n-1), of a row's whole style, or of a column.
struct iLS_item : LIST_STYLE_RECORD {
    std::vector<std::unique_ptr<iLS_item>> cells;
    // The look of the selected state; nothing sets it.
    std::unique_ptr<iLS_item> selectedState;
    std::unique_ptr<CFont> mergedFont;

    bool HasFontStyle() const { return (dwStyle & LIS_FONTSTYLES) != 0; }
};

class CListCtrlStyled : public ::CListCtrlStyled {
public:
    int InsertItem(const LVITEMW* item);
    int InsertItem(UINT mask, int item, LPCWSTR text);
    using ::CListCtrlStyled::InsertItem;
    BOOL SetItem(const LVITEMW* item);
    BOOL SetItemText(int item, int subItem, LPCWSTR text);
    int InsertColumn(int index, const LVCOLUMNW* column);

    // The row's style; the caller sets the colours first and the style last.
    BOOL SetItemStyle(int item, DWORD style);
    BOOL SetItemTextColor(int item, COLORREF colour);
    BOOL SetItemBgColor(int item, COLORREF colour);
    // A cell's and a column's own style and colours (redrawn at the next paint).
    BOOL SetCellStyle(int item, int subItem, DWORD style, COLORREF text, COLORREF background);
    BOOL SetColumnStyle(int column, DWORD style, COLORREF text, COLORREF background);

    // The record of a cell (0: the row's), or none.
    iLS_item* CellRecord(int item, int subItem) const;

protected:
    LIST_STYLE_RECORD* NewRowRecord() override;
    CFont* ResolveStyle(NMLVCUSTOMDRAW* draw, int subItem) override;

private:
    int ColumnCount() const;
    // The record's style font, made once from the list's font.
    CFont* StyleFont(LIST_STYLE_RECORD* record);

    std::vector<std::unique_ptr<iLS_item>> m_columns;
};

}  // namespace suite
