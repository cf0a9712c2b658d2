// CLoomwatchTreeCtrl: the tree-list as a dialog uses it. Over a placeholder
// control of the dialog (the frame) it creates the header, the tree-list and
// a horizontal scroll bar, lays them out, scrolls the columns sideways and
// offers the rows: category rows with their entry rows beneath.
#pragma once
#include "controls/NewTreeListCtrl.h"
#include <memory>

// The pictures of a family of the tree-list, by resource id of the resource
// handle's module: the check boxes' strip (16-pixel cells) and the entry icons
// by image index.
struct TreeListPictures {
    UINT checkBoxes;
    const UINT* icons;
    size_t iconCount;
};

class CLoomwatchTreeCtrl : public CObject {
    DECLARE_DYNAMIC(CLoomwatchTreeCtrl)
public:
    // The windows' identifiers.
    enum { kHeaderId = 6000, kTreeListId = 6001, kScrollBarId = 6003 };

    // Keeps the frame (a window of the dialog, not owned); no window is made yet.
    explicit CLoomwatchTreeCtrl(CWnd* frame);
    // A family's own tree-list and pictures.
    CLoomwatchTreeCtrl(CWnd* frame, std::unique_ptr<CNewTreeListCtrl> treeList, const TreeListPictures& pictures);
    ~CLoomwatchTreeCtrl() override;

    // Creates header, tree-list and scroll bar over the frame.
    void InitializeTreeCtrl();
    // Alignment 0 left, 1 right, 2 centre; width -1 keeps the header's.
    int InsertColumn(int column, LPCWSTR heading, int alignment = 0, int width = -1);
    // Recomputes the columns width, the scroll bar and the layout.
    void ResetScrollBar();

    // A category row: bold, checked, columns 1 to 7 empty, column 8 the level.
    HTREEITEM InsertParent(LPCWSTR name, int level, LPCWSTR unused = L"");
    // An entry row under parent with the texts as columns 1 to 6.
    HTREEITEM InsertChild(HTREEITEM parent, LPCWSTR text1, LPCWSTR text2, LPCWSTR text3, LPCWSTR text4,
                          LPCWSTR text5, LPCWSTR text6, int image);
    // An entry row with five texts and two flags (columns 6 and 7); the parent is expanded.
    HTREEITEM InsertChild(HTREEITEM parent, LPCWSTR text1, LPCWSTR text2, LPCWSTR text3, LPCWSTR text4,
                          LPCWSTR text5, BYTE flag1, BYTE flag2, int image);

    HTREEITEM FindParentItem(LPCWSTR text);
    CString GetItemText(HTREEITEM item, int column);
    CString GetItemTextAt(int index, int column);
    BOOL GetCheck(HTREEITEM item);
    BOOL SetCheckAll(BOOL check, HTREEITEM item = nullptr);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    HTREEITEM GetRootItem();
    HTREEITEM GetChildItem(HTREEITEM item);
    HTREEITEM GetNextItem(HTREEITEM item, UINT code);
    BOOL ItemHasChildren(HTREEITEM item);
    int GetItemCount();
    CNewTreeListCtrl& GetTreeCtrl() { return m_treeList; }
    void SetHeaderRedrawParent(BOOL redraw);

    // The dialog forwards its WM_SIZE and WM_HSCROLL here.
    void OnSize();
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);

    BOOL IsInitialized() const { return m_initialized; }

protected:
    // Where the guard of this family writes (null: the program log) and the
    // class its lines name.
    GuardSink m_guardSink = nullptr;
    LPCWSTR m_logClass = L"CLoomwatchTreeCtrl::";

private:
    // TRUE when the tree shows its vertical scroll bar.
    BOOL VerticalScrollVisible();
    // The window rectangle of a window in the dialog's client coordinates.
    CRect InDialog(CWnd& wnd) const;
    CWnd* GetDialog() const { return m_frame->GetParent(); }
    void LoadImages();
    void PlaceHeader(int left, int width);

    CWnd* m_frame;
    // The image lists outlive the tree that shows them.
    CImageList m_checkBoxes;
    CImageList m_categoryIcons;
    TreeListPictures m_pictures;
    std::unique_ptr<CNewTreeListCtrl> m_ownTreeList;
    CNewTreeListCtrl& m_treeList;
    BOOL m_initialized = FALSE;
};
