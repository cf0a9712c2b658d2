// CMenuXP: a popup menu whose items the menu draws itself: an icon in a square
// column at the left, the text in the system menu font (the default item in
// bold), separators as etched lines, disabled items with an embossed icon and
// shadowed text, checked items without an icon with the check mark. Each item
// carries a record (CMenuXPText, CMenuXPSeparator) the menu owns; items whose
// data is not one of its own records are neither measured, drawn nor deleted.
//
// The window that tracks the popup hands its WM_MEASUREITEM and WM_DRAWITEM
// for menus (ODT_MENU) to MeasureItem and DrawItem.
#pragma once
#include "classlib/Dc.h"
#include "classlib/Gdi.h"
#include "classlib/Menu.h"
#include <memory>
#include <vector>

class CMenuXPItem {
public:
    static constexpr DWORD kTag = 0x0505A0A0;
    virtual ~CMenuXPItem();

    DWORD m_dwMagicNum = kTag;
    UINT m_dwID = 0;
    bool m_bSeparator = false;
    bool m_bSideBar = false;
    bool m_bButtonOnly = false;
    CString m_strText;     // "&" marks the mnemonic; an accelerator text follows a tab
    HICON m_hIcon = nullptr;  // owned
    int m_nSize = 16;      // icon size in pixels
};

class CMenuXPText : public CMenuXPItem {
public:
    CMenuXPText(UINT id, LPCWSTR text, HICON icon = nullptr);
};

class CMenuXPSeparator : public CMenuXPItem {
public:
    CMenuXPSeparator();
};

class CMenuXP : public CMenu {
public:
    CMenuXP();
    ~CMenuXP() override;

    // Appends item as an owner-drawn command; the menu owns item from here on,
    // also when appending fails. accelerator is accepted and not shown.
    BOOL AppendODMenu(UINT flags, CMenuXPItem* item, ACCEL* accelerator = nullptr);
    BOOL AppendSeparator();
    // Removes every record of the menu's items.
    void Clear();

    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
    virtual void DrawItem(LPDRAWITEMSTRUCT draw);
    // The answer to WM_MENUCHAR for a key pressed in the open menu: the item
    // whose text marks that letter with "&" is chosen (MNC_EXECUTE); 0 when
    // none does. The system cannot see the texts of owner-drawn items.
    LRESULT MenuChar(wchar_t key) const;

    // The record of an item's data when it is one of this menu's, else null.
    const CMenuXPItem* OwnItem(ULONG_PTR data) const;

    // A 32-bit bottom-up bitmap filled from start to end in at most 256 steps:
    // direction 0 by rows, 2 by columns, 1 and 3 in diagonal bands rising or
    // falling from left to right. One step is start alone.
    static HBITMAP CreateGradientBMP(COLORREF start, COLORREF end, int width, int height, int direction, int steps);
    // The colour of step index of steps from start to end.
    static COLORREF GradientStep(COLORREF start, COLORREF end, int index, int steps);

    bool m_bBreak = false;     // the next item starts a new column
    bool m_bBreakBar = false;  // ... with a dividing bar

protected:
    virtual void DrawBackGround(CDC* dc, CRect rect, BOOL selected, BOOL disabled);
    virtual void DrawButton(CDC* dc, CRect rect, BOOL selected, BOOL disabled, BOOL checked);
    virtual void DrawIcon(CDC* dc, CRect rect, HICON icon, BOOL selected, BOOL disabled);
    virtual void DrawSideBar(CDC* dc, CRect rect, HICON icon, const CString& text);
    virtual void DrawText(CDC* dc, CRect rect, const CString& text, BOOL selected, BOOL disabled, BOOL bold);
    virtual void DrawCheckMark(CDC* dc, CRect rect, BOOL selected);
    virtual void DrawMenuText(CDC* dc, CRect rect, const CString& text, COLORREF color);
    virtual void DrawIconArea(CDC* dc, CRect rect, BOOL selected, BOOL disabled, BOOL checked);
    void FillRect(CDC* dc, const CRect& rect, COLORREF color);
    void DrawEmbossed(CDC* dc, HICON icon, const CRect& rect, BOOL color);

    CFont m_fontMenu;
    COLORREF m_clrBackGround, m_clrSelectedBar, m_clrText, m_clrSelectedText, m_clrDisabledText;
    COLORREF m_clrSideBarStart = RGB(0, 0, 0xC0), m_clrSideBarEnd = RGB(0, 0, 0);
    COLORREF m_clrIconArea;

private:
    BOOL Append(UINT flags, std::unique_ptr<CMenuXPItem> item);

    std::vector<std::unique_ptr<CMenuXPItem>> m_items;
};
