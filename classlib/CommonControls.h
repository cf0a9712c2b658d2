// The common controls (comctl32) as thin wrappers, as in classlib/Controls.h:
// each member is one message to the control. Create makes the control of the
// class's window class (the common controls are registered first).
#pragma once
#include "classlib/ImageList.h"
#include "classlib/Wnd.h"
#include <commctrl.h>

// Registers the common control classes once (InitCommonControlsEx).
void AfxInitCommonControls();

// Shared base of the wrappers below. Each derived class's Create passes its own window class name
// to CreateControl, so a new control type needs just a Create and its messages. Most members call
// SendMessage with m_hWnd's control, so the window has to exist before they are used.
class CCommonControl : public CWnd {
    DECLARE_DYNAMIC(CCommonControl)
protected:
    // Protected because callers go through the derived Create, which fixes className; style and
    // rect reach it from the caller unchanged.
    BOOL CreateControl(LPCWSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD exStyle = 0);
};

class CProgressCtrl : public CCommonControl {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl(PROGRESS_CLASSW, style, rect, parent, id); }
    // MAKELPARAM packs both limits into one 32-bit value, 16 bits each, which is why the
    // parameters are short. Larger limits need SetRange32.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    // The limits travel in separate parameters and keep their full int width, for example 0 to
    // 100000, which SetRange cannot carry.
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
    void GetRange(int& lower, int& upper) const;
    // The previous position.
    int SetPos(int pos) { return (int)SendMessage(PBM_SETPOS, pos); }
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    // Returns the position before the move, as SetPos does, not the new one.
    int OffsetPos(int delta) { return (int)SendMessage(PBM_DELTAPOS, delta); }
    int SetStep(int step) { return (int)SendMessage(PBM_SETSTEP, step); }
    // Moves by the amount given to SetStep (10 by default) and returns the previous position. Past
    // the upper limit the bar starts again from the beginning instead of stopping there.
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
    // The color goes in lParam and the previous one comes back. With visual styles enabled the
    // control ignores both this color and the one of SetBkColor.
    COLORREF SetBarColor(COLORREF color) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, color); }
    COLORREF SetBkColor(COLORREF color) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, color); }
    // Works on a bar with the PBS_MARQUEE style. The interval is in milliseconds between animation
    // steps, and 0 means the control's default of 30.
    BOOL SetMarquee(BOOL on, UINT interval) { return (BOOL)SendMessage(PBM_SETMARQUEE, on, interval); }
};

class CSliderCtrl : public CCommonControl {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl(TRACKBAR_CLASSW, style, rect, parent, id); }
    int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
    // TRUE asks for a redraw at the new position. A value outside the range is set to the nearer
    // limit, so set the range before the position.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
    int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
    // Two messages are sent because TBM_SETRANGE would squeeze both limits into 16 bits each. The
    // first passes FALSE, so that the slider is redrawn at most once, after both limits are in
    // place.
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, FALSE, minPos); SendMessage(TBM_SETRANGEMAX, redraw, maxPos); }
    void SetRangeMin(int minPos, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, minPos); }
    void SetRangeMax(int maxPos, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, maxPos); }
    int GetLineSize() const { return (int)SendMessage(TBM_GETLINESIZE); }
    // The line size is the step of the arrow keys; the page size below is that of Page Up, Page
    // Down and a click in the channel. Both setters return the previous size.
    int SetLineSize(int size) { return (int)SendMessage(TBM_SETLINESIZE, 0, size); }
    int GetPageSize() const { return (int)SendMessage(TBM_GETPAGESIZE); }
    int SetPageSize(int size) { return (int)SendMessage(TBM_SETPAGESIZE, 0, size); }
    // Takes effect on a slider with TBS_AUTOTICKS. A frequency of 5 on a range of 0 to 20 gives a
    // tick at every fifth position.
    void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, frequency); }
    BOOL SetTic(int pos) { return (BOOL)SendMessage(TBM_SETTIC, 0, pos); }
    // Removes the ticks between the ends; those at the first and last position are made by the
    // control and stay.
    void ClearTics(BOOL redraw = FALSE) { SendMessage(TBM_CLEARTICS, redraw); }
    void GetChannelRect(LPRECT rect) const { SendMessage(TBM_GETCHANNELRECT, 0, (LPARAM)rect); }
    void GetThumbRect(LPRECT rect) const { SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)rect); }
};

