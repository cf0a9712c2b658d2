// CScanOptions: the registry cleaner's first tab. It lists the fifteen scan
// categories with check boxes; Set stores the checked ids as ScanOptions of
// RC_Scan_Settings ("0,1,13," ...), which every registry scan reads, and
// Reset deletes that value and clears the rows.
#pragma once
#include "classlib/Collections.h"
#include "classlib/CommonControls.h"
#include "cleaner/CleanerPage.h"

class CScanOptions : public CCleanerPage {
    DECLARE_DYNAMIC(CScanOptions)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 267 };
    static constexpr int kCategoryCount = 15;

    explicit CScanOptions(CWnd* parent);

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnBnClickedOk();     // Reset
    void OnBnClickedSet();
    void OnBnClickedSelectAll();

    bool IsRowChecked(int row) const { return m_categoryList.GetCheck(row) != FALSE; }
    void CheckRow(int row, bool checked) { m_categoryList.SetCheck(row, checked); }
    bool AllChecked() const { return m_bAllChecked != 0; }
    // The list's click: the select-all box follows the rows.
    void OnNMClickCategoryList(NMHDR* header, LRESULT* result);

    CString m_strChoice;
    CList<int, int> m_checkedIds;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();

private:
    void LoadStoredChoice();
    void ShowAllChecked(bool all);
    int CheckedRowCount() const;

    CBitmapButtonXP m_selectAll;
    CxSkinButton m_resetButton;
    CxSkinButton m_setButton;
    CListCtrl m_categoryList;
    CListCtrl m_secondList;
    CColorStatic m_hint;
    CColorStatic m_selectAllLabel;
    BYTE m_bAllChecked = 0;
    CRect m_listRect;
};
