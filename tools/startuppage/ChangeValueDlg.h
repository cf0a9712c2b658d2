// CChangeValueDlg: the startup manager's change dialog (dialog 439), the data
// of one entry in an edit, editable or greyed as the page says. OK hands back
// the edit's text (also an empty one) and ends with IDOK; Cancel ends with 0.
// It touches no registry.
#pragma once
#include "classlib/Controls.h"
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include <memory>

class CChangeValueDlg : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CChangeValueDlg(CWnd* parent = nullptr);
    ~CChangeValueDlg() override;
    BOOL OnInitDialog() override;

    // Set before DoModal; after IDOK the edited text.
    CString m_strValue;
    BOOL m_bEditable = TRUE;

    CColorStatic m_title;
    CEdit m_valueEdit;
    CxSkinButton m_okButton;
    CxSkinButton m_cancelButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBnClickedButtonOk();
    void OnBnClickedButtonCancel();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void AdjustControls();

};