class CHeaderCtrl : public CCommonControl {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl(WC_HEADERW, style, rect, parent, id); }
    int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
    // Returns the new item's index, or -1 on failure. A position at or past the item count appends
    // the item.
    int InsertItem(int position, HDITEMW* item) { return (int)SendMessage(HDM_INSERTITEMW, position, (LPARAM)item); }
    BOOL DeleteItem(int position) { return (BOOL)SendMessage(HDM_DELETEITEM, position); }
    // The caller sets item->mask to choose the fields. For HDI_TEXT it also supplies pszText and
    // cchTextMax, since the control copies the text into that buffer.
    BOOL GetItem(int position, HDITEMW* item) const { return (BOOL)SendMessage(HDM_GETITEMW, position, (LPARAM)item); }
    BOOL SetItem(int position, HDITEMW* item) { return (BOOL)SendMessage(HDM_SETITEMW, position, (LPARAM)item); }
    BOOL GetItemRect(int index, LPRECT rect) const { return (BOOL)SendMessage(HDM_GETITEMRECT, index, (LPARAM)rect); }
    // The caller fills in both pointers of layout: prc, the rectangle available to the header, and
    // pwpos, which receives the size and position to give the header. The header itself is not
    // moved.
    BOOL Layout(HDLAYOUT* layout) { return (BOOL)SendMessage(HDM_LAYOUT, 0, (LPARAM)layout); }
    int HitTest(LPHDHITTESTINFO info) { return (int)SendMessage(HDM_HITTEST, 0, (LPARAM)info); }
    // An item's index stays the same when the user drags it, while its order is its place from
    // left to right. This converts the second to the first.
    int OrderToIndex(int order) const { return (int)SendMessage(HDM_ORDERTOINDEX, order); }
    // Fills array with item indexes from left to right, so {2, 0, 1} means that item 2 is shown
    // first. The array needs room for count entries, and count should be GetItemCount().
    BOOL GetOrderArray(LPINT array, int count) const { return (BOOL)SendMessage(HDM_GETORDERARRAY, count, (LPARAM)array); }
    // Takes the same kind of array as GetOrderArray, but with the parameters the other way round:
    // count first here, the array first there.
    BOOL SetOrderArray(int count, LPINT array) { return (BOOL)SendMessage(HDM_SETORDERARRAY, count, (LPARAM)array); }
    // list is dereferenced, so it must not be null. The result wraps the handle of the image list
    // that was set before.
    CImageList* SetImageList(CImageList* list) { return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_SETIMAGELIST, 0, (LPARAM)list->m_hImageList)); }
    CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_GETIMAGELIST)); }

    // HDF_OWNERDRAW items' look.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CListCtrl : public CCommonControl {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl(WC_LISTVIEWW, style, rect, parent, id); }
    int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
    // For an ordinary list this just reserves memory ahead of many insertions. With LVS_OWNERDATA
    // it sets the number of items the list shows.
    BOOL SetItemCount(int count) { return (BOOL)SendMessage(LVM_SETITEMCOUNT, count); }
    // The position comes from item->iItem, so wParam is 0. In a sorted list the item may land
    // elsewhere; use the returned index, or -1 on failure, for later calls.
    int InsertItem(const LVITEMW* item) { return (int)SendMessage(LVM_INSERTITEMW, 0, (LPARAM)item); }
    int InsertItem(int index, LPCWSTR text, int image = -1);
    // The items after the deleted one move down by one index, so a loop that deletes several
    // should run from the last to the first.
    BOOL DeleteItem(int index) { return (BOOL)SendMessage(LVM_DELETEITEM, index); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    // item selects what is read: iItem and iSubItem name the cell, mask the fields. Reading text
    // also needs pszText and cchTextMax set by the caller.
    BOOL GetItem(LVITEMW* item) const { return (BOOL)SendMessage(LVM_GETITEMW, 0, (LPARAM)item); }
    BOOL SetItem(const LVITEMW* item) { return (BOOL)SendMessage(LVM_SETITEMW, 0, (LPARAM)item); }
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemText(int index, int subItem, LPCWSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    UINT GetItemState(int index, UINT mask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, index, mask); }
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetCheck(int index) const { return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
    // The check box is a state image held in bits 12 to 15: image 1 is unchecked, image 2 checked.
    // For check TRUE, INDEXTOSTATEIMAGEMASK(2) is 0x2000; GetCheck shifts it back to 2, subtracts
    // 1 and finds 1 > 0.
    BOOL SetCheck(int index, BOOL check = TRUE) { return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    // The search begins after start, so -1 includes item 0, and -1 is also the answer when nothing
    // matches. To walk the selection, start with -1 and LVNI_SELECTED and pass each result back
    // in.
    int GetNextItem(int start, int flags) const { return (int)SendMessage(LVM_GETNEXTITEM, start, flags); }
    UINT GetSelectedCount() const { return (UINT)SendMessage(LVM_GETSELECTEDCOUNT); }
    int GetSelectionMark() const { return (int)SendMessage(LVM_GETSELECTIONMARK); }
    // Moves the anchor from which a Shift selection extends and returns the old one. It selects
    // nothing; that is done with SetItemState and LVIS_SELECTED.
    int SetSelectionMark(int index) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, index); }
    int InsertColumn(int column, const LVCOLUMNW* info) { return (int)SendMessage(LVM_INSERTCOLUMNW, column, (LPARAM)info); }
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column) { return (BOOL)SendMessage(LVM_DELETECOLUMN, column); }
    BOOL GetColumn(int column, LVCOLUMNW* info) const { return (BOOL)SendMessage(LVM_GETCOLUMNW, column, (LPARAM)info); }
    BOOL SetColumn(int column, const LVCOLUMNW* info) { return (BOOL)SendMessage(LVM_SETCOLUMNW, column, (LPARAM)info); }
    int GetColumnWidth(int column) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, column); }
    // Just the low 16 bits of width are sent. The special value LVSCW_AUTOSIZE (-1) becomes 0xFFFF
    // there, which the control reads as -1 again.
    BOOL SetColumnWidth(int column, int width) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)); }
    CHeaderCtrl* GetHeaderCtrl() const { return static_cast<CHeaderCtrl*>(FromHandle((HWND)SendMessage(LVM_GETHEADER))); }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    // The mask in wParam is 0, so style replaces the whole set of extended styles. To add one,
    // pass GetExtendedStyle() combined with the new bit; the old set is returned.
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    // type is LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE, and list must not be null. Without
    // LVS_SHAREIMAGELISTS the list view destroys its image lists along with itself, so a list used
    // elsewhere needs that style.
    CImageList* SetImageList(CImageList* list, int type) { return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_SETIMAGELIST, type, (LPARAM)list->m_hImageList)); }
    CImageList* GetImageList(int type) const { return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_GETIMAGELIST, type)); }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int index, int subItem, int area, CRect& rect) const;
    int HitTest(LVHITTESTINFO* info) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)info); }
    int HitTest(CPoint pt, UINT* flags = nullptr) const;
    // Besides the item's index, this fills in info->iSubItem, the column under the point. The
    // caller sets info->pt in client coordinates; -1 means no item was hit.
    int SubItemHitTest(LVHITTESTINFO* info) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)info); }
    // With partialOK TRUE, an item that is already partly in view is not scrolled.
    BOOL EnsureVisible(int index, BOOL partialOK) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, index, partialOK); }
    int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
    // The message takes data in wParam and the function in lParam, the reverse of this signature.
    // compare receives the two items' lParam values, not their indexes, so each item needs useful
    // data set beforehand; data is passed on as its third argument.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) { return (BOOL)SendMessage(LVM_SORTITEMS, data, (LPARAM)compare); }
    BOOL SetBkColor(COLORREF color) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, color); }
    BOOL SetTextColor(COLORREF color) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, color); }
    BOOL SetTextBkColor(COLORREF color) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, color); }
    // Marks the items from first to last, both included, for repainting. They are drawn with the
    // next WM_PAINT, or at once if the window is updated.
    BOOL RedrawItems(int first, int last) { return (BOOL)SendMessage(LVM_REDRAWITEMS, first, last); }
    // The amounts are relative to the current position and in pixels, except that in list view cx
    // counts columns.
    BOOL Scroll(CSize size) { return (BOOL)SendMessage(LVM_SCROLL, size.cx, size.cy); }

    // LVS_OWNERDRAWFIXED: the items' look.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CTreeCtrl : public CCommonControl {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl(WC_TREEVIEWW, style, rect, parent, id); }
    // insert carries hParent and hInsertAfter, which place the item, and the item's own fields
    // with their mask. The returned handle, null on failure, identifies the item in the other
    // calls.
    HTREEITEM InsertItem(LPTVINSERTSTRUCTW insert) { return (HTREEITEM)SendMessage(TVM_INSERTITEMW, 0, (LPARAM)insert); }
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    // Deletes the whole branch below the item as well, so handles to its descendants must not be
    // used afterwards.
    BOOL DeleteItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)item); }
    // TVI_ROOT is not a real item but stands for the invisible parent of the top-level items, so
    // deleting it empties the tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL GetItem(TVITEMW* item) const { return (BOOL)SendMessage(TVM_GETITEMW, 0, (LPARAM)item); }
    BOOL SetItem(TVITEMW* item) { return (BOOL)SendMessage(TVM_SETITEMW, 0, (LPARAM)item); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    UINT GetItemState(HTREEITEM item, UINT mask) const { return (UINT)SendMessage(TVM_GETITEMSTATE, (WPARAM)item, mask); }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL GetCheck(HTREEITEM item) const { return ((GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
    // The same state image scheme as in a list view: 1 is unchecked (0x1000), 2 is checked
    // (0x2000), under TVIS_STATEIMAGEMASK.
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE) { return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK); }
    // The code chooses the relation and the helpers below each fix one. They pass nullptr where
    // the relation belongs to the tree and not to an item. Null comes back when there is no such
    // item.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, code, (LPARAM)item); }
    // Gives the first top-level item. A tree can have several, reached from here with
    // GetNextSiblingItem; to visit everything, descend with GetChildItem at each of them.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // The next item in display order, whatever its level. The item passed in must itself be
    // visible.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    BOOL ItemHasChildren(HTREEITEM item) const;
    // Null clears the selection. The parent gets TVN_SELCHANGING first and can refuse the change,
    // in which case the selection stays as it was.
    BOOL SelectItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_SELECTITEM, TVGN_CARET, (LPARAM)item); }
    // The parent's TVN_ITEMEXPANDING and TVN_ITEMEXPANDED are sent for the first expansion of an
    // item; while TVIS_EXPANDEDONCE stays set, later calls do not send them. TVE_COLLAPSE together
    // with TVE_COLLAPSERESET removes the children and clears that state.
    BOOL Expand(HTREEITEM item, UINT code) { return (BOOL)SendMessage(TVM_EXPAND, code, (LPARAM)item); }
    // Expands the parents and scrolls as needed. The result is nonzero when it scrolled without
    // expanding anything, so 0 does not mean failure.
    BOOL EnsureVisible(HTREEITEM item) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)item); }
    UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
    UINT GetVisibleCount() const { return (UINT)SendMessage(TVM_GETVISIBLECOUNT); }
    UINT GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
    int GetItemHeight() const { return (int)SendMessage(TVM_GETITEMHEIGHT); }
    // Returns the previous height in pixels; -1 restores the default. An odd height is rounded
    // down to an even one unless the tree has TVS_NONEVENHEIGHT.
    int SetItemHeight(int height) { return (int)SendMessage(TVM_SETITEMHEIGHT, height); }
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    HTREEITEM HitTest(CPoint pt, UINT* flags = nullptr) const;
    // The caller sets info->pt in client coordinates. The item comes back both as the result and
    // in info->hItem, with info->flags telling which part was hit.
    HTREEITEM HitTest(TVHITTESTINFO* info) const { return (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)info); }
    // type is TVSIL_NORMAL or TVSIL_STATE. Unlike a list view, a tree view does not destroy its
    // image lists, so the caller keeps them alive while they are in use and releases them later.
    CImageList* SetImageList(CImageList* list, int type) { return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_SETIMAGELIST, type, (LPARAM)list->m_hImageList)); }
    CImageList* GetImageList(int type) const { return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_GETIMAGELIST, type)); }
    // Sorts the direct children of item by their text and leaves deeper levels as they are.
    BOOL SortChildren(HTREEITEM item) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)item); }
    // sort names the parent, the comparison function and a value passed on to it. The function
    // compares the items' lParam values, so these have to be set first.
    BOOL SortChildrenCB(LPTVSORTCB sort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)sort); }
    // Returns the previous color, or -1 if the system color was in use. Passing -1 goes back to
    // the system color.
    COLORREF SetBkColor(COLORREF color) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, color); }
    COLORREF SetTextColor(COLORREF color) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, color); }
};

