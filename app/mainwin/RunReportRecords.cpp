/*
 * Turns the records of a run's two report files into plain rows for display. The file classes do
 * the reading and decoding; the functions here copy the fields that are shown, in file order.
 */
#include "app/mainwin/RunReportRecords.h"
#include "cleaner/RCReportFile.h"
#include "privacy/PrivacyReportFile.h"

std::vector<RegistryReportRow> ReadRegistryReport(const CString& path)
{
    std::vector<RC_REPORT_RECORD> records;
    CRCReportFile(path).ReadAll(records, true);
    std::vector<RegistryReportRow> rows;
    for (const RC_REPORT_RECORD& record : records) {
        // The all-zero record ends the list instead of being skipped, so records after it are not
        // shown and a file that starts with one gives no rows.
        if (CRCReportFile::IsEmptyRecord(record))
            break;
        rows.push_back({CRCReportFile::FieldText(record.szKey), CRCReportFile::FieldText(record.szValue),
                        CRCReportFile::FieldText(record.szData), record.nCategoryId, record.nKind});
    }
    return rows;
}

std::vector<PrivacyReportRow> ReadPrivacyReport(const CString& path)
{
    std::vector<PrivacyReportRow> rows;
    for (const PrivacyReportEntry& entry : CPrivacyReportFile(path).ReadAll(true))
        rows.push_back({entry.text, entry.type});
    return rows;
}
