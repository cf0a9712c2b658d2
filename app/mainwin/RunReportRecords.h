// Reading a boost run's two report files: the registry part (1068-byte
// records: key, value, data, category id, kind; an all-zero record stands for
// a run without registry findings) and the "_PC" privacy part (10064-byte
// records: the finding's text and its type). The viewer reads them only
// through these two functions.
#pragma once
#include "classlib/String.h"
#include <vector>

struct RegistryReportRow {
    CString key;
    CString value;
    CString data;
    int categoryId = 0;
    int kind = 0;
};

// Privacy record types.
enum PrivacyRecordType { kPrivacyOption = 0, kPrivacySubOption = 1, kPrivacyFileName = 2, kPrivacySubOption2 = 3 };

struct PrivacyReportRow {
    CString text;
    int type = 0;
};

inline constexpr int kRegistryReportRecordSize = 1068;
inline constexpr int kPrivacyReportRecordSize = 10064;

// The records up to the end of the file or the first all-zero record; a short
// last record reads zero-padded. Empty when the file cannot be opened.
std::vector<RegistryReportRow> ReadRegistryReport(const CString& path);
std::vector<PrivacyReportRow> ReadPrivacyReport(const CString& path);
