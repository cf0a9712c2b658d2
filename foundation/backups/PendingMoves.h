// Replacing moves registered for the next start of Windows (MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT), taken back as a
// batch: Windows keeps them as pairs in the Session Manager's value
// PendingFileRenameOperations, the source's NT path followed by "!" and the
// target's NT path. Taking back rewrites that value without the batch's pairs
// and leaves every other entry as it was.
#pragma once
#include "classlib/Afx.h"
#include <utility>
#include <vector>

// Removes the last registration of each move; FALSE when the value cannot be
// read or written or a move is not in it.
BOOL WithdrawPendingMoves(const std::vector<std::pair<CString, CString>>& moves);

// Whether the pending list holds every move, each as a replacing move; FALSE
// when one is missing or the value cannot be read.
BOOL PendingMovesRegistered(const std::vector<std::pair<CString, CString>>& moves);

// The registrations of one batch and the files made for them. Unless
// committed, the object takes them back when it goes (also when an exception
// ends the batch): the moves are withdrawn and the files deleted.
class CPendingMoveBatch {
public:
    CPendingMoveBatch() = default;
    ~CPendingMoveBatch();
    CPendingMoveBatch(const CPendingMoveBatch&) = delete;
    CPendingMoveBatch& operator=(const CPendingMoveBatch&) = delete;

    void Registered(LPCWSTR existing, LPCWSTR newName) { m_moves.emplace_back(existing, newName); }
    void Made(LPCWSTR file) { m_files.emplace_back(file); }
    bool IsEmpty() const { return m_moves.empty(); }
    // Whether Windows holds every registration of the batch (PendingMovesRegistered).
    bool AllRegistered() const { return PendingMovesRegistered(m_moves) != FALSE; }
    void Commit() { m_committed = true; }

private:
    std::vector<std::pair<CString, CString>> m_moves;
    std::vector<CString> m_files;
    bool m_committed = false;
};
