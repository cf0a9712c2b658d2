// CXHeaderCtrl: the column header of the cell list (CXListCtrl). Every column
// is drawn flat on the button face: an optional image of the header's image
// list at the left (images 1 and 2 are the list's unchecked and checked
// column check box; image 0 means none), an optional bitmap at the right and
// a bold, centred, black title ending in an ellipsis; etched separators
// between the columns and a raised frame around them. Double-buffered.
#pragma once
#include "classlib/CommonControls.h"
#include "classlib/Dc.h"

class CXHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CXHeaderCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CXHeaderCtrl();
    ~CXHeaderCtrl() override = default;

    // Type 1 the spacing, 2 two sizes (low and high word), 3 the border flag,
    // 4 a kept flag; 1, or 0 for any other type (nothing changes).
    int ModifyProperty(WPARAM type, LPARAM value);
    int GetSpacing() const { return m_nSpace; }

    void DrawCtrl(CDC* dc);
    virtual void DrawItem(CDC* dc, CRect rect, LPHDITEMW item);
    // Owner-drawn items: nothing is drawn.
    void DrawItem(LPDRAWITEMSTRUCT) override {}
    int DrawImage(CDC* dc, CRect rect, LPHDITEMW item, BOOL right);
    int DrawBitmap(CDC* dc, CRect rect, LPHDITEMW item, CBitmap* bitmap, BITMAP* info, BOOL right);
    int DrawText(CDC* dc, CRect rect, LPHDITEMW item);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    LRESULT OnLayout(WPARAM wParam, LPARAM lParam);

private:
    void ReadColours();

    BOOL m_bDoubleBuffer = TRUE;
    int m_nSpace = 6;
    CSize m_sizeImage{0, 0};
    short m_sizeExtra[2] = {8, 8};
    BOOL m_bBorder = FALSE;
    BOOL m_bKept = FALSE;
    COLORREF m_cr3DHighLight = 0, m_cr3DShadow = 0, m_cr3DFace = 0, m_crText = 0;
};
