// CBackUp: the registry cleaner's Recover tab ("Recover Backup"). It lists the
// backup index files of "BackupDB\" (older form, only read) and
// "NewBackupDB\" of the program folder, one row per file with its name shown
// as a date, oldest first; Open hands the ticked files to the scan driver's
// two backup lists for the recover pop-up, Delete deletes them. (The hive
// backup class CBackup is another class, in foundation/backups/Backup.h.)
#pragma once
#include "classlib/CommonControls.h"
#include "cleaner/CleanerPage.h"
#include <functional>

class CVantorelScannerWrapper;

class CBackUp : public CCleanerPage {
    DECLARE_DYNAMIC(CBackUp)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 240 };
    enum Column { kLabelColumn = 0, kDateColumn = 1 };

    // Shows the recover pop-up over the scan driver's two backup lists,
    // modally: CRecoverBKPopUp unless replaced (null: none to show).
    using RecoverPopUp = std::function<void(CVantorelScannerWrapper& scanner, CWnd* parent)>;
    static RecoverPopUp s_showRecoverPopUp;

    CBackUp(CVantorelScannerWrapper* scanner, CWnd* parent);

    BOOL PreTranslateMessage(MSG* msg) override;
    void RefreshList();
    void OnBnClickedOpen();
    void OnBnClickedDelete();
    void OnBnClickedCheckSelAll();
    // Sorts by a column: again on the same column flips the direction.
    void SortByColumn(int column);

    CListCtrl& List() { return m_list; }

    // "DD_MM_YYYY HH-MM-SS" as "DD/MM/YYYY HH:MM:SS", and back.
    static CString DateTextOf(const CString& fileName);
    static CString FileNameOf(const CString& dateText);
    // A key that orders the names by their own date and time fields
    // (YYYYMMDDHHMMSS); names of another form sort first, by their text.
    static CString SortKeyOf(const CString& fileName);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnNMClickFilenamelist(NMHDR* header, LRESULT* result);
    void OnHdnItemclickFilenamelist(NMHDR* header, LRESULT* result);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();
    void AdjustControls();

private:
    enum Folder { kOldFolder = 0, kNewFolder = 1 };
    void FillList(const CString& folder, Folder kind);
    void SetSortOrder(int column, bool ascending);
    CString FolderOf(Folder kind) const;
    CString FileNameAt(int row) const { return FileNameOf(m_list.GetItemText(row, kDateColumn)); }

    static int s_nSortColumn;
    static bool s_bAscending;

    CVantorelScannerWrapper* m_pScanner;
    CListCtrl m_list;
    CxSkinButton m_spareButton;
    CxSkinButton m_openButton;
    CxSkinButton m_deleteButton;
    CColorStatic m_note;
    CColorStatic m_selectAllLabel;
    CBitmapButtonXP m_selectAll;
    CRect m_listRect;
    BYTE m_bAllSelected = 0;
};
