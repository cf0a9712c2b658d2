// What the run report viewer shows of a boost run's two report files: the
// registry part (cleaner/RCReportFile.h; an all-zero record stands for a run
// without registry findings and ends the reading) and the "_PC" privacy part
// (privacy/PrivacyReportFile.h). Both are read by their files' own classes.
#pragma once
#include "classlib/String.h"
#include "privacy/PrivacyRecord.h"
#include <vector>

struct RegistryReportRow {
    CString key;
    CString value;
    CString data;
    int categoryId = 0;
    int kind = 0;
};

struct PrivacyReportRow {
    CString text;
    int type = 0;
};

// The records up to the end of the file or the first all-zero record; a short
// last record reads zero-padded. Empty when the file cannot be opened.
std::vector<RegistryReportRow> ReadRegistryReport(const CString& path);
std::vector<PrivacyReportRow> ReadPrivacyReport(const CString& path);
