/*
 * Keeps style records beside the list's rows, cells and columns and works out from them how a cell
 * is drawn. The setters store style bits and colours and drop the fonts built from the old ones;
 * ResolveStyle, called for a cell's custom draw, picks the colours and builds fonts again on
 * demand. A font merged from several levels is cached in the cell's record, so a change to a row
 * or column style must also clear it in the cells concerned.
 */
#include "suite/controls/ListCtrlStyled.h"
#include "suite/foundation/SuiteGuard.h"
#include <cstring>

namespace suite {

namespace {

// Every field of over that differs from base goes into merged.
void MergeDifferences(LOGFONTW& merged, const LOGFONTW& base, const LOGFONTW& over)
{
    // Compares with base, not with merged, so a field that over leaves at the base value keeps
    // what an earlier level put there. With a base weight of 400, an over of 700 sets the weight,
    // while an over of 400 leaves it alone.
    auto take = [&](auto LOGFONTW::*field) {
        if (over.*field != base.*field)
            merged.*field = over.*field;
    };
    take(&LOGFONTW::lfHeight);
    take(&LOGFONTW::lfWidth);
    take(&LOGFONTW::lfEscapement);
    take(&LOGFONTW::lfOrientation);
    take(&LOGFONTW::lfWeight);
    take(&LOGFONTW::lfItalic);
    take(&LOGFONTW::lfUnderline);
    take(&LOGFONTW::lfStrikeOut);
    take(&LOGFONTW::lfCharSet);
    take(&LOGFONTW::lfOutPrecision);
    take(&LOGFONTW::lfClipPrecision);
    take(&LOGFONTW::lfQuality);
    take(&LOGFONTW::lfPitchAndFamily);
    // The face name is an array, which != cannot compare by content, so it is handled apart from
    // take.
    if (wcscmp(over.lfFaceName, base.lfFaceName) != 0)
        ::lstrcpynW(merged.lfFaceName, over.lfFaceName, LF_FACESIZE);
}

LOGFONTW LogFontOf(CFont* font)
{
    LOGFONTW logFont{};
    font->GetLogFont(&logFont);
    return logFont;
}

}  // namespace

int CListCtrlStyled::ColumnCount() const
{
    HWND header = (HWND)SendMessage(LVM_GETHEADER);
    return header ? (int)::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 0;
}

LIST_STYLE_RECORD* CListCtrlStyled::NewRowRecord()
{
    // Must be an iLS_item, since the other methods cast row records back to that type. The row
    // record stands for column 0 itself, so a list of three columns gets two entries in cells.
    auto* row = new iLS_item;
    for (int column = 1; column < ColumnCount(); ++column)
        row->cells.push_back(std::make_unique<iLS_item>());
    return row;
}

int CListCtrlStyled::InsertItem(const LVITEMW* item)
{
    return SuiteGuarded({L"CListCtrlStyled::InsertItem"}, -1, [&] {
        if (!m_hWnd || !item)
            return -1;
        return ::CListCtrlStyled::InsertItem(item->mask, item->iItem, item->pszText, item->state, item->stateMask,
                                             item->iImage, item->lParam);
    });
}

int CListCtrlStyled::InsertItem(UINT mask, int item, LPCWSTR text)
{
    LVITEMW lv{};
    lv.mask = mask;
    lv.iItem = item;
    lv.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&lv);
}

BOOL CListCtrlStyled::SetItem(const LVITEMW* item)
{
    return SuiteGuarded({L"CListCtrlStyled::SetItem"}, FALSE, [&] {
        if (!m_hWnd || !item)
            return FALSE;
        return ::CListCtrlStyled::SetItem(item->iItem, item->iSubItem, item->mask, item->pszText, item->iImage,
                                          item->state, item->stateMask, item->lParam);
    });
}

BOOL CListCtrlStyled::SetItemText(int item, int subItem, LPCWSTR text)
{
    LVITEMW lv{};
    lv.mask = LVIF_TEXT;
    lv.iItem = item;
    lv.iSubItem = subItem;
    lv.pszText = const_cast<LPWSTR>(text);
    return SetItem(&lv);
}

