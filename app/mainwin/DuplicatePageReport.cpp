// The report of one clean of the duplicate finder, opened from the Reports
// page in the duplicate report window.
#include "app/mainwin/MainWindowControls.h"
#include "foundation/logs/Guard.h"
#include "tools/duplicates/DublicateReport.h"

void CVantorelDlg::OpenDuplicateReport(const CString& path, const CString& date, const CString& time)
{
    Guarded({L"CVantorelDlg::OpenDuplicateReport"}, [&] {
        CDublicateReport report;
        report.m_strCaption = L"Date:" + date + L" Time:" + time;
        report.m_strReportPath = path;
        report.m_strTime = time;
        report.DoModal();
    });
}
