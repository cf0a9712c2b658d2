// COptimizerDialog: what the optimizer windows do alike. They have no caption
// bar, so any point of their surface drags them; Esc (which the dialog
// manager turns into IDCANCEL) leaves them open; the close button (1030) and
// closing the window (Alt+F4) end them through OnBnClickedBtnClose; the help
// button (1026) and F1 run OnBnClickedBtnHelp; a tool tip, when the window
// made one, sees every message first.
#pragma once
#include "classlib/Dialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "controls/xSkinButton.h"
#include <memory>

class COptimizerDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    // className names the window in its guards' log lines.
    COptimizerDialog(UINT templateId, CWnd* parent, LPCWSTR className);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Ends the window with IDCANCEL.
    virtual void OnBnClickedBtnClose();
    // Nothing (a window without help).
    virtual void OnBnClickedBtnHelp();
    LRESULT OnNcHitTest(CPoint point);
    // The faces of the caption band's close and help buttons, without captions.
    static void SkinCloseButton(CxSkinButton& button);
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
