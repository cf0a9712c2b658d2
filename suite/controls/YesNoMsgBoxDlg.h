// CYesNoMsgBoxDlg of the suite library: its question box (dialog 398) with a
// Yes and a No button, in the suite's skin, centred on the desktop 20 pixels
// high. Set the message (and the button texts, or leave them empty for the
// language's OK and Cancel), then DoModal: IDOK for Yes, IDCANCEL for No, the
// close button or Esc. Without the language files the box keeps its template's
// texts and is not skinned.
#pragma once
#include "suite/controls/SkinnedBox.h"

namespace suite {

class CYesNoMsgBoxDlg : public CSkinnedBox {
public:
    explicit CYesNoMsgBoxDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strYesText;
    CString m_strNoText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // No at (right - 35 - its width, bottom - 35 - its height), Yes left of it.
    HDWP PlaceButtons(HDWP positions) override;

    CxSkinButton m_noButton;
    CxSkinButton m_yesButton;
};

}  // namespace suite
