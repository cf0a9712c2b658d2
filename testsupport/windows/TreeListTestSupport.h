// The tree-list's test fixture: a dialog-like host, the frame placeholder
// over which CLoomwatchTreeCtrl builds its windows, and the mouse helpers.
#pragma once
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/LoomwatchTreeCtrl.h"
#include <vector>

namespace treelisttests {

// The placeholder control: it records the messages the tree-list sends it.
class RecordingFrame : public CStatic {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> received;

protected:
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()
};

// A host window with the caption of a dialog, a 400 x 250 frame at (10, 10)
// and the tree-list initialised over it.
struct TreeListHost {
    explicit TreeListHost(LPCWSTR caption = L"Tree-list", bool initialize = true);
    CWnd dialog;
    RecordingFrame frame;
    CLoomwatchTreeCtrl treeList{&frame};
    CNewTreeListCtrl& tree() { return treeList.GetTreeCtrl(); }
    CNewHeaderCtrl& header() { return tree().GetHeader(); }
    CScrollBar& bar() { return tree().GetHorizontalScrollBar(); }
};

// An entry row under parent with text as column 1 and the other columns empty.
HTREEITEM AddEntry(CLoomwatchTreeCtrl& treeList, HTREEITEM parent, LPCWSTR text);
// A root row whose column 5 holds column5, made as the recover dialogs make theirs.
HTREEITEM AddRootWithColumn5(CNewTreeListCtrl& tree, LPCWSTR name, LPCWSTR column5);

// A press and release of the left button at pt of the window. The release is
// queued first: the tree view waits for it inside its handling of the press.
void Click(CWnd& wnd, CPoint pt);
void DoubleClick(CWnd& wnd, CPoint pt);
// The first x of the row at which the tree view's hit test gives flag, or -1.
int FindHit(CTreeCtrl& tree, HTREEITEM item, UINT flag);
// The colour at pt of the window's client area, as it is on the screen now.
COLORREF PixelAt(CWnd& wnd, CPoint pt);
// The header item's width as the header holds it.
int HeaderWidth(CHeaderCtrl& header, int column);
void SetHeaderWidth(CHeaderCtrl& header, int column, int width);

} // namespace treelisttests
