// CHTMLListCtrl: a vertical list of items of different heights, scrolled by
// pixels. An item's text is plain text, a file path shortened to fit, or a
// small subset of HTML (bold, italic, underline, sub- and superscript,
// coloured fonts, line and paragraph breaks). Items may carry a check box
// and a picture; clicks, selection and check changes go to the parent as
// WM_NOTIFY with an HTMLLIST_NOTIFY.
#pragma once
#include "classlib/CommonControls.h"
#include "controls/HtmlListItem.h"
#include <map>
#include <memory>
#include <vector>

// List style bits (SetExtendedStyle).
enum : DWORD {
    HTMLLIST_STYLE_CHECKBOX = 0x01,
    HTMLLIST_STYLE_GRIDLINES = 0x02,
    HTMLLIST_STYLE_IMAGES = 0x04,
};

// Notification codes.
enum : UINT {
    HTMLLIST_SELCHANGED = 1,
    HTMLLIST_LBUTTONDOWN = 2,
    HTMLLIST_RBUTTONDOWN = 3,
    HTMLLIST_LBUTTONDBLCLK = 4,
    HTMLLIST_CHECKCHANGED = 5,
};

// Sent with WM_NOTIFY; valid only while the send lasts.
struct HTMLLIST_NOTIFY {
    NMHDR hdr;
    int nItemNo;          // -1: none
    CString sItemText;
    DWORD_PTR lItemData;
    int bChecked;
};

class CHTMLListCtrl : public CWnd {
    DECLARE_DYNAMIC(CHTMLListCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CHTMLListCtrl();
    ~CHTMLListCtrl() override;

    BOOL Create(CWnd* parent, const RECT& rect, UINT id,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP);

    // The pictures of HTMLLIST_STYLE_IMAGES (not owned).
    void SetImageList(CImageList* images) { m_pImageList = images; }
    void SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const { return m_dwExtendedStyle; }

    // Appends an item (height 0: measured, and measured again on resizing);
    // the new item's index.
    int InsertItem(LPCWSTR text, int image = 0, int kind = HTMLLIST_KIND_TEXT, int height = 0);
    void DeleteAllItems();
    int GetItemCount() const { return m_nListItems; }
    // The item of that id, or none.
    const HTMLLIST_ITEM* GetItem(int id) const;

    void SetItemCheck(int id, int checked);
    int GetItemCheck(int id) const;
    void SetItemImage(int id, int image);
    CRect GetItemRect(int id) const;
    void EnsureVisible(int id);
    int GetSelectedItem() const { return m_nSelItem; }

    // Draws the text's HTML subset into rect (null: from the current position
    // to the right edge of the device), or with DT_CALCRECT measures it into
    // rect; the y offset of the last line.
    virtual int DrawHTML(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format);
    // An item's height for that width.
    int CalcItemHeight(const CString& text, int kind, int image, int width);

protected:
    virtual void DrawItem(CDC* dc, CRect rect, HTMLLIST_ITEM* item, BOOL selected);
    // The list's font from here on (owned; null keeps the one it has).
    void UseListFont(HFONT font);
    // The check boxes from a strip of 16 x 16 images on magenta: 0 empty, 1 ticked.
    void UseCheckBoxStrip(HBITMAP strip);
    // How far below an item's top its picture is drawn.
    void SetPictureTop(int top) { m_nPictureTop = top; }

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnRButtonDown(UINT flags, CPoint pt);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    UINT OnGetDlgCode();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnDestroy();

private:
    HTMLLIST_ITEM* Find(int id) const;
    void RecalcItems();
    void ResetScrollBar();
    // The highest scroll position.
    int ScrollLimit() const;
    void ScrollTo(int pos);
    void SendNotify(UINT code, int index);
    void MoveSelection(int index);
    void ToggleCheck(HTMLLIST_ITEM* item);
    // The width HTMLLIST_STYLE_IMAGES reserves before an item's text (0: none).
    int ReservedPictureWidth() const;

    std::vector<std::unique_ptr<HTMLLIST_ITEM>> m_listItems;
    std::map<int, HTMLLIST_ITEM*> m_mapItems;
    int m_nListItems = 0;
    UINT m_nControlID = 0;
    int m_nTotalHeight = 0;
    int m_nWndWidth = 0;
    int m_nWndHeight = 0;
    CFont m_font;
    COLORREF m_clrSelectedItem = RGB(255, 255, 255);
    int m_nSelItem = -1;
    BOOL m_bHasFocus = FALSE;
    DWORD m_dwExtendedStyle = 0;
    CImageList m_checkImages;
    CImageList* m_pImageList = nullptr;
    int m_nPictureTop = 4;
};
