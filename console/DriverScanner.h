// The driver's scanner: prints each scan notification as it comes and keeps
// what the found, ignore and recover notifications report for the command
// that asked.
#pragma once
#include "foundation/backups/RecoverDatabase.h"
#include "engine/scan/SystemScanner.h"
#include <vector>

// One entry as a found or ignore notification reported it.
struct ReportedEntry {
    int id;
    CString key, value, data;
    BYTE flag1, flag2;
    int count;
};

class CDriverScanner : public CSystemScanner {
public:
    // With the show-administrator-entries flag of the product key.
    CDriverScanner();

    // Prints "FOUND", then keeps the entry.
    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int categoryId,
                      int kind, const CString& name, BYTE flag2, int count) override;
    void OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int categoryId,
                       int kind, const CString& name, BYTE adminFlag, int count) override;
    void OnRecoverEntry(const CString& key, const CString& value, const CString& data, int categoryId,
                        int valueType, const CString& backupFile) override;
    // Prints "PROGRESS".
    void OnScanProgress(int code) override;

    // Prints "IGNORE LIST UNREADABLE" with the id and the file of each of the
    // ids (once each, in order) whose ignore file the last scan or listing
    // could not read: true when there was one.
    bool PrintUnreadableIgnoreLists(std::vector<int> ids) const;

    const std::vector<ReportedEntry>& Found() const { return m_found; }
    const std::vector<ReportedEntry>& Ignored() const { return m_ignored; }
    const std::vector<CRecoverRecord>& Recoverable() const { return m_recoverable; }

private:
    std::vector<ReportedEntry> m_found, m_ignored;
    std::vector<CRecoverRecord> m_recoverable;
};
