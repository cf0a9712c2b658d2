// CListCtrlStyled: a report-view list whose rows each carry their own text
// colour, background colour and font, applied through the list's custom draw.
// Every item's item data is its row record; the caller's item data lives in
// that record (GetItemData gives it back).
#pragma once
#include "classlib/CommonControls.h"

// Row style flags.
enum : DWORD {
    LIS_BOLD = 0x01,
    LIS_ITALIC = 0x02,
    LIS_UNDERLINE = 0x04,
    LIS_STRIKEOUT = 0x08,
    LIS_FONTSTYLES = 0x0F,
    LIS_TXTCOLOR = 0x10,
    LIS_BGCOLOR = 0x20,
};

// One per row, kept in the item's item data; its row style (created by the
// first setter) holds the flags, colours and font the row is drawn with.
struct LIST_STYLE_RECORD {
    DWORD_PTR dwUserData = 0;                 // the caller's item data
    BYTE bHasUserData = 0;                    // the caller gave item data
    DWORD dwStyle = 0;                        // font style bits, LIS_TXTCOLOR, LIS_BGCOLOR
    COLORREF crText = 0;
    COLORREF crBackground = 0;
    LIST_STYLE_RECORD* pRowStyle = nullptr;   // owned
    CFont* pFont = nullptr;                   // the caller's or, when bFontOwned, one derived here
    BYTE bFontOwned = 0;

    LIST_STYLE_RECORD() = default;
    LIST_STYLE_RECORD(const LIST_STYLE_RECORD&) = delete;
    LIST_STYLE_RECORD& operator=(const LIST_STYLE_RECORD&) = delete;
    virtual ~LIST_STYLE_RECORD();
    // Deletes the font when it was made here, and forgets it.
    void DeleteOwnedFont();
};

class CListCtrlStyled : public CListCtrl {
    DECLARE_DYNAMIC(CListCtrlStyled)
    DECLARE_MESSAGE_MAP()
public:
    CListCtrlStyled();

    using CListCtrl::InsertColumn;
    int InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM data);
    int InsertItem(int item, LPCWSTR text) { return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0); }
    BOOL SetItem(int item, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask,
                 LPARAM data);
    // The caller's item data of the row (0 when it gave none).
    DWORD_PTR GetItemData(int item) const;

    BOOL SetItemFont(int item, CFont* font, BOOL redraw = TRUE);
    BOOL SetItemBkColor(int item, COLORREF colour, BOOL redraw = TRUE);
    BOOL SetItemTextColor(int item, COLORREF colour, BOOL redraw = TRUE);
    BOOL SetItemStyle(int item, DWORD style, BOOL redraw = TRUE);

    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();

    // The row record of an item (its item data), or none.
    LIST_STYLE_RECORD* GetRowRecord(int item) const;

    // A font of the list's font with the font style bits of flags (owned by the caller).
    CFont* NewStyleFont(DWORD flags) const;

protected:
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    void OnDestroy();

    // The record a new row gets (a list with records of its own makes them here).
    virtual LIST_STYLE_RECORD* NewRowRecord() { return new LIST_STYLE_RECORD; }
    // Puts the colours of the cell (subItem 0 for the item's stage) into the
    // notification; the font to draw with, or none.
    virtual CFont* ResolveStyle(NMLVCUSTOMDRAW* draw, int subItem);
    BOOL IsItemBeingSelected() const { return m_bItemSelected; }
    COLORREF SelectedBackground() const { return m_crSelectedBackground; }
    COLORREF SelectedText() const { return m_crSelectedText; }
    // The row style of the item, made on first use; none for no such item.
    LIST_STYLE_RECORD* RowStyle(int item);

private:
    // Changes the item's row style, then with redraw has the item drawn again.
    template <class Change>
    BOOL ChangeRowStyle(int item, BOOL redraw, Change change);

    // The list's font, as the first item drawn found it in the device context.
    BOOL m_bHaveBaseFont = FALSE;
    LOGFONTW m_baseLogFont{};
    HFONT m_hItemOldFont = nullptr;
    HFONT m_hSubItemOldFont = nullptr;
    BOOL m_bItemSelected = FALSE;
    COLORREF m_crSelectedBackground;
    COLORREF m_crSelectedText;
};
