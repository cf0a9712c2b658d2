// CRCDetailsDlg: the registry cleaner's details and recover dialog (dialog
// 500), opened by the main window's registry "Show Details" and "Detail"
// buttons over the registry module's scan driver. While a scan's findings
// are not cleaned (or the last run was stopped) it shows them, for display
// only; otherwise it lists the recover list and puts back the checked
// entries (Recover), or puts them back and adds them to their categories'
// ignore lists (ignore mode, or Ignore). After each action the records of what
// came back leave the recover databases, rewritten through a new file that
// replaces the old one in one step; every other record stays as recorded.
#pragma once
#include "cleaner/RecoverListDialog.h"

class CRCDetailsDlg : public CRecoverListDialog {
    DECLARE_DYNAMIC(CRCDetailsDlg)
    DECLARE_MESSAGE_MAP()
public:
    // scanner: the registry module's scan driver (not owned; may be null).
    explicit CRCDetailsDlg(CVantorelScannerWrapper* scanner, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BYTE RecoverEntries();
    // True when an entry was added to an ignore list.
    BYTE IgnoreEntries();
    // Drops the records of what came back from the recover databases.
    void UpdateRemoveDB();

    bool IsIgnoreMode() const { return m_bIgnoreMode != 0; }
    // Whether the rows are the recover list (false: a scan's findings).
    bool ShowsRecoverList() const { return m_bRecoverList; }
    int RecoveredCount() const { return m_nRecovered; }
    int NotRecoveredCount() const { return m_nNotRecovered; }

    CxSkinButton m_recoverButton;
    CxSkinButton m_ignoreButton;
    CBitmapButtonXP m_ignoreMode;
    CColorStatic m_ignoreModeLabel;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void FillList() override;
    void OnBnClickedBtnRecover();
    void OnBnClickedBtnIgnore();
    void OnBnClickedCheckIgnore();
    void AdjustControls() override;
    Backdrop BackdropOf(int controlId) const override;
    void EnableActions(bool enable, bool boxesToo);
    void SetIgnoreMode(bool on);
    // The ignore-mode run of both buttons; false when there were no rows.
    bool RunIgnore();

    BYTE m_bIgnoreMode = 0;
    BYTE m_bSomeRowChecked = 0;
    bool m_bRecoverList = false;
    RecoverTally m_lastTally;
    // What came back since the last rewrite.
    std::vector<CRecoverRecord> m_restored;
};
