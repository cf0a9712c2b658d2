// COptimizerDialog: the keys and buttons the optimizer windows share, over the
// suite's skinned frame (CSkinnedDialog: no caption bar, any point of the
// surface drags them, the skin painter m_pDlgBitmaps). Esc (which the dialog
// manager turns into IDCANCEL) leaves them open; the close button (1030) and
// closing the window (Alt+F4) end them through OnBnClickedBtnClose; the help
// button (1026) and F1 run OnBnClickedBtnHelp; a tool tip, when the window
// made one, sees every message first.
#pragma once
#include "controls/SkinnedDialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "controls/xSkinButton.h"
#include <memory>

class COptimizerDialog : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    // className names the window in its guards' log lines.
    COptimizerDialog(UINT templateId, CWnd* parent, LPCWSTR className,
                     const FramePictures& frame = kNoFramePictures);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Ends the window with IDCANCEL.
    virtual void OnBnClickedBtnClose();
    // Nothing (a window without help).
    virtual void OnBnClickedBtnHelp();
    // The face of the caption band's help button, without a caption.
    static void SkinHelpButton(CxSkinButton& button);

    std::unique_ptr<CToolTipCtrlEx> m_pToolTip;

private:
    void OnCloseButton() { OnBnClickedBtnClose(); }
    void OnHelpButton() { OnBnClickedBtnHelp(); }
    void OnEscape() {}
    void OnClose() { OnBnClickedBtnClose(); }
    LRESULT OnHelpKey(WPARAM, LPARAM);

    LPCWSTR m_className;
};
