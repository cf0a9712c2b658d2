// CNewHeaderCtrl: the tree-list's header. It owner-draws its first column,
// keeps tracked columns at least 50 pixels wide and, in the registry cleaner's
// details and recover-backup dialogs, sorts the rows when its first column is
// clicked and keeps the tree-list's columns width in step with its own.
#pragma once
#include "classlib/CommonControls.h"

class CNewTreeListCtrl;
class CLoomwatchTreeCtrl;

class CNewHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CNewHeaderCtrl)
public:
    // The narrowest a column can be tracked to.
    static const int kMinTrackWidth = 50;

    // The tree-list under this header and the frame that lays both out.
    void SetTreeList(CNewTreeListCtrl* treeList, CLoomwatchTreeCtrl* frame);

    // Gives the column the owner-draw format and repaints the header.
    void SetOwnerDrawColumn(int column);
    // When on, the dialog is repainted after each release of the left button.
    void SetRedrawParent(BOOL redraw);

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnBeginTrack(NMHDR* header, LRESULT* result);
    void OnTrack(NMHDR* header, LRESULT* result);
    void OnEndDrag(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The dialog under whose frame the header lies: the header's grandparent.
    CWnd* GetDialog() const;
    // TRUE in the details and the recover-backup dialog.
    BOOL IsSortingDialog() const;
    // Resumes the tree-list's columns width and scroll bar when the header's differs.
    void SyncColumnsWidth();

    BOOL m_sortDirection = TRUE;
    BOOL m_redrawParent = FALSE;
    int m_trackedColumn = -1;   // the column whose border is being dragged
    CNewTreeListCtrl* m_treeList = nullptr;
    CLoomwatchTreeCtrl* m_frame = nullptr;
};
