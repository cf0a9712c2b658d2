// CSkinnedBox: what the suite library's two message boxes share: a borderless
// modal pop-up painted by the dialog skin painter, its title line, its message
// (control 1014, from m_strMessage), its close button (control 1010, which
// ends the box as Cancel), its strip pictures, its window region and its
// skinned buttons; the box is dragged by any point of its background.
#pragma once
#include "classlib/Dialog.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include "suite/controls/TransparentStatic.h"
#include "suite/controls/xSkinButton.h"
#include <memory>

namespace suite {

// A picture static of a box and the bitmap of the resource library it shows.
struct StripPicture {
    int control;
    UINT bitmap;
};

// The frame pictures of the kit's message box (SuiteMessageBoxes.rc), for
// every box laid out in the same frame.
inline constexpr size_t kMessageBoxStripCount = 9;
extern const StripPicture kMessageBoxStrips[kMessageBoxStripCount];

// The faces of a box's skinned button.
struct BoxButtonFaces {
    UINT normal, down, over, disabled, focus, mask;
};

class CSkinnedBox : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    // The message text, shown in control 1014.
    CString m_strMessage;

protected:
    // painterIds: top-left, top strip, top-right, bottom-left, bottom-right.
    CSkinnedBox(UINT templateId, CWnd* parent, const int (&painterIds)[5]);
    ~CSkinnedBox() override;

    void DoDataExchange(CDataExchange* dx) override;

    // The title line in the painter's caption font and the title colour.
    void SetUpTitle(const std::wstring& text);
    // The close picture (normal and focus) and its pressed picture; the button takes its size.
    void SetUpCloseButton();
    // With the SquareCorners setting set, rounded 11 x 11 corners inside
    // (width - 2, height - 2); otherwise a rectangle 3 pixels smaller than the client area.
    void ApplyRegion();
    // Faces from the resource library, the inner button text colours and the
    // bold button font (when the application made it), and the caption.
    void SkinButton(CxSkinButton& button, const BoxButtonFaces& faces, const std::wstring& caption);
    // Each picture static shows its bitmap (a missing one leaves it empty).
    void LoadStripPictures(const StripPicture* pictures, size_t count);
    // The box's own placing of its buttons, into the deferred positioning.
    virtual HDWP PlaceButtons(HDWP positions) { return positions; }

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    LRESULT OnNcHitTest(CPoint point);
    void OnClose() { OnCancel(); }

    CColorStatic m_title;
    CTransparentStatic m_message;
    CBitmapButtonXP m_closeButton;
    CRgn m_region;
    std::unique_ptr<CLoomwatchDlgBitmaps> m_painter;

private:
    // Paints the background, then places the title line, the buttons and the painter's pictures.
    void PaintAndLayOut(CDC* dc);
};

}  // namespace suite
