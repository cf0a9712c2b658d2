// CReportHistoryList: the Reports page's list of the reports of the run-report
// folder and the duplicate finder's report folder (each trimmed to its limit
// first), its Select All box, the delete of the ticked rows and the report a
// chosen row names. The Reports page (CReportsPage) owns one; the main window
// shows the viewers.
#pragma once
#include "controls/BitmapButtonXP.h"
#include "controls/ListCtrlStyled.h"

class CReportHistoryList {
public:
    CListCtrlStyled m_list;
    CBitmapButtonXP m_selectAll;

    // Once the page is made: the list's tick and path columns.
    void AddColumns();
    // The reports of both folders, listed afresh.
    void Load(const CString& runFolder, const CString& duplicateFolder);
    // Deletes the reports of the ticked rows; false when no row is ticked.
    bool DeleteTicked();
    // Select All pressed: every row ticked, or every tick cleared.
    // Returns the box's new state.
    bool ToggleSelectAll();
    // The box starts cleared.
    void ClearSelectAll() { m_bAllTicked = false; }
    // The path of the last selected row; empty when none is.
    CString LastSelectedPath() const;

private:
    bool m_bAllTicked = false;
};
