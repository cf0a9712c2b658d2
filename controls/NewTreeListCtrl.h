// CNewTreeListCtrl: a tree view that shows each row as cells under the
// columns of its header, with a check box in front of every row. Category
// rows are bold and carry a severity badge; the entry rows of a category lie
// beneath it. The tree view's own item texts stay empty: every row carries a
// CTLItem record with its column texts. The windows are made and laid out by
// CLoomwatchTreeCtrl.
#pragma once
#include "classlib/Collections.h"
#include "classlib/CommonControls.h"
#include "classlib/Controls.h"
#include "controls/NewHeaderCtrl.h"
#include "controls/TLItem.h"
#include "foundation/logs/Guard.h"

class CNewTreeListCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CNewTreeListCtrl)
public:
    // The state images of the check boxes.
    enum { kNoBox = 0, kUnchecked = 1, kChecked = 2 };

    // The badges by index (0 to 3), bitmaps of the resource handle's module;
    // the first one gives every badge its size.
    using BadgeIds = UINT[4];
    CNewTreeListCtrl();
    explicit CNewTreeListCtrl(const BadgeIds& badgeIds);
    ~CNewTreeListCtrl() override;

    // Columns. Alignment 0 left, 1 right, 2 centre; width -1 keeps the header's.
    int InsertColumn(int column, LPCWSTR heading, int alignment = 0, int width = -1);
    int GetColumnWidth(int column) const;
    int GetColumnAlign(int column) const;
    void RecalcColumnsWidth();
    int GetColumnsWidth() const { return m_nColumnsWidth; }
    int GetColumnsNum() const { return m_nColumns; }

    // Rows. A row is checked when it is inserted; its record holds text as column 0.
    HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    // Appends text as the row's next column (the column argument is not consulted).
    BOOL SetItemText(HTREEITEM item, int column, LPCWSTR text);
    CString GetItemText(HTREEITEM item, int column = 0) const;
    // The row at the display index (see GetTreeItem).
    CString GetItemText(int index, int column) const;
    BOOL SetItemBold(HTREEITEM item, BOOL bold);
    BOOL SetItemData(HTREEITEM item, DWORD data);
    DWORD GetItemData(HTREEITEM item) const;
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    // The last row inserted with this first text, in any case; with
    // m_bFirstExactParent, the first top-level row with exactly this first
    // text. Null if none. The badge of a row is drawn on the row found for its text.
    HTREEITEM FindParentItem(LPCWSTR text) const;
    // Root rows and the children of each root row, counted in order from 0.
    HTREEITEM GetTreeItem(int index) const;
    // Rows inserted since the last DeleteAllItems, less the rows deleted.
    int GetItemCount() const { return m_nItems; }

    // Check boxes: a row without a box counts as checked.
    BOOL GetCheck(HTREEITEM item) const;
    // The row and its direct children (without a row: every root row) get the state.
    BOOL SetCheckAll(BOOL check, HTREEITEM item = nullptr);

    // Column below 1: the root rows; else the children of every root row.
    BOOL SortItems(int column, BOOL ascending);

    // 0 or negative: how far the columns are scrolled to the left.
    int GetHorizontalOffset() const { return m_nOffset; }

    // The text as a cell width pixels wide shows it: whole when it leaves 8
    // pixels free, else shortened to end in " ..." and still leave them.
    static CString FitItemText(CDC& dc, const CString& text, int width);

    CNewHeaderCtrl& GetHeader() { return m_wndHeader; }
    CScrollBar& GetHorizontalScrollBar() { return m_horScrollBar; }
    CImageList& GetBadgeImages() { return m_badgeImages; }

    // Set: a category row also shows its item data as a number, in black,
    // kCountLeft pixels right of where its name starts (the pages that count
    // each category's entries there).
    static constexpr int kCountLeft = 220;
    BOOL m_bShowCount = FALSE;
    BOOL m_bFirstExactParent = FALSE;

protected:
    int OnCreate(LPCREATESTRUCTW cs);
    void OnDestroy();
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    friend class CLoomwatchTreeCtrl;

    CTLItem* GetRecord(HTREEITEM item) const;
    // Changes the row's record: FALSE for no row or a row without record.
    template <class Change>
    BOOL ChangeRecord(LPCWSTR where, HTREEITEM item, Change change)
    {
        return GuardedVia(m_guardSink, {m_logSpace, m_logClass, where}, FALSE, [&] {
            CTLItem* record = GetRecord(item);
            if (!record)
                return FALSE;
            change(*record);
            return TRUE;
        });
    }
    void SetState(HTREEITEM item, int state) { SetItemState(item, INDEXTOSTATEIMAGEMASK(state), TVIS_STATEIMAGEMASK); }
    int GetState(HTREEITEM item) const { return (int)(GetItemState(item, TVIS_STATEIMAGEMASK) >> 12); }
    // A click on the state image of a row: the new state and what follows from it.
    void ToggleCheck(HTREEITEM item);
    // Frees the records of the row's descendants and drops them from the index; their count.
    int FreeChildRecords(HTREEITEM item);
    void FreeAllRecords();
    void ForgetIndexEntry(HTREEITEM item, CTLItem* record);
    void DrawRow(CDC& dc, HTREEITEM item, CFont& normal, CFont& bold, int badgeWidth);
    void DrawItemText(CDC& dc, CString text, CRect rect, int width, int alignment, const CRect& rowRect);
    // The severity badge of a category row, drawn after the tree view painted it.
    LRESULT DrawBadge(NMTVCUSTOMDRAW* draw);
    static int CALLBACK CompareFunc(LPARAM first, LPARAM second, LPARAM sortParam);
    int Compare(const CTLItem& a, const CTLItem& b) const;
    int ImageWidth(CImageList* list, int image) const;

    UINT m_badgeIds[4];
protected:
    // Where the guard of this family writes (null: the program log) and the
    // class its lines name ("Exception caught in <class>::<operation>"; the
    // kit's lines of a few operations put a blank before the class).
    GuardSink m_guardSink = nullptr;
    LPCWSTR m_logClass = L"CNewTreeListCtrl::";
    LPCWSTR m_logSpace = L" ";
private:
    int m_nColumns = 0;
    int m_nColumnsWidth = 0;
    int m_nItems = 0;
    CImageList m_badgeImages;
    CMapStringToPtr m_parentIndex;   // lower-cased first text -> row
    CNewHeaderCtrl m_wndHeader;
    CFont m_headerFont;
    CScrollBar m_horScrollBar;
    int m_nOffset = 0;
    // The sort's parameters while it runs.
    int m_sortColumn = 0;
    BOOL m_sortAscending = TRUE;
    BOOL m_childrenFirst = TRUE;
};
