// CPrivacyReportFile: the run report file of a privacy scan (the run's report
// base name + "_PC"): privacy records one after another, each the full 10064
// bytes (text zero-filled after its terminator, type at byte 10048, every other
// byte zero), no header, no trailer. The one writer and reader of the file
// (the run driver writes it, the report viewer reads it).
#pragma once
#include "classlib/String.h"
#include "privacy/PrivacyRecord.h"
#include <vector>

struct PrivacyReportEntry {
    CString text;
    int type;
};

class CPrivacyReportFile {
public:
    explicit CPrivacyReportFile(const CString& path) : m_path(path) {}

    // The report path of a run whose report base name is baseName; empty (no
    // report) when baseName is empty, so that no file lands in the current folder.
    static CString PathForRun(const CString& baseName);

    // Opens the file without sharing (created when missing), appends one record
    // at its end and closes it; false when the file could not be opened or written.
    bool Append(const CString& text, int type) const;
    // Every whole record of the file, in order (empty when it cannot be read).
    // A short last record is dropped, or with padShortLastRecord read
    // zero-padded, as the report viewer shows it.
    std::vector<PrivacyReportEntry> ReadAll(bool padShortLastRecord = false) const;

    const CString& Path() const { return m_path; }

private:
    CString m_path;
};