class CTabCtrl : public CCommonControl {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl(WC_TABCONTROLW, style, rect, parent, id); }
    int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
    LONG InsertItem(int index, TCITEMW* item) { return (LONG)SendMessage(TCM_INSERTITEMW, index, (LPARAM)item); }
    LONG InsertItem(int index, LPCWSTR text, int image = -1);
    BOOL DeleteItem(int index) { return (BOOL)SendMessage(TCM_DELETEITEM, index); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
    BOOL GetItem(int index, TCITEMW* item) const { return (BOOL)SendMessage(TCM_GETITEMW, index, (LPARAM)item); }
    BOOL SetItem(int index, TCITEMW* item) { return (BOOL)SendMessage(TCM_SETITEMW, index, (LPARAM)item); }
    int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
    // Returns the index selected before, or -1. The parent gets no TCN_SELCHANGING or
    // TCN_SELCHANGE for this call, so the caller switches the displayed page itself.
    int SetCurSel(int index) { return (int)SendMessage(TCM_SETCURSEL, index); }
    int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
    // Without TCS_BUTTONS, moving the focus also selects the tab, and the parent does get the
    // notifications that SetCurSel leaves out. With that style, focus and selection can differ.
    void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, index); }
    BOOL GetItemRect(int index, LPRECT rect) const { return (BOOL)SendMessage(TCM_GETITEMRECT, index, (LPARAM)rect); }
    // Display rectangle from window rectangle (FALSE) or the reverse (TRUE).
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, (LPARAM)rect); }
    int HitTest(TCHITTESTINFO* info) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)info); }
    // list must not be null. Destroying the tab control leaves the image list alive, so its owner
    // still has to release it.
    CImageList* SetImageList(CImageList* list) { return CImageList::FromHandle((HIMAGELIST)SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)list->m_hImageList)); }
    // More than one row is possible just with TCS_MULTILINE.
    int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
};

