// The HTML reports of the scheduled jobs, in the folder "reports" of the
// install folder: a start template with the run's date at its marker
// "#DATE#", one table row per finding, then the common end template.
//
// Every text a job puts into a row comes from outside (registry keys, values,
// paths, threat names): it goes in through HtmlEscaped, so a name that holds
// markup shows as text. Rows and the date are stored as UTF-8; the templates
// carry the charset line that says so.
//
// Jobs write from several threads (a job's worker, the event listener, the
// queue that sends its requests): one write at a time, so that two appends
// never land at the same end of a report.
#pragma once
#include <mutex>
#include <string>

namespace schedscan {

enum class ReportKind { Antivirus = 1, Registry = 2, Privacy = 4 };

// & < > " ' as character references; everything else as it is.
std::wstring HtmlEscaped(const std::wstring& text);
// The run's date as the reports show it: "27 Dec 2026, 11:05:33".
std::string ReportDateText();

class CScanReports {
public:
    // installFolder ends with a backslash.
    explicit CScanReports(std::wstring installFolder) : m_installFolder(std::move(installFolder)) {}

    // Creates or empties the report and writes the start template into it,
    // the date at the first marker of the 2048-byte block that holds it. A
    // missing template leaves the report as it is.
    bool WriteHTMLPageStartPart(ReportKind kind);
    // Appends one row (already escaped where it holds outside text) to a
    // report that exists.
    bool WriteHTMLPageRecord(ReportKind kind, const std::wstring& row);
    // Appends the end template.
    bool WriteHTMLPageEndPart(ReportKind kind);

    std::wstring ReportPath(ReportKind kind) const;
    std::wstring TemplatePath(ReportKind kind) const;
    std::wstring EndTemplatePath() const { return m_installFolder + L"template\\end_log.htm"; }
    // Opens a report in the system's viewer for its type.
    void Open(ReportKind kind) const;

private:
    std::wstring m_installFolder;
    std::mutex m_writing;
};

} // namespace schedscan
