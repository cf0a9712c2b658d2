// Putting back the entries of a recover tree-list's checked rows. Each child
// row stands for the record it was loaded from (its item data is the record's
// index + 1, CVantorelScannerWrapper::LoadRecoverRows and LoadBackupRows), and
// that record is restored as it was recorded, never from the row's texts.
#pragma once
#include "foundation/backups/RecoverDatabase.h"
#include <functional>
#include <vector>

class CLoomwatchTreeCtrl;
class CSystemScanner;

// The columns of a recover tree-list.
enum RecoverColumn {
    kRecoverColumnSection = 0, kRecoverColumnType, kRecoverColumnKey, kRecoverColumnValue, kRecoverColumnData,
    kRecoverColumnFileName, kRecoverColumnDataType, kRecoverColumnCount
};

// Puts one recorded entry back: in process through the scanner, or, when the
// program's registry work goes through the service, through the program's
// service recoverer with the current user's keys under HKEY_USERS\<SID>.
BYTE RecoverRecordedEntry(CSystemScanner& scanner, const CRecoverRecord& record);

struct RecoverTally {
    bool anyChecked = false;
    int recovered = 0;
    int notRecovered = 0;
    // The records put back.
    std::vector<CRecoverRecord> restored;
};

// Restores the records of the checked child rows, the last recorded first (a
// key put back from its backup would otherwise take away a value of it put
// back before), pumping messages after each. The row of an entry that came
// back is deleted, after afterRestore ran for it (with the key as the row
// shows it); the row of one that did not
// stays, still checked; a parent row left without children goes. Each key is
// logged as its row shows it, followed by "   :   Recovered Successfully" or
// by failedText. Without a scanner nothing is restored.
RecoverTally RecoverCheckedRows(CLoomwatchTreeCtrl& tree, const std::vector<CRecoverRecord>& records,
                                CSystemScanner* scanner, LPCWSTR failedText,
                                const std::function<void(const CRecoverRecord&, const CString&)>& afterRestore = {});

// What the user is told after a run that met checked rows: doneText alone
// when every entry came back, else how many did and did not.
CString RecoverResultText(LPCWSTR doneText, const RecoverTally& tally);
