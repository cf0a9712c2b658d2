// CLastScanReport: LastScanReport.db in the program folder, the last result of
// each module of a boost run. An INI file with the sections "RC", "PC", "IO"
// and "RO", each holding "DATE" (the day of the write, "%x") and "DETAILS" (the
// module's result text), always written together, DATE first. Every writer and
// reader of the file goes through this class.
#pragma once
#include "classlib/String.h"

class CLastScanReport {
public:
    // The file in the program folder of the running executable.
    CLastScanReport();
    // The file at path (tests, and callers that already hold the path).
    explicit CLastScanReport(const CString& path);

    // Writes DATE = today ("%x") and DETAILS = details into section; false when
    // Windows refused either write.
    bool Write(LPCWSTR section, const CString& details);
    // Same, with the date text given (the clean copies a date it already shows).
    bool Write(LPCWSTR section, const CString& date, const CString& details);
    // True when the file can be written now (opened for writing; made and
    // removed again when it is missing): false in a program folder the user
    // cannot write, where no module's result is recorded.
    bool CanWrite() const;

    // The section's texts, empty when the file, section or key is missing;
    // each read through a 260-character buffer.
    CString ReadDate(LPCWSTR section) const;
    CString ReadDetails(LPCWSTR section) const;

    const CString& Path() const { return m_path; }

    // Today in the "%x" form of the C library (the locale's short date).
    static CString Today();

private:
    CString Read(LPCWSTR section, LPCWSTR key) const;
    CString m_path;
};

// What the windows say when a result could not be written: in full in a
// status text or message, in short in a result row.
inline constexpr LPCWSTR kLastScanNotRecordedText =
    L"The results could not be written to the program folder, so they were not recorded.";
inline constexpr LPCWSTR kLastScanNotRecordedShort = L"Results not recorded.";

// Section names: the module codes, in the order of a boost run.
inline constexpr LPCWSTR kLastScanSectionRegistry = L"RC";
inline constexpr LPCWSTR kLastScanSectionPrivacy = L"PC";
inline constexpr LPCWSTR kLastScanSectionInternet = L"IO";
inline constexpr LPCWSTR kLastScanSectionMemory = L"RO";
