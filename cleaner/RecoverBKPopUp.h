// CRecoverBKPopUp: the modal pop-up "Recover Backup" that the Recover tab's
// Open button shows (dialog 254). It lists every entry of the backup index
// files the tab handed the scan driver that can still be put back, restores
// the checked ones (in process, or through the service for a standard user on
// Vista and later), drops what came back from the recover databases, and
// deletes each chosen index file none of whose entries still needs restoring.
// A row whose entry did not come back stays, still checked.
#pragma once
#include "cleaner/RecoverListDialog.h"

class CRecoverBKPopUp : public CRecoverListDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRecoverBKPopUp(CWnd* parent = nullptr);

    // The scan driver whose two backup lists name the index files (not owned).
    void SetScanner(CVantorelScannerWrapper* scanner) { m_pScanner = scanner; }

    BOOL OnInitDialog() override;
    void FillRecoverList();
    void OnBnClickedRecover();

    CxSkinButton m_cancelButton;
    CxSkinButton m_recoverButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void FillList() override { FillRecoverList(); }
    void AdjustControls() override;
    Backdrop BackdropOf(int controlId) const override;
    // The band painter's band under the client.
    BOOL OnEraseBkgnd(CDC* dc);
    // Deletes the chosen index files of one folder that hold nothing left to
    // restore and only records.
    void CleanUpStores(const CString& folder, const CStringArray& names, bool oldFormat);
};

// Shows the pop-up over the scan driver's two backup lists (the Recover tab's
// CBackUp::s_showRecoverPopUp).
void ShowRecoverBackupPopUp(CVantorelScannerWrapper& scanner, CWnd* parent);
