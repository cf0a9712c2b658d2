// CInsertEntryDlg: the startup manager's insert dialog (dialog 440): where a
// new entry goes (the current user or all users, Run or RunServices), its
// value name and its data, with a browse button for the program file. OK
// gives the entry text the store's insert takes (label "^" value name "^"
// data) and ends with IDOK; Cancel ends with 0. It touches no registry.
#pragma once
#include "classlib/Controls.h"
#include "classlib/Dialog.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/TGroupBox.h"
#include "controls/xSkinButton.h"
#include <memory>

class CInsertEntryDlg : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CInsertEntryDlg(CWnd* parent = nullptr);
    ~CInsertEntryDlg() override;
    BOOL OnInitDialog() override;

    // 0 the current user, 1 all users; 0 Run, 1 RunServices.
    int m_nKeyChoice = 0;
    int m_nTypeChoice = 0;
    // After IDOK: label "^" value name "^" data.
    CString m_strEntry;
    // The program the browse button chose, as it went into the data edit.
    CString m_strChosenPath;

    CColorStatic m_title;
    CTGroupBox m_keyGroup, m_typeGroup, m_entryGroup;
    CBitmapButtonXP m_currentUser, m_allUsers, m_run, m_runServices;
    CColorStatic m_labels[8];
    CEdit m_nameEdit, m_dataEdit;
    // The browse button stays a plain push button: the skins are too wide for it.
    CButton m_browseButton;
    CxSkinButton m_okButton, m_cancelButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // The program file the user picks; FALSE when the user cancelled.
    virtual BOOL ChooseProgram(CString& path);

    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnBnClickedButtonEllipses();
    void OnBnClickedButtonOk();
    void OnBnClickedButtonCancel();
    void OnCurrentUserClicked();
    void OnAllUsersClicked();
    void OnRunClicked();
    void OnServiceRunClicked();
    // Shows the chosen radio of a pair selected and the other clear.
    void ShowChoice(CBitmapButtonXP& chosen, CBitmapButtonXP& other);
    void AdjustControls();

    CBrush m_whiteBrush;
};

// The data for a program file: in quotes when its path holds a blank.
CString StartupProgramData(const CString& path);
