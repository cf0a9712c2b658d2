// CRestorePointRecords: the one reader and writer of "RestoreConfig.ini" in
// the program folder, the restore points the Restore Point page made: section
// RPINFO, one key per restore point (its description), its sequence number as
// decimal text, "-1" once the page removed it.
#pragma once
#include "classlib/Collections.h"
#include "classlib/String.h"

struct RestorePointRecord {
    CString description;
    CString sequence;
};

class CRestorePointRecords {
public:
    static constexpr LPCWSTR kFileName = L"RestoreConfig.ini";
    static constexpr LPCWSTR kSection = L"RPINFO";
    static constexpr LPCWSTR kRemovedValue = L"-1";

    // The file in the program folder (the running program's own).
    CRestorePointRecords();
    explicit CRestorePointRecords(const CString& path) : m_path(path) {}

    const CString& Path() const { return m_path; }
    // The records not marked removed, in the file's order.
    CArray<RestorePointRecord> ListPresent() const;
    // A record of that description that is not marked removed.
    bool IsTaken(const CString& description) const;
    bool Write(const CString& description, const CString& sequence) const;
    bool MarkRemoved(const CString& description) const { return Write(description, kRemovedValue); }

    // Why a description cannot be a key of the file (empty: it can): an "="
    // would end the key early, a leading ";" or "[" would make a comment or a
    // section of the line.
    static CString RefusalFor(const CString& description);

private:
    CString m_path;
};
