/*
 * Turns the calls of the cleaning steps into privacy report rows. Calls with a kind alternate
 * between a step's title and its summary, tracked by m_titleWritten, so they must come in pairs:
 * one left out would swap the roles of those that follow.
 */
#include "schedscan/PrivacyReportRows.h"

namespace schedscan {

void CPrivacyReportRows::Title(const std::wstring& text)
{
    m_reports.WriteHTMLPageRecord(ReportKind::Privacy,
                                  L"<tr>\n<td class=\"SubtitleYellow\"> " + HtmlEscaped(text) + L" </td>\n</tr>");
}

void CPrivacyReportRows::AddRow(const std::wstring& text, const wchar_t* kind, const suite::privacy::PrivacyRowLook*)
{
    if (kind && *kind) {
        // A step's title first, then its summary, which the status shows.
        Title(text);
        if (m_titleWritten)
            m_status(text);
        m_titleWritten = !m_titleWritten;
        return;
    }
    m_reports.WriteHTMLPageRecord(ReportKind::Privacy,
                                  L"<tr class=\"row1\">\n<td>&nbsp;" + HtmlEscaped(text) + L"</td>\n</tr>");
}

} // namespace schedscan
