// CMessageBox: the suite's own modal message box, the one way its windows
// show a message. A white box with a blue caption band and frame painted by
// its skin painter, the product name in the band, the message below it and OK
// (or OK and Cancel) at the bottom right; no caption bar: the box is dragged
// by any point of its surface.
//
//   CMessageBox box;
//   box.m_strMessage = L"\n\n\nDelete the entries?";
//   box.SetOkCancel();
//   if (box.DoModal() == IDOK) ...
//
// DoModal gives IDOK for OK, Enter or the command ID_MESSAGE_BOX_ACCEPT, and
// IDCANCEL for Cancel, Esc or closing, also when only OK is shown. It runs on
// any thread; without a parent the owner is the main window when the calling
// thread owns it; the box opens centred on its owner. The program includes
// MessageBox.rc and DialogButtons.rc.
#pragma once
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include <memory>

class CMessageBox : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr COLORREF kMessageColor = RGB(9, 8, 8);
    static constexpr COLORREF kButtonTextColor = RGB(95, 95, 95);
    // The buttons' distance from the right and bottom edges, and between them.
    static constexpr int kButtonMargin = 20;
    static constexpr int kButtonGap = 10;

    explicit CMessageBox(CWnd* parent = nullptr);
    ~CMessageBox() override;

    // OK and Cancel in place of OK alone.
    void SetOkCancel() { m_bOkCancel = TRUE; }

    BOOL OnInitDialog() override;

    CColorStatic m_message;
    CxSkinButton m_okButton;
    CxSkinButton m_cancelButton;
    CColorStatic m_caption;
    // The text; it begins with line breaks to stand below the caption band.
    CString m_strMessage;
    // The text in the caption band and the window's title; empty: the product's name.
    CString m_strCaption;
    BYTE m_bOkCancel = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // Places the caption, the message and the buttons for the client area.
    void AdjustControls(CDC* dc);

};
