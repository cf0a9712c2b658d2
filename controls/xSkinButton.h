// CxSkinButton: the owner-drawn button of the suite's windows. It paints
// itself from bitmap resources (normal, pressed, hovered, disabled and focused
// faces), cuts its window to the shape of a mask bitmap and draws its caption
// over the face. Push button, check box or radio button by its style; the
// check state is its own.
#pragma once
#include "controls/SkinButtonBase.h"

class CxSkinButton : public CSkinButtonBase {
    DECLARE_DYNAMIC(CxSkinButton)
public:
    // Posted to the other buttons of a radio group when one is checked.
    static constexpr UINT kRadioInfoMessage = WM_USER + 0x100;

    CxSkinButton();
    ~CxSkinButton() override = default;

    // Faces from the program's resources; the normal, down and over ids are
    // remembered for SetSelected.
    void SetSkin(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask,
                 short drawMode = 1, short border = 0, short focusMargin = 0);
    // Faces from module's resources; stops at the first face that does not
    // load (the rest stay empty, mode, border, margin and region unchanged).
    void SetSkin(HINSTANCE module, UINT normal, UINT down, UINT over, UINT disabled, UINT focus,
                 UINT mask, short drawMode = 1, short border = 0, short focusMargin = 0);

    // The previous normal colour.
    COLORREF SetTextColor(COLORREF normal);
    // Down and over change only where not 0; the previous normal colour.
    COLORREF SetTextColorA(COLORREF normal, COLORREF down, COLORREF over);
    void SetTextFormat(UINT format);
    void SetCaptionBelow(BOOL below);
    void SetRaiseText(BOOL raise);
    // Tab-style selection: selected shows the down face as normal and over face.
    void SetSelected(BOOL selected);
    void SetToolTipText(LPCWSTR text);

protected:
    UINT m_nNormalID = 0;
    UINT m_nDownID = 0;
    UINT m_nOverID = 0;

    DECLARE_MESSAGE_MAP()
};