int CListCtrlStyled::InsertColumn(int index, const LVCOLUMNW* column)
{
    return SuiteGuarded({L"CListCtrlStyled::InsertColumn"}, -1, [&] {
        if (!m_hWnd)
            return -1;
        // The control returns the index it really used, which can be lower than the one asked for;
        // the records below follow added, not index.
        int added = (int)SendMessage(LVM_INSERTCOLUMNW, index, (LPARAM)column);
        if (added < 0)
            return -1;
        // A null entry means a column without a style; SetColumnStyle makes the record when it is
        // first needed.
        m_columns.insert(m_columns.begin() + std::min<size_t>(added, m_columns.size()), nullptr);
        // Every row gets an empty cell record for it (the first cell is the row's own).
        for (int row = 0; row < GetItemCount(); ++row)
            if (auto* record = static_cast<iLS_item*>(GetRowRecord(row))) {
                // cells starts at column 1, so a column added at 2 goes to position 1. Column 0
                // has no entry there, and an insertion at 0 puts the blank record at the front.
                size_t at = std::min<size_t>(added > 0 ? added - 1 : 0, record->cells.size());
                record->cells.insert(record->cells.begin() + at, std::make_unique<iLS_item>());
            }
        return added;
    });
}

iLS_item* CListCtrlStyled::CellRecord(int item, int subItem) const
{
    auto* row = static_cast<iLS_item*>(GetRowRecord(item));
    if (!row || subItem < 0)
        return nullptr;
    if (subItem == 0)
        return row;
    // Column 3 is cells[2] and needs at least three entries; a column past the end gives null.
    return subItem - 1 < (int)row->cells.size() ? row->cells[subItem - 1].get() : nullptr;
}

BOOL CListCtrlStyled::SetItemStyle(int item, DWORD style)
{
    return SuiteGuarded({L"CListCtrlStyled::SetItemStyle"}, FALSE, [&] {
        if (!m_hWnd)
            return FALSE;
        // Fonts merged with the old style go with it.
        if (auto* row = static_cast<iLS_item*>(GetRowRecord(item))) {
            // The row record holds the merged font of column 0 and the entries in cells those of
            // the later columns, so both are cleared.
            row->mergedFont.reset();
            for (auto& cell : row->cells)
                cell->mergedFont.reset();
        }
        return ::CListCtrlStyled::SetItemStyle(item, style, TRUE);
    });
}

BOOL CListCtrlStyled::SetItemTextColor(int item, COLORREF colour)
{
    return m_hWnd && ::CListCtrlStyled::SetItemTextColor(item, colour, FALSE);
}

BOOL CListCtrlStyled::SetItemBgColor(int item, COLORREF colour)
{
    return m_hWnd && ::CListCtrlStyled::SetItemBkColor(item, colour, FALSE);
}

BOOL CListCtrlStyled::SetCellStyle(int item, int subItem, DWORD style, COLORREF text, COLORREF background)
{
    iLS_item* cell = CellRecord(item, subItem);
    if (!cell)
        return FALSE;
    // StyleFont makes a font only while pFont is null, so the old one has to go before a new font
    // style can show. For subItem 0 this is the row record's own style, which is separate from the
    // whole row's style in pRowStyle.
    cell->DeleteOwnedFont();
    cell->mergedFont.reset();
    cell->dwStyle = style;
    cell->crText = text;
    cell->crBackground = background;
    return TRUE;
}

BOOL CListCtrlStyled::SetColumnStyle(int column, DWORD style, COLORREF text, COLORREF background)
{
    // m_columns grows only in InsertColumn, so a column has to be added through that method before
    // it can be styled.
    if (column < 0 || column >= (int)m_columns.size())
        return FALSE;
    if (!m_columns[column])
        m_columns[column] = std::make_unique<iLS_item>();
    iLS_item& record = *m_columns[column];
    record.DeleteOwnedFont();
    record.dwStyle = style;
    record.crText = text;
    record.crBackground = background;
    // The column's font may be part of merged fonts cached in its cells, so each row's cell drops
    // its own.
    for (int row = 0; row < GetItemCount(); ++row)
        if (auto* cell = CellRecord(row, column))
            cell->mergedFont.reset();
    return TRUE;
}

CFont* CListCtrlStyled::StyleFont(LIST_STYLE_RECORD* record)
{
    if (!record->pFont) {
        // If no font can be made, pFont stays null and not owned, and the next call tries again.
        record->pFont = NewStyleFont(record->dwStyle);
        record->bFontOwned = record->pFont ? 1 : 0;
    }
    return record->pFont;
}

