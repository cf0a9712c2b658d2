// CXComboList: the drop-down of a combo cell of the cell list (CXListCtrl): a
// pop-up with a list box of the cell's choices and its own vertical scroll
// bar under the cell. It tells the list control only through four registered
// messages (Enter, Escape, a key that moved the choice, a click), and the
// list control answers each by a short timer, so that the pop-up is never
// read or destroyed inside its own message handling.
#pragma once
#include "classlib/Controls.h"

class CXListCtrl;

class CXComboList : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    static const UINT WM_XCOMBOLIST_VK_RETURN;
    static const UINT WM_XCOMBOLIST_VK_ESCAPE;
    static const UINT WM_XCOMBOLIST_KEYDOWN;
    static const UINT WM_XCOMBOLIST_LBUTTONUP;

    explicit CXComboList(CXListCtrl* parent);
    ~CXComboList() override;

    // Gives the list box the focus; the first time, also lays the pop-up out
    // for a scroll bar of that width. 0 without a list box.
    int SetActive(int scrollBarWidth);
    LRESULT SendRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL PreTranslateMessage(MSG* msg) override;

    CListBox m_ListBox;
    CScrollBar m_wndSBVert;

protected:
    int OnCreate(LPCREATESTRUCTW cs);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnKillFocus(CWnd* newFocus);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);

private:
    void MoveScroll(int position);

    CXListCtrl* m_pParent;
    int m_nCount = 0;
    BOOL m_bFirstTime = TRUE;
};
