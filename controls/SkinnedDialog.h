// CSkinnedDialog: the frame of the suite's dialogs that draw their own. The
// template has no caption bar: the skin painter (m_pDlgBitmaps) paints the
// white client, the blue caption band that carries the dialog's title text
// and close button, and the 2-pixel border, and any point of the surface that
// no control covers drags the window (it answers WM_NCHITTEST as its caption).
// The subclass paints with the painter in its own OnEraseBkgnd or OnPaint and
// places its controls.
#pragma once
#include "classlib/Dialog.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include <array>
#include <memory>

class CxSkinButton;

class CSkinnedDialog : public CDialog {
    DECLARE_DYNAMIC(CSkinnedDialog)
    DECLARE_MESSAGE_MAP()
public:
    // The painter's ten frame picture ids, in CLoomwatchDlgBitmaps's order.
    using FramePictures = std::array<int, 10>;
    static constexpr FramePictures kNoFramePictures{0, 0, 0, 0, 0, 0, 0, 0, -1, -1};
    // The same, the last two 0 (the dialogs of the startup manager, the scheduler, the message box).
    static constexpr FramePictures kNoFramePicturesZero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

protected:
    CSkinnedDialog(UINT templateId, CWnd* parent, const FramePictures& frame = kNoFramePictures);
    ~CSkinnedDialog() override;

    // HTCAPTION: a press anywhere on the surface drags the window.
    LRESULT OnNcHitTest(CPoint point);
    // The shared close picture on a caption-band button, without a caption:
    // 149, 150 under the mouse and with the focus.
    static void SkinCloseButton(CxSkinButton& button);

    std::unique_ptr<CLoomwatchDlgBitmaps> m_pDlgBitmaps;
};
