// CMessageBox of the suite library: its notice box (dialog 138) with one OK
// button, in the suite's skin. Set the message, then DoModal: IDOK from OK or
// Enter, IDCANCEL from the close button or Esc.
//
//   suite::CMessageBox box;
//   box.m_strMessage = L"The scan is done.";
//   box.DoModal();
//
// The program includes suite/controls/SuiteMessageBoxes.rc; the faces come
// from the resource library, the texts from the language file.
#pragma once
#include "suite/controls/SkinnedBox.h"

namespace suite {

class CMessageBox : public CSkinnedBox {
    DECLARE_MESSAGE_MAP()
public:
    explicit CMessageBox(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOkButton() { OnOK(); }

    CxSkinButton m_okButton;
};

}  // namespace suite
