// CRCRecoverDlg: the registry cleaner's recover page, a view of its runs. It
// lists the records of the recover list NewRecoverDB.db by category; Recover
// and Delete hand the checked ones to the page's CRecoverRun (restore through
// the scanner, request 904, or discard), which has the list rewritten from
// the entries that stay, and the page drops exactly the rows of the records
// that left the list.
#pragma once
#include "RecoverRun.h"
#include "RegistryListPage.h"
#include "foundation/backups/RecoverDatabase.h"
#include <vector>

namespace suite::regrecover {

class CRCRecoverDlg : public CRegistryListPage {
public:
    CRCRecoverDlg();

    void RefreshStrings() override;
    void OnScannerRecord(const BYTE* record) override;

protected:
    void FillList() override { FillRecoverList(); }
    void OnButton(UINT id) override;
    UINT FirstReadDelay() const override { return 20; }

private:
    void FillRecoverList();
    void AddRecoverEntry(const CRecoverRecord& record, size_t index);
    void OnBnClickedRecover();
    void OnBnClickedBtnDelete();
    // Runs restore or discard over the checked rows; the rows of the records
    // that left the list are deleted. The notice's key by the outcome.
    using RunStep = RecoverRunOutcome (CRecoverRun::*)(const RecoverRunInput&);
    void RunOverCheckedRows(RunStep step, const wchar_t* emptyKey, const wchar_t* noneCheckedKey,
                            const wchar_t* allDoneKey, const wchar_t* notAllDoneKey);
    const CRecoverRecord* RecordOf(HTREEITEM row);
    void BeginWalk();
    void EndWalk();

    std::vector<CRecoverRecord> m_records;   // as read; a row's item data is its index + 1
    CRecoverRun m_run{PageRunLinks(), m_stop, m_runNotes};
};

} // namespace suite::regrecover