class CToolTipCtrl : public CCommonControl {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // A pop-up tooltip window owned by parent (TTS_ALWAYSTIP and the like in style).
    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool for a window of parent (id 0: the whole window) or a rectangle of it.
    BOOL AddTool(CWnd* wnd, LPCWSTR text, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    // A tool is identified by its window and id together, so this call and the text functions
    // below need the same pair that was given to AddTool.
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    CString GetText(CWnd* wnd, UINT_PTR toolId = 0) const;
    int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
    // FALSE stops the tips from appearing but keeps the registered tools, so TRUE brings them back
    // without adding them again.
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
    // Lets the tooltip see mouse messages meant for a tool's window, from which it times its
    // appearance. It is for tools that the tooltip does not subclass, and is usually called before
    // the message is dispatched.
    void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)msg); }
    // Setting a width also allows tips of several lines: longer text wraps and line breaks in it
    // take effect. -1 removes the limit; the previous width is returned.
    int SetMaxTipWidth(int width) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, width); }
    // TTDT_AUTOMATIC derives all three times from one value in milliseconds. A delay of 500 shows
    // the tip after 500, keeps it for 5000 (ten times) and moves on to the next tool after 100 (a
    // fifth).
    void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, delay); }
    // Sets a single time: TTDT_INITIAL, TTDT_AUTOPOP or TTDT_RESHOW. An overload set by the number
    // of arguments, so one argument means the automatic form above.
    void SetDelayTime(DWORD which, int delay) { SendMessage(TTM_SETDELAYTIME, which, delay); }
    int GetDelayTime(DWORD which) const { return (int)SendMessage(TTM_GETDELAYTIME, which); }
    // Here the color goes in wParam, unlike the color messages of the other controls in these
    // classes, which take it in lParam.
    void SetTipBkColor(COLORREF color) { SendMessage(TTM_SETTIPBKCOLOR, color); }
    void SetTipTextColor(COLORREF color) { SendMessage(TTM_SETTIPTEXTCOLOR, color); }
    void Pop() { SendMessage(TTM_POP); }

private:
    // Makes the structure that names one tool to the control, returned by value so that each
    // caller can fill in further fields of its own copy.
    TTTOOLINFOW ToolInfo(CWnd* wnd, UINT_PTR toolId) const;
};
