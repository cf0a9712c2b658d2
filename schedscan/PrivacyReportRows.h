// Where the scheduled privacy run's own cleaning steps write: each row of
// theirs becomes a row of the privacy report (escaped), a step's title and
// summary a highlighted row, and the summary also the text of the window's
// privacy status.
#pragma once
#include "schedscan/ScanReports.h"
#include "suite/modules/privacy/PrivacyCleaningReport.h"
#include <functional>

namespace schedscan {

class CPrivacyReportRows : public suite::privacy::IPrivacyCleaningReport {
public:
    CPrivacyReportRows(CScanReports& reports, std::function<void(const std::wstring&)> status)
        : m_reports(reports), m_status(std::move(status))
    {
    }
    void AddRow(const std::wstring& text, const wchar_t* kind, const suite::privacy::PrivacyRowLook* look) override;
    void AddSpacer() override {}
    void Progress(int) override {}
    suite::privacy::CPrivacyFoundItems& Store() override { return m_store; }

    // A highlighted row of the run's own (a failure, the end).
    void Title(const std::wstring& text);

private:
    CScanReports& m_reports;
    std::function<void(const std::wstring&)> m_status;
    suite::privacy::CPrivacyFoundItems m_store;
    bool m_titleWritten = false;
};

} // namespace schedscan
