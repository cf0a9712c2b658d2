// CSkinButtonBase: what the skinned buttons (CxSkinButton, CxSkinButtonNew,
// CxSkinButtonGreen) share: the faces and the mask, the region cut from the
// mask, the drawing, the check state and the mouse and keyboard handling.
// A variant picks its radio-info message, its disabled caption colours,
// whether its guard writes to the program log, and whether it maps
// WM_MOUSEMOVE (the hover look).
#pragma once
#include "classlib/CommonControls.h"
#include "classlib/Controls.h"
#include "classlib/Dc.h"
#include "classlib/Gdi.h"
#include "foundation/logs/Guard.h"

// A caption colour: a system colour (sysColor >= 0) or a fixed one.
struct SkinCaptionColor {
    int sysColor;
    COLORREF fixed;
    COLORREF Get() const { return sysColor >= 0 ? ::GetSysColor(sysColor) : fixed; }
};

struct SkinButtonVariant {
    UINT radioInfoMessage;      // posted to the other members of a radio group
    SkinCaptionColor disabled1; // the disabled caption, drawn first
    SkinCaptionColor disabled2; // and drawn again over it
    LPCWSTR logClass;           // "CxSkinButton::" for the logged guard; null: silent
};

class CSkinButtonBase : public CButton {
    DECLARE_DYNAMIC(CSkinButtonBase)
public:
    enum Kind { kPush = 0, kCheckBox = 2, kRadio = 4 };

    explicit CSkinButtonBase(const SkinButtonVariant& variant);
    ~CSkinButtonBase() override;

    // Faces by resource id (0: none) of the resource handle's module. A face
    // that does not load stays empty (drawing falls back). Draw mode is clamped
    // to 0-2 and a negative focus margin is 0. A mask (white: transparent)
    // becomes the window's region; in draw mode 0 the window takes its size.
    // The ids given stay on the window for a test to read (SkinIdsProperty.h).
    void SetSkin(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask,
                 short drawMode = 1, short border = 0, short focusMargin = 0);

    // Gives the window the size of its normal face (for buttons without a mask).
    void SizeToFace();

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

    // Written by the windows after SetSkin.
    BOOL m_bDrawText = TRUE;          // clear: no caption
    BOOL m_bOffsetWhenPressed = TRUE; // the caption moves 1 px right and down while pressed

protected:
    // The faces from module (null: the resource handle's module); with
    // stopOnFailure, a face that does not load ends the load there.
    void LoadSkin(HINSTANCE module, bool stopOnFailure, UINT normal, UINT down, UINT over,
                  UINT disabled, UINT focus, UINT mask, short drawMode, short border, short focusMargin);
    void PreSubclassWindow() override;

    void DrawBitmap(CDC* dc, HBITMAP bitmap, CRect rect, int drawMode);
    void FillWithBitmap(CDC* dc, HBITMAP bitmap, CRect rect);
    HRGN CreateRgnFromBitmap(HBITMAP bitmap, COLORREF transparent);
    int GetBitmapWidth(HBITMAP bitmap);
    int GetBitmapHeight(HBITMAP bitmap);
    void RelayEvent(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnKillFocus(CWnd* newWnd);
    void OnSetFocus(CWnd* oldWnd);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnMouseLeave();
    LRESULT OnRadioInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDialogCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnBMSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnBMGetCheck(WPARAM wParam, LPARAM lParam);

    // The body under the variant's guard: "Exception caught in <class>::<operation>".
    template <class R, class Body>
    R Guard(LPCWSTR operation, R neutral, Body&& body) noexcept
    {
        if (m_variant.logClass)
            return Guarded({m_variant.logClass, operation}, std::move(neutral), std::forward<Body>(body));
        return Unlogged(std::move(neutral), std::forward<Body>(body));
    }
    template <class Body>
    void Guard(LPCWSTR operation, Body&& body) noexcept
    {
        Guard(operation, 0, [&] { body(); return 0; });
    }

    // The caption part of DrawItem, in the rectangle T and the DC's colour.
    // The bottom and raised formats move T even when the caption goes below.
    void DrawCaption(CDC* dc, const CString& text, CRect& caption);
    void DrawCaptionBelow(CDC* dc, const CString& text, CRect caption, COLORREF color);
    // The pushed look follows the cursor while the left button is held; TRUE when it changed.
    BOOL SyncPushedState(POINT screenPoint);
    void FreeFaces();

    const SkinButtonVariant m_variant;
    BOOL m_bCheck = FALSE;
    int m_nKind = kPush;
    UINT m_nTextFormat = DT_CENTER | DT_VCENTER;
    BOOL m_bHover = FALSE;
    BOOL m_bLButtonDown = FALSE;
    CToolTipCtrl m_tooltip;
    // The faces, shared with every button of the program that shows the same
    // picture (SharedSkinBitmaps.h): read only, never deleted here.
    HBITMAP m_bNormal = nullptr, m_bDown = nullptr, m_bDisabled = nullptr, m_bMask = nullptr,
            m_bOver = nullptr, m_bFocus = nullptr;
    short m_nFocusRectMargin = 0;
    COLORREF m_textColor = RGB(17, 31, 118);
    COLORREF m_downTextColor = RGB(255, 255, 255);
    COLORREF m_overTextColor = RGB(255, 255, 255);
    HRGN m_hClipRgn = nullptr;      // the window owns it once set
    int m_nBorder = 0;
    short m_nDrawMode = 1;          // 0 plain, 1 stretch, 2 tile
    BOOL m_bCaptionBelow = FALSE;
    BOOL m_bRaiseText = FALSE;

    DECLARE_MESSAGE_MAP()
};
