// COutlook2Ctrl: the navigation bar down the left side of the module frame.
// It shows the module's pages as command links grouped into folders, items
// (an item without a name is a separator) and sub-items, and opens a page by
// sending the sub-item's command id to the application's main window
// (WM_COMMAND, wParam = id, lParam = the bar); without a main window the
// command goes to the bar's owner. The first paint opens the first page by
// itself. The bar paints everything itself through a COMemDC; its folder
// pictures follow the module type of the suite's UI context.
//
// The owner answers what state a sub-item is in (a checked sub-item is drawn
// on the button face and sends no command when clicked) by implementing
// CNavCommandOwner.
#pragma once
#include "classlib/Wnd.h"
#include <memory>
#include <vector>

namespace suite {

struct COL2SubItem {
    CString name;
    HICON icon = nullptr;    // loaded again at every draw; destroyed with the sub-item
    CRect rect;              // hit area, empty unless drawn at the last paint
    UINT commandId = 0;      // the low word of WM_COMMAND's wParam
    UINT state = 0;          // the bits of the last state query
    ~COL2SubItem();
};

struct COL2Item {
    CString name;            // empty: a separator
    CRect rect;
    std::vector<std::unique_ptr<COL2SubItem>> subItems;
};

struct COL2Folder {
    CString name;
    CRect rect;              // the folder button
    std::vector<std::unique_ptr<COL2Item>> items;
};

// The state query about one sub-item, answered by the owner's update handler.
class COL2CCmdUI {
public:
    enum : UINT { kEnabled = 0x1, kChecked = 0x2, kRadio = 0x4 };

    explicit COL2CCmdUI(COL2SubItem* subItem) : m_pSubItem(subItem), m_nID(subItem->commandId) {}
    virtual ~COL2CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCWSTR text);

    COL2SubItem* m_pSubItem;
    UINT m_nID;
    UINT m_nState = 0;
};

// What a window owning a navigation bar implements to answer state queries.
class CNavCommandOwner {
public:
    virtual ~CNavCommandOwner() = default;
    virtual void OnUpdateNavCommand(COL2CCmdUI& query) = 0;
};

// The folder pictures of a module type: normal, and selected or hovered.
struct NavFolderBitmaps {
    UINT normal;
    UINT selected;
};
NavFolderBitmaps NavFolderBitmapsFor(int moduleType);

class COutlook2Ctrl : public CWnd {
    DECLARE_DYNAMIC(COutlook2Ctrl)
    DECLARE_MESSAGE_MAP()
public:
    // Hit test results.
    enum : int { kHitNothing = 0, kHitFolder = 1, kHitItem = 2, kHitSubItem = 4 };
    static constexpr UINT kControlId = 100;
    static constexpr int kDefaultWidth = 200;
    static constexpr int kTitleHeight = 35;
    static constexpr int kRightStrip = 4;
    static constexpr int kFolderHeight = 30;
    static constexpr int kItemHeight = 18;
    static constexpr int kSubItemHeight = 17;
    // The space above every item but the first, and the height a separator takes.
    static constexpr int kItemGap = 7;
    static constexpr int kSeparatorStep = 8;
    static constexpr UINT kIconSelected = 9378;
    static constexpr UINT kIconNormal = 9334;
    // The colours of the selected folder's and sub-item's text.
    static constexpr COLORREF kSelectedText = RGB(170, 1, 4);

    // Reads the width from the application profile ("Settings", "OutbarSize").
    COutlook2Ctrl();
    // Writes the width back to the profile.
    ~COutlook2Ctrl() override;

    BOOL Create(CWnd* parent);

    int AddFolder(LPCWSTR name);
    int AddFolderItem(LPCWSTR name);
    int AddSubItem(LPCWSTR name, UINT commandId);
    void SetSelFolder(int folder);
    int HitTest(CPoint point, int& folder, int& item, int& subItem) const;
    COL2SubItem* GetSubItem(int folder, int item, int subItem) const;

    // The frame lays the bar out at this size (full height).
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) const;
    // Asks the owner about every sub-item of the selected folder and redraws
    // those whose state changed.
    void OnUpdateCmdUI();

    int GetWidth() const { return m_nWidth; }
    void SetWidth(int width) { m_nWidth = width < 4 ? 4 : width; }
    int GetSelFolder() const { return m_nSelFolder; }
    int GetSelItem() const { return m_nSelItem; }
    int GetSelSubItem() const { return m_nSelSubItem; }
    int GetFolderCount() const { return (int)m_folders.size(); }
    const CRect& GetItemArea() const { return m_rcItems; }
    CWnd* GetBarOwner() const;

    virtual void DrawFolder(CDC* dc, int folder, CRect rect, BOOL selected, BOOL hover);
    virtual void DrawItem(CDC* dc, int folder, CRect rect, int item);
    virtual void DrawSubItem(CDC* dc, int folder, int item, int subItem, CRect rect, BOOL hover);
    virtual void SetDefaultColors();

    COLORREF m_crTitleBack = 0;
    COLORREF m_crTitleText = 0;
    COLORREF m_crSubItemText = 0;
    COLORREF m_crSlideBack = 0;

protected:
    int OnCreate(LPCREATESTRUCTW cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

private:
    void EmptyHitAreas();
    void LoadFolderBitmaps();
    // Draws the folder buttons from the last up, lowering rect.bottom.
    void DrawFolders(CDC* dc, CRect& rect);
    // Draws the selected folder's items and sub-items into rect.
    void DrawItems(CDC* dc, const CRect& rect);
    void DrawShadedItemArea(CDC* dc, const CRect& rect);
    void PlaySlideIn();
    UINT QueryState(COL2SubItem* subItem);
    void SendCommand(COL2SubItem* subItem);
    void SendFirstCommand(int folder);
    void RedrawFolder(int folder, BOOL hover);
    void RedrawSubItem(int folder, int item, int subItem, BOOL hover);
    BOOL CursorInside(const CRect& rect) const;

    int m_nWidth = kDefaultWidth;
    CRect m_rcSplitter;
    HCURSOR m_hHandCursor = nullptr;
    COL2SubItem* m_pHoverSubItem = nullptr;
    int m_nHoverSubFolder = -1;
    int m_nHoverSubItemItem = -1;
    int m_nHoverSubItemIndex = -1;
    CRect m_rcItems;
    int m_nHoverFolder = -1;
    CString m_strCaption;
    std::vector<std::unique_ptr<COL2Folder>> m_folders;
    int m_nSelFolder = 0;
    int m_nSelItem = 0;
    int m_nSelSubItem = 0;
    CFont m_folderFont;
    CFont m_subItemFont;
    CFont m_hoverFont;
    CFont m_captionFont;
    CFont m_selectedSubItemFont;
    CBitmap m_normalBitmap;
    CBitmap m_selectedBitmap;
    bool m_bAutoOpened = false;
    HWND m_hOwner = nullptr;
};

}  // namespace suite