// Writes the text and background colours into draw and returns the font for the cell, or null when
// no level has a usable style font. The font still belongs to the records, so the caller must not
// delete it.
CFont* CListCtrlStyled::ResolveStyle(NMLVCUSTOMDRAW* draw, int subItem)
{
    return SuiteGuarded({L"CListCtrlStyled::ResolveStyle"}, (CFont*)nullptr, [&]() -> CFont* {
        const int item = (int)draw->nmcd.dwItemSpec;
        auto* row = static_cast<iLS_item*>(GetRowRecord(item));
        if (!row)
            return nullptr;
        LIST_STYLE_RECORD* cell = CellRecord(item, subItem);
        LIST_STYLE_RECORD* rowStyle = row->pRowStyle;
        LIST_STYLE_RECORD* column = subItem < (int)m_columns.size() ? m_columns[subItem].get() : nullptr;
        const bool selected = IsItemBeingSelected() != FALSE;

        // Which levels apply, from the records at hand.
        struct Levels {
            LIST_STYLE_RECORD *cell, *row, *column;
        };
        // The cell decides first, then the row, then the column, and a level already ruled out has
        // no say. If the row has LIS_NO_COLUMN_STYLE and the column LIS_NO_ROW_STYLE, the row's
        // test drops the column first, the column's test is then skipped, and the row's style
        // stays.
        auto applying = [](Levels levels) {
            bool rowApplies = !(levels.cell && (levels.cell->dwStyle & LIS_NO_ROW_STYLE));
            bool columnApplies = !(levels.cell && (levels.cell->dwStyle & LIS_NO_COLUMN_STYLE));
            if (rowApplies && columnApplies && levels.row && (levels.row->dwStyle & LIS_NO_COLUMN_STYLE))
                columnApplies = false;
            if (rowApplies && columnApplies && levels.column && (levels.column->dwStyle & LIS_NO_ROW_STYLE))
                rowApplies = false;
            return Levels{levels.cell, rowApplies ? levels.row : nullptr, columnApplies ? levels.column : nullptr};
        };

        // Colours: a selected row takes its selected-state records, which no operation sets.
        Levels colours = selected ? applying({row->selectedState.get(), nullptr, nullptr})
                                  : applying({cell, rowStyle, column});
        // Set before the levels are searched, so both colours are defined even when no record
        // gives one.
        draw->clrText = selected ? SelectedText() : (COLORREF)SendMessage(LVM_GETTEXTCOLOR);
        draw->clrTextBk = selected ? SelectedBackground() : (COLORREF)SendMessage(LVM_GETTEXTBKCOLOR);
        // Text and background are searched separately: a cell with only LIS_TXTCOLOR over a row
        // with both bits takes its text colour from the cell and its background from the row.
        for (LIST_STYLE_RECORD* level : {colours.cell, colours.row, colours.column})
            if (level && (level->dwStyle & LIS_TXTCOLOR)) {
                draw->clrText = level->crText;
                break;
            }
        for (LIST_STYLE_RECORD* level : {colours.cell, colours.row, colours.column})
            if (level && (level->dwStyle & LIS_BGCOLOR)) {
                draw->clrTextBk = level->crBackground;
                break;
            }

        // Fonts come from the normal records, selected or not.
        Levels fonts = applying({cell, rowStyle, column});
        // Remembers the cell's font before StyleFont may make one; the comparison further down
        // then shows whether a cached merged font is out of date.
        CFont* cellFont = fonts.cell && (fonts.cell->dwStyle & LIS_FONTSTYLES) ? fonts.cell->pFont : nullptr;
        std::vector<CFont*> made;
        CFont* columnFont = nullptr;
        CFont* rowFont = nullptr;
        if (fonts.column && (fonts.column->dwStyle & LIS_FONTSTYLES))
            made.push_back(columnFont = StyleFont(fonts.column));
        if (fonts.row && (fonts.row->dwStyle & LIS_FONTSTYLES))
            made.push_back(rowFont = StyleFont(fonts.row));
        if (fonts.cell && (fonts.cell->dwStyle & LIS_FONTSTYLES)) {
            CFont* font = StyleFont(fonts.cell);
            if (font != cellFont)
                static_cast<iLS_item*>(fonts.cell)->mergedFont.reset();   // a new cell font
            made.push_back(cellFont = font);
        }
        // Fonts that could not be made are removed, so the size tests below count usable ones
        // only. A single font is returned as it is, without merging.
        std::erase(made, nullptr);
        if (made.empty())
            return nullptr;
        if (made.size() == 1)
            return made.front();
        auto& merged = static_cast<iLS_item*>(cell)->mergedFont;
        if (!merged) {
            // Stays the base only if the plain font below cannot be made.
            LOGFONTW base = LogFontOf(made.front());
            // The list's font: a style font of no style bits has its LOGFONT.
            std::unique_ptr<CFont> plain(NewStyleFont(0));
            if (plain)
                base = LogFontOf(plain.get());
            LOGFONTW result = base;
            // Later levels overwrite earlier ones, so the cell wins. A bold column, an italic row
            // and a cell that only underlines give a bold, italic, underlined font.
            for (CFont* font : {columnFont, rowFont, cellFont})
                if (font)
                    MergeDifferences(result, base, LogFontOf(font));
            merged = std::make_unique<CFont>();
            // A failed merge is not kept: this draw gets null and the next one tries again.
            if (!merged->CreateFontIndirect(&result))
                merged.reset();
        }
        return merged.get();
    });
}

}  // namespace suite
