// CPageDialog: the base of the module pages, child dialogs of the view. Every
// page paints the same frame around its content: the title band at the top
// (pictures 713, 712 and 711 of the library), the two bottom corner pieces
// (708, 709) and three grey lines joining them, with the page's title static
// in the band. At the start of every paint the page takes its size from the
// work area the frame measured at its creation, lays out the frame pieces and
// its own controls in one deferred batch, and paints; the background is not
// erased, the page paints its whole client area itself.
//
// Enter and Escape never end a page: the frame's key filter takes their key
// messages, and OK and Cancel do nothing here.
#pragma once
#include "classlib/Afx.h"

namespace suite {

// The frame's controls in each page's template.
inline constexpr UINT IDC_PAGE_FRAME_TOP_LEFT = 713;
inline constexpr UINT IDC_PAGE_FRAME_TOP_STRIP = 714;
inline constexpr UINT IDC_PAGE_FRAME_TOP_RIGHT = 711;
inline constexpr UINT IDC_PAGE_FRAME_BOTTOM_LEFT = 715;
inline constexpr UINT IDC_PAGE_FRAME_BOTTOM_RIGHT = 716;
inline constexpr UINT IDC_PAGE_TITLE_STATIC = 1051;
inline constexpr COLORREF kPageFrameLine = RGB(192, 192, 192);

class CPageDialog : public CDialog {
public:
    CPageDialog() = default;
    ~CPageDialog() override = default;

    // The page's size for a work area: 220 narrower and 50 lower.
    static SIZE PageSizeFor(SIZE workArea);
    // The frame pieces' rectangles for a client rectangle, by control id; the
    // title keeps its bottom edge (titleBottom).
    static RECT FramePieceRect(UINT id, const RECT& client, int titleBottom = 0);

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    // Sizes the page, lays out the frame and the page's controls, then paints
    // the background, the frame's lines and the page's own drawing.
    void OnPaint();
    void OnOK() override {}
    void OnCancel() override {}

    // The id of the page's title static (1051 on most pages).
    virtual UINT TitleControlId() const { return IDC_PAGE_TITLE_STATIC; }
    // Moves the page's own controls, relative to client, into the batch.
    virtual void PlaceControls(HDWP& batch, const RECT& client) { (void)batch, (void)client; }
    // The page's drawing over its background and frame.
    virtual void PaintContent(HDC dc, const RECT& client) { (void)dc, (void)client; }
    // The page's background colour.
    virtual COLORREF BackgroundColour() const;
    // Moves one child into the batch (nothing when the page has no such child).
    void Place(HDWP& batch, UINT id, int x, int y, int width, int height);

    DECLARE_MESSAGE_MAP()

private:
    void SizeAndLayOut(RECT& client);
};

} // namespace suite
