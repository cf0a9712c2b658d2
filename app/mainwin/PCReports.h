// CPCReports: one boost run's report (template 600): the registry entries the
// run found, grouped by category in a tree-list, and its privacy findings in
// a list. It reads the run's two files and writes nothing.
#pragma once
#include "classlib/Afx.h"
#include "controls/ColorStatic.h"
#include "controls/ListCtrlStyled.h"
#include "controls/SkinnedDialog.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "controls/xSkinButton.h"
#include <memory>

class CPCReports : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CPCReports(CWnd* parent = nullptr);
    ~CPCReports() override;

    BOOL OnInitDialog() override;
    // Fills the privacy list from the run's "_PC" file.
    void WritePrivacyRecordInFile();
    // Fills the tree from the run's registry file, up to its end or its
    // all-zero record; true when it showed a row.
    bool ReadRegistryRecords(CLoomwatchTreeCtrl* tree);

    // Set by the opener: "Date:<date> Time:<time>", the time, the registry file.
    CString m_strHeading;
    CString m_strTime;
    CString m_strReportPath;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnBnClickedBtnClose();
    void OnBnClickedBtnMinimize();
    void OnBnClickedBtnHelp();

private:
    CColorStatic m_title, m_heading, m_registryHeading, m_privacyHeading;
    CxSkinButton m_btnHelp, m_btnMinimize, m_btnClose;
    CStatic m_treeFrame;
    CListCtrlStyled m_privacyList;
    std::unique_ptr<CLoomwatchTreeCtrl> m_pTree;
};

// The section text and picture of a registry category id; empty and -1 for
// an id outside the table.
struct ReportSection {
    LPCWSTR text;
    int picture;
};
ReportSection ReportSectionOf(int categoryId);
