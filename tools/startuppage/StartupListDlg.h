// CStartupListDlg: the startup manager, a tab page of the registry cleaner
// window (dialog 438, a child of the tab area). It lists every startup entry
// of the startup entry store with a check box per row and offers Export (the
// report of all entries to a file the user chooses), Delete (the checked
// entries), Insert (a new entry, CInsertEntryDlg) and Change (the data of the
// first checked registry entry, CChangeValueDlg).
//
// Export, Delete and Insert are done in process with administrator rights or
// before Vista, otherwise through the service actions the window hands in.
// Change is always done in process; the row then shows what the registry
// holds afterwards, and a change the registry refused is reported.
#pragma once
#include "classlib/Afx.h"
#include "classlib/CommonControls.h"
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/xSkinButton.h"
#include "tools/startuppage/StartupEntryActions.h"
#include <memory>

// What the page tells a user whose work goes through the service (no
// administrator) when a machine-wide entry would change.
extern const wchar_t kStartupNeedsAdministrator[];

class CStartupListDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    // List columns.
    enum { kColumnKey = 0, kColumnName = 1, kColumnValue = 2 };

    // serviceActions (not owned) does the work for a standard user on Vista
    // and later; without them that work is done in process too.
    explicit CStartupListDlg(CWnd* parent = nullptr, CStartupEntryActions* serviceActions = nullptr);
    ~CStartupListDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Reads every entry of the store again and shows it.
    void ReloadEntries();

    CListCtrl m_list;
    CxSkinButton m_changeButton;
    CxSkinButton m_insertButton;
    CxSkinButton m_deleteButton;
    CxSkinButton m_exportButton;
    CColorStatic m_description;
    // Set by the constructor from StartupWorkInProcess.
    bool m_bThroughService = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // The report file the user picks; FALSE when the user cancelled. The file
    // may be new or there (it is then replaced, after asking).
    virtual BOOL ChooseExportPath(CString& path);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnBnClickedButtonChange();
    void OnBnClickedButtonInsert();
    void OnBnClickedButtonDelete();
    void OnBnClickedButtonExport();
    void AdjustControls();
    void ShowEntries(CStringArray& labels, CStringArray& names, CStringArray& values);
    CStartupEntryActions& Actions();
    // Whether a change of the entry (an insert's or delete's text, or a
    // label) that was not done is one the service does only for an
    // administrator: a machine-wide entry, for a user whose work goes through
    // the service. The page then says so.
    bool NeedsAdministrator(const CString& entryText) const;

    std::unique_ptr<CLoomwatchDlgBitmaps> m_pDlgBitmaps;
    std::unique_ptr<CDialogRectHolder> m_pRectHolder;
    CStartupEntryActions* m_pServiceActions;
    CInProcessStartupActions m_inProcess;
    CRect m_listRect;
};

// The report path for the name the user chose: ".txt" added only when the
// name does not end in it (in any letter case).
CString StartupReportPath(const CString& chosen);
