// The main window's look, shared by the window and its pages: its colours,
// the skin of its detail links, one batch of control moves and the measures
// of the client area that the places follow.
#pragma once
#include "classlib/Afx.h"
#include "controls/xSkinButton.h"

inline constexpr COLORREF kCaptionGrey = RGB(95, 95, 95);
inline constexpr COLORREF kLabelGrey = RGB(116, 116, 116);
inline constexpr COLORREF kModuleGrey = RGB(143, 143, 143);
inline constexpr COLORREF kNearBlack = RGB(9, 8, 8);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// The same face for every state.
void OneFaceSkin(CxSkinButton& button, UINT face, UINT mask);
// A "Detail", "Show Details" or "Show Report" link.
void DetailLinkSkin(CxSkinButton& button, UINT face, UINT mask, CFont* font);

// The size of the window's control of that id.
CSize ControlSize(CWnd& window, int id);

// One deferred batch of moves of a window's controls, applied together.
class CControlMoves {
public:
    explicit CControlMoves(CWnd& parent) : m_parent(parent), m_batch(BeginDeferWindowPos(100)) {}
    ~CControlMoves();
    CControlMoves(const CControlMoves&) = delete;
    CControlMoves& operator=(const CControlMoves&) = delete;
    // A size of -1 keeps the control's own.
    void Move(int id, int x, int y, CSize size = CSize(-1, -1));

private:
    CWnd& m_parent;
    HDWP m_batch;
};

// The client area's measures the places follow.
struct MainLayoutMeasures {
    int W = 0, H = 0; // the client area
    int Wn = 0;       // the navigation column
    int q = 0;        // a quarter of the boost page's rows' height
    bool dpi120 = false;
};
MainLayoutMeasures MeasureMainLayout(CWnd& window);
