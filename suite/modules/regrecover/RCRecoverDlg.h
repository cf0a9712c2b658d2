// CRCRecoverDlg: the registry cleaner's recover page. It lists the records of
// the recover list NewRecoverDB.db by category, asks the scanner to restore
// the checked entries (request 904) or discards them (their backups deleted),
// and drops from the list exactly the records of the entries the scanner
// confirmed restored or that were discarded: the scanner rewrites the list
// from the entries that stay (request 1007 each), the old list set aside
// until the new one holds them all (a list with lines it could not read is
// rewritten here through a new file swapped in, those lines kept). A restore or a discard acts only on records whose backup
// lies inside the product's Backup folder (or that have none).
#pragma once
#include "suite/foundation/ConfirmedRequests.h"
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
    // Drops the records of the rows from the recover list: the scanner
    // rewrites it from the entries that stay. False when it was not rewritten.
    bool UpdateRemoveDB(const std::vector<HTREEITEM>& droppedRows, const std::vector<CRecoverRecord>& dropped);
    void SendRemainingEntries(const std::vector<HTREEITEM>& droppedRows, const std::vector<CRecoverRecord>& remaining);
    // The list rewritten here through a new file swapped in, lines that are
    // no record kept.
    bool RewriteInPlace(const std::vector<CRecoverRecord>& dropped);
    const CRecoverRecord* RecordOf(HTREEITEM row);
    void BeginWalk();
    void EndWalk();

    std::vector<CRecoverRecord> m_records;   // as read; a row's item data is its index + 1
    CConfirmedRequests m_requests;
};

} // namespace suite::regrecover
