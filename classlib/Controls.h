// The standard controls as thin wrappers: each member sends the control one
// message (or calls one function) and returns what it answers. Create makes
// the control of the class's window class; a control of a dialog is taken
// over with DDX_Control or SubclassDlgItem. Owner-drawn controls get the
// parent's WM_DRAWITEM/WM_MEASUREITEM as the virtual DrawItem/MeasureItem.
#pragma once
#include "classlib/Wnd.h"

// Push buttons, check boxes, radio buttons and group boxes are all this one window class; the BS_
// style given to Create tells them apart. An owner-drawn button is painted through OnChildNotify,
// which ends in DrawItem.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"BUTTON", caption, style, rect, parent, id);
    }
    // A set of bits: the check state together with BST_PUSHED and BST_FOCUS. Mask it before
    // comparing, or use GetCheck for the check state alone.
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    // Changes just the pressed look; the parent gets no click. Click below does send it
    // BN_CLICKED.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    // BST_UNCHECKED (0), BST_CHECKED (1) or, for three-state buttons, BST_INDETERMINATE (2), so do
    // not treat the result as a plain BOOL.
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
    // The low 16 bits of a window style belong to the control's class (BS_ here), the high 16 bits
    // to the general WS_ styles, which the mask removes.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Returns the bitmap shown before, or null. The button does not take ownership, so the caller
    // deletes both the old and the new bitmap when they are no longer used.
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(BM_GETIMAGE, IMAGE_BITMAP); }
    HICON SetIcon(HICON icon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon); }
    HICON GetIcon() const { return (HICON)SendMessage(BM_GETIMAGE, IMAGE_ICON); }
    void Click() { SendMessage(BM_CLICK); }

    // BS_OWNERDRAW: the button's look.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}

protected:
    // Receives the messages about this button that its parent got, offers them to the message map
    // and then to DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A button of four bitmaps (up, down, focused, disabled; the last three may
