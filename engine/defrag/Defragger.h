// CDefragger: measures and removes the slack space inside the registry hive
// files. For every hive that Windows lists under HKEY_LOCAL_MACHINE
// "SYSTEM\CurrentControlSet\Control\hivelist" (but HARDWARE and SYSTEM) it
// saves the loaded key with RegSaveKeyW, which writes a compacted copy, into
// "<key name>.bk" next to the hive file; the sizes of the hive files and of
// their copies are the figures of the run.
//
// Analyze takes the figures and removes its copies again. Defrag keeps them
// and registers, per hive, the move of the copy onto the hive file at the next
// start of Windows; the caller then restarts Windows. A caller makes one
// object per run, runs it on a worker thread and reads the figures after the
// run; only the stop flag may be set from another thread.
#pragma once
#include "classlib/Afx.h"
#include "foundation/registry/HiveList.h"
#include <vector>

// One hive's figures of the last run: the sizes of its file and of its copy.
struct HIVE_FIGURES {
    CString strRootName;
    CString strKeyName;
    UINT64 nBeforeKB = 0;
    UINT64 nAfterKB = 0;
};

class CDefragger {
public:
    CDefragger() = default;
    ~CDefragger();
    CDefragger(const CDefragger&) = delete;
    CDefragger& operator=(const CDefragger&) = delete;

    // Builds the hive list, tests which hive files exist, writes the
    // compacted copies and takes the figures; the copies are then removed.
    // 1 on success; 0 when no hive file exists or the run was stopped.
    BYTE Analyze();
    // The same steps, then the replacement of every copied hive at the next
    // start, the copies kept for it. 1 when there was a hive to replace and
    // every replacement was registered; otherwise 0, and no registration and
    // no copy of this run is left.
    BYTE Defrag();
    // The figures of the last run in KB: the copied hive files, their copies,
    // and the percent saved. Writes nothing before a hive list was built.
    void GetAnalysisResult(UINT64* before, UINT64* after, UINT64* percent);
    // The figures of each copied hive, in the order of the hivelist key.
    std::vector<HIVE_FIGURES> GetHiveFigures() const;
    // Deletes every copy of the run that still exists and empties the object.
    void CleanUp();

    // Why the last run made no copies, as a user reads it; empty after a
    // run that made them or was stopped.
    const CString& FailureReason() const { return m_strFailure; }

    void SetStopFlag(BYTE flag) { m_byStopFlag = flag; }
    BYTE GetStopFlag() const { return m_byStopFlag; }

    INT64 GetHiveCount() const { return m_nHiveCount; }

    // How a move at the next start is registered (MoveFileExW); a test may
    // put a function of its own.
    using MoveFileFunction = BOOL(WINAPI*)(LPCWSTR existing, LPCWSTR newName, DWORD flags);
    void SetMoveFileFunction(MoveFileFunction move) { m_moveFile = move; }

    // A file size in whole KB from its two 32-bit halves.
    static UINT64 KilobytesOf(DWORD sizeHigh, DWORD sizeLow);
    // (before - after) x 100 / before, the division last; 0 when before is 0
    // or nothing was saved.
    static UINT64 PercentSaved(UINT64 before, UINT64 after);

protected:
    // The steps of both runs up to the figures.
    BYTE MakeCopies();
    void GetFragmentedFiles();
    void CreateDriveMapping();
    BYTE SearchFiles();
    BYTE DefragFiles();
    BYTE CopyRegFile(HIVE_RECORD& hive);
    CString GetNewFilePath(const CString& filePath, const CString& keyName);
    BYTE MoveNewFiles();
    BOOL MoveAFile(LPCWSTR existing, LPCWSTR newName);
    // The size of a file in KB; 0 when it cannot be read.
    UINT64 GetFileSize(LPCWSTR path);
    // Sizes the hive files and copies of the records.
    void TakeFigures();
    // Deletes the copies written by this run.
    void RemoveCopies();

private:
    void Reset();

    std::atomic<BYTE> m_byStopFlag{0};
    INT64 m_nHiveCount = 0;
    CHiveDriveMap m_drives;
    std::vector<HIVE_RECORD> m_hives;
    bool m_bListBuilt = false;
    std::vector<HIVE_FIGURES> m_figures;
    CString m_strFailure;
    UINT64 m_nBeforeKB = 0, m_nAfterKB = 0;
    MoveFileFunction m_moveFile = MoveFileExW;
};
