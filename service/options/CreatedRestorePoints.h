// The restore points the service has made, by sequence number: the only
// reader and writer of "CreatedRestorePoints.db" in the service program's own
// folder, one decimal number per line. The service removes no other point.
#pragma once
#include "classlib/String.h"
#include <vector>

class CCreatedRestorePoints {
public:
    // The file in the service program's folder.
    CCreatedRestorePoints();
    // The file at path (tests).
    explicit CCreatedRestorePoints(const CString& path) : m_path(path) {}

    bool Contains(DWORD sequence) const;
    // Adds or drops a number; false when the file cannot be rewritten.
    bool Add(DWORD sequence);
    bool Remove(DWORD sequence);

private:
    std::vector<DWORD> Read() const;
    bool Write(const std::vector<DWORD>& numbers) const;
    CString m_path;
};