// be missing), drawn by the class.
class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    // The ids are those of bitmap resources; 0 leaves out that state. FALSE is also returned when
    // just one of the optional bitmaps failed, with the others loaded.
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
    BOOL LoadBitmaps(LPCWSTR up, LPCWSTR down = nullptr, LPCWSTR focus = nullptr, LPCWSTR disabled = nullptr);
    // The button takes the size of the up bitmap.
    void SizeToContent();
    // Takes over the dialog's button id (owner-drawn) and loads the bitmaps of
    // the resources "<caption>U", "D", "F" and "X".
    BOOL AutoLoad(UINT id, CWnd* parent);
    // Chooses the bitmap from the item's state and does nothing if there is not even an up bitmap.
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

    // A null m_hObject marks a state without a bitmap, for which drawing falls back to another
    // one. m_bitmap is the up state and also gives the button its size.
    CBitmap m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled;
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id, 0xFFFF, is the 16-bit form of IDC_STATIC (-1), for labels that nobody looks
    // up. Give a real id to a static that must be found or that sends notifications.
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CWnd::Create(L"STATIC", text, style, rect, parent, id);
    }
    // For a static with the SS_ICON style. The previous icon is returned and remains the caller's
    // to release.
    HICON SetIcon(HICON icon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)icon); }
    HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON); }
    // For a static with the SS_BITMAP style; the previous bitmap is returned and not deleted by
    // this call.
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP); }

    // Called for SS_OWNERDRAW, when the static leaves its painting to the parent.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"EDIT", nullptr, style, rect, parent, id);
    }
    // Positions count characters from 0, with end just past the selection. 0 and -1 select
    // everything; a start of -1 removes the selection. EM_SETSEL does not scroll, so the caret is
    // brought into view separately unless noScroll is set.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        SendMessage(EM_SETSEL, start, end);
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // The positions come back through the pointers because the message's return value has just 16
    // bits for each, too few for a long text.
    void GetSel(int& start, int& end) const { SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end); }
    // Without a selection the text is inserted at the caret. With canUndo FALSE the change cannot
    // be taken back with Undo.
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)text); }
    // Limits what the user can type or paste, not text set by the program, and does not shorten
    // text already there. 0 means the control's maximum.
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
    // The same message as SetLimitText under its older name, so the default of 0 asks for the
    // maximum and not for an empty text.
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, chars); }
    UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, readOnly); }
    // 0 removes the password character, and the text shows as typed.
    void SetPasswordChar(wchar_t ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    // The character index at which a line starts, counted from the start of the text; -1 as line
    // means the one with the caret. A line past the end gives -1.
    int LineIndex(int line = -1) const { return (int)SendMessage(EM_LINEINDEX, line); }
    int LineLength(int index = -1) const { return (int)SendMessage(EM_LINELENGTH, index); }
    // The message wants characters in wParam and lines in lParam, so the two are swapped here.
    // Both are relative amounts, and it works on multiline edits.
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, chars, lines); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    // The control sets this flag when the user changes the text; clear it after loading or saving
    // so that GetModify reports later edits.
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    // Both margins are set at once, in pixels; the two flags tell the control to use both halves
    // of the packed value.
    void SetMargins(UINT left, UINT right) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    // Undoing is itself undoable in a plain edit control, so a second call brings the change back.
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    // Deletes the selection without touching the clipboard; Cut deletes it and puts it there.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"LISTBOX", nullptr, style, rect, parent, id);
    }
    // Indices, or LB_ERR; AddString and InsertString: LB_ERRSPACE when full.
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    // With LBS_SORT the string goes to its sorted place, so use the returned index and not the
    // count to attach item data.
    int AddString(LPCWSTR text) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)text); }
    // Puts the string exactly at index, even in a sorted list, or at the end for -1.
    int InsertString(int index, LPCWSTR text) { return (int)SendMessage(LB_INSERTSTRING, index, (LPARAM)text); }
    // Returns the number of strings left, not an index. Those after the deleted one move down by
    // one.
    int DeleteString(UINT index) { return (int)SendMessage(LB_DELETESTRING, index); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // The buffer must hold GetTextLen(index) + 1 characters, as the control does not check its
    // size. The CString overload takes care of this and gives an empty string for a bad index.
    int GetText(int index, LPWSTR buffer) const { return (int)SendMessage(LB_GETTEXT, index, (LPARAM)buffer); }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return (int)SendMessage(LB_GETTEXTLEN, index); }
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    // For single-selection lists. -1 clears the selection and then returns LB_ERR although nothing
    // went wrong.
    int SetCurSel(int index) { return (int)SendMessage(LB_SETCURSEL, index); }
    int GetSel(int index) const { return (int)SendMessage(LB_GETSEL, index); }
    // For multiple-selection lists; an index of -1 applies select to all strings. The message
    // takes select first, the reverse of this signature.
    int SetSel(int index, BOOL select = TRUE) { return (int)SendMessage(LB_SETSEL, select, index); }
    int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
    // Fills items with at most max indexes and returns how many were written. GetSelCount gives
    // the size needed; in a single-selection list both return LB_ERR.
    int GetSelItems(int max, LPINT items) const { return (int)SendMessage(LB_GETSELITEMS, max, (LPARAM)items); }
    // Finds a string that begins with text, ignoring case. The search starts after startAfter and
    // wraps round to the top, so -1 searches the whole list from its first string.
    int FindString(int startAfter, LPCWSTR text) const { return (int)SendMessage(LB_FINDSTRING, startAfter, (LPARAM)text); }
    int FindStringExact(int startAfter, LPCWSTR text) const { return (int)SendMessage(LB_FINDSTRINGEXACT, startAfter, (LPARAM)text); }
    int SelectString(int startAfter, LPCWSTR text) { return (int)SendMessage(LB_SELECTSTRING, startAfter, (LPARAM)text); }
    // LB_ERR is -1, so stored data of -1 cannot be told from a bad index.
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(LB_SETITEMDATA, index, (LPARAM)data); }
    int GetItemHeight(int index) const { return (int)SendMessage(LB_GETITEMHEIGHT, index); }
    // index counts just with LBS_OWNERDRAWVARIABLE; otherwise it must be 0 and the height applies
    // to all items.
    int SetItemHeight(int index, UINT height) { return (int)SendMessage(LB_SETITEMHEIGHT, index, height); }
    int GetItemRect(int index, LPRECT rect) const { return (int)SendMessage(LB_GETITEMRECT, index, (LPARAM)rect); }
    int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
    int SetTopIndex(int index) { return (int)SendMessage(LB_SETTOPINDEX, index); }
    UINT ItemFromPoint(CPoint pt, BOOL& outside) const;
    // The list box does not work out the width of its strings. For the horizontal scroll bar of a
    // WS_HSCROLL list, give the widest one in pixels here.
    void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, extent); }

    // LBS_OWNERDRAW*: the items' look and height.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}
    // With LBS_OWNERDRAWFIXED the height is asked once, as the list box is created; with
    // LBS_OWNERDRAWVARIABLE it is asked for each item.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // For the drop-down styles the height of rect includes the opened list, not just the closed
    // box.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"COMBOBOX", nullptr, style, rect, parent, id);
    }
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int AddString(LPCWSTR text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)text); }
    int InsertString(int index, LPCWSTR text) { return (int)SendMessage(CB_INSERTSTRING, index, (LPARAM)text); }
    int DeleteString(UINT index) { return (int)SendMessage(CB_DELETESTRING, index); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetLBText(int index, LPWSTR buffer) const { return (int)SendMessage(CB_GETLBTEXT, index, (LPARAM)buffer); }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return (int)SendMessage(CB_GETLBTEXTLEN, index); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // Also puts the string into the edit or selection field; -1 clears it. The parent gets no
    // CBN_SELCHANGE for a change made this way.
    int SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, index); }
    int FindString(int startAfter, LPCWSTR text) const { return (int)SendMessage(CB_FINDSTRING, startAfter, (LPARAM)text); }
    int FindStringExact(int startAfter, LPCWSTR text) const { return (int)SendMessage(CB_FINDSTRINGEXACT, startAfter, (LPARAM)text); }
    int SelectString(int startAfter, LPCWSTR text) { return (int)SendMessage(CB_SELECTSTRING, startAfter, (LPARAM)text); }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(CB_SETITEMDATA, index, (LPARAM)data); }
    int GetItemHeight(int index) const { return (int)SendMessage(CB_GETITEMHEIGHT, index); }
    // An index of -1 sets the height of the selection field instead of that of the list items.
    int SetItemHeight(int index, UINT height) { return (int)SendMessage(CB_SETITEMHEIGHT, index, height); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    BOOL LimitText(int chars) { return (BOOL)SendMessage(CB_LIMITTEXT, chars); }
    // The start is in the low word and the end in the high word, so LOWORD and HIWORD take them
    // apart.
    DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
    // Packs both positions into 16 bits each, the form that GetEditSel returns. 0 and -1 select
    // all the text.
    BOOL SetEditSel(int start, int end) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
    int SetDroppedWidth(UINT width) { return (int)SendMessage(CB_SETDROPPEDWIDTH, width); }

    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}
    // Measures the selection field as well as the list: itemID is -1 for the field, so do not use
    // it as an index unchecked.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A scroll bar that is a window of its own. SB_CTL tells the scroll functions that m_hWnd is the
// bar itself and not a window with bars at its edges.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"SCROLLBAR", nullptr, style, rect, parent, id);
    }
    // The previous position.
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    // While the thumb is dragged this stays at the last position set; nTrackPos from GetScrollInfo
    // has the current one.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw); }
    void GetScrollRange(LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos); }
    // The caller fills in cbSize and, in fMask, the fields to be set. The result is the thumb's
    // position after the call.
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw); }
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const { return CWnd::GetScrollInfo(SB_CTL, info, mask); }
    // The highest position reachable with the page size taken into account, which is lower than
    // the range's maximum when the page is larger than 1.
    int GetScrollLimit() const;
    void ShowScrollBar(BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
};
