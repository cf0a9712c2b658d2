// CVantorelScannerWrapper: the registry cleaner's scan driver. It turns the
// engine's notifications into what the user interface shows: the program-wide
// found and ignored lists (FoundEntries.h), the status and count texts a
// scan reports to its sink while it runs, and rows of a tree-list while a
// page has bound its tree for one load. Every entry point binds its target for one
// engine call and unbinds it afterwards.
#pragma once
#include "engine/scan/SystemScanner.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/state/RunProgressSink.h"
#include <vector>

class CLoomwatchTreeCtrl;
class CNewTreeListCtrl;

class CVantorelScannerWrapper : public CSystemScanner {
public:
    // Counts and shows the administrator's ignore entries when the user has
    // administrator rights (CCPUInfo::IsAdmin).
    CVantorelScannerWrapper();
    ~CVantorelScannerWrapper() override;

    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE childFlag, int categoryId,
                      int kind, const CString& name, BYTE secondFlag, int number) override;
    void OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE childFlag, int categoryId,
                       int kind, const CString& name, BYTE adminFlag, int number) override;
    void OnRecoverEntry(const CString& key, const CString& value, const CString& data, int categoryId, int valueType,
                        const CString& backupFile) override;
    void OnScanProgress(int code) override;

    // Scans the ids (at most 15, a negative one ends them), its texts going
    // to sink (may be null); the engine's result.
    BYTE StartScan(const int* ids, IRunProgressSink* sink);
    // records (may be null) gets each listed record as it was read; a child
    // row's item data is its record's index there plus 1.
    void LoadBackupRows(CLoomwatchTreeCtrl* tree, std::vector<CRecoverRecord>* records = nullptr);
    void LoadRecoverRows(CLoomwatchTreeCtrl* tree, std::vector<CRecoverRecord>* records = nullptr);
    void LoadIgnoreRows(CLoomwatchTreeCtrl* tree);
    // One row per record of g_pFoundEntries.
    void FillResultTree(CLoomwatchTreeCtrl* tree);

    int GetFoundCount() const { return m_nFoundCount; }
    void ResetFoundCount() { m_nFoundCount = 0; }
    int GetLastEngineNumber() const { return m_nLastEngineNumber; }

private:
    // The category's row under which an entry's row goes, added when missing.
    HTREEITEM FindOrAddParent(LPCWSTR categoryText, int image);
    void UpdateStatusTexts();
    void LogEntryLine(int categoryId, const CString& key, const CString& value, const CString& data);

    CLoomwatchTreeCtrl* m_pBoundTree = nullptr;
    std::vector<CRecoverRecord>* m_pBoundRecords = nullptr;
    IRunProgressSink* m_pSink = nullptr;
    int m_nCurrentCategory = -1;
    CNewTreeListCtrl* m_pTreeCtrl = nullptr;
    int m_nFoundCount = 0;
    int m_nLastEngineNumber = 0;
};

// "%d Issue Found" below 2, else "%d Issues Found".
CString IssueCountText(int count);
