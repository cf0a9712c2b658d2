// CExcludeDB: the one reader and writer of "ExcludeDB", the folders the
// duplicate search never enters: 520-byte records, one path each (no
// trailing backslash; a drive root as its letter and colon), in the order
// added; the same folder may stand more than once.
#pragma once
#include "classlib/Afx.h"
#include <vector>

class CExcludeDB {
public:
    static constexpr size_t kRecordSize = 520;

    // The file "ExcludeDB" in the given folder (with its trailing backslash).
    explicit CExcludeDB(const CString& programFolder);

    const CString& Path() const { return m_path; }
    bool CreateExcludeDB(const CString& folder) const;
    // The entries in file order.
    std::vector<CString> ReadAll() const;
    // Drops every entry equal (case-sensitively) to one of chosen and writes
    // the kept ones into a new file; with nothing kept the file is deleted.
    bool RecoverEntries(const std::vector<CString>& chosen) const;
    bool Delete() const;

private:
    CString m_path;
};
