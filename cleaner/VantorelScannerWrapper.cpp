/*
 * Receives the scan engine's callbacks and passes each on to the log, the program-wide entry
 * lists, a progress sink or a tree. The public calls bind a sink or tree, run the engine, and the
 * callbacks use whatever is bound at that moment; with nothing bound they skip that output. A scan
 * therefore fills the found list without adding rows, and FillResultTree later builds the rows
 * from that list.
 */
#include "cleaner/VantorelScannerWrapper.h"
#include "cleaner/FoundEntries.h"
#include "cleaner/ScanCategoryRows.h"
#include "cleaner/UserRootKeys.h"
#include "classlib/Wnd.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Log.h"

namespace {

// Binds a pointer member for one call.
template <class T>
class Binding {
public:
    // The destructor sets the member to null, not to its earlier value, so bindings of one member
    // must not be nested: the inner one would leave the outer call without its target. It also
    // runs when the engine call is left by an exception, so no pointer to a page's tree stays
    // behind.
    Binding(T*& member, T* target) : m_member(member) { m_member = target; }
    ~Binding() { m_member = nullptr; }
    // A copy would clear the member when it is destroyed, while the original is still in use.
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    T*& m_member;
};

CString Decimal(int number)
{
    CString text;
    text.Format(L"%d", number);
    return text;
}

} // namespace

CString IssueCountText(int count)
{
    CString text;
    text.Format(count < 2 ? L"%d Issue Found" : L"%d Issues Found", count);
    return text;
}

CVantorelScannerWrapper::CVantorelScannerWrapper()
{
    // The user's token decides, not the ShowAdminIgnoreDb value a command-line
    // word writes.
    SetShowAdminIgnoreDb(CCPUInfo().IsAdmin() ? 1 : 0);
}

CVantorelScannerWrapper::~CVantorelScannerWrapper() = default;

void CVantorelScannerWrapper::LogEntryLine(int categoryId, const CString& key, const CString& value,
                                           const CString& data)
{
    AddLogEntry(CString(L"SCAN : ") + ScanCategoryText(categoryId) + L" : " + key + L" : " + value + L" : " + data);
}

// Logs and lists every entry but counts only those that are not children: a key with two child
// entries makes three records and one issue.
void CVantorelScannerWrapper::OnFoundEntry(const CString& key, const CString& value, const CString& data,
                                           BYTE childFlag, int categoryId, int kind, const CString& name,
                                           BYTE secondFlag, int number)
{
    LogEntryLine(categoryId, key, value, data);
    AppendFoundEntry({key, value, data, name, childFlag, secondFlag, categoryId, kind});
    m_nLastEngineNumber = number;
    if (childFlag)
        return;
    ++m_nFoundCount;
    if (m_pSink)
        m_pSink->ShowRunText(RunLine::Count, IssueCountText(m_nFoundCount));
}

void CVantorelScannerWrapper::OnIgnoreEntry(const CString& key, const CString& value, const CString& data,
                                            BYTE childFlag, int categoryId, int kind, const CString& name,
                                            BYTE adminFlag, int number)
{
    LogEntryLine(categoryId, key, value, data);
    // Comes before the tree test, so the ignored list is filled even when no tree is bound.
    AppendIgnoredEntry({key, value, data, name, childFlag, adminFlag, categoryId, kind});
    m_nLastEngineNumber = number;
    if (!m_pBoundTree)
        return;
    HTREEITEM parent = FindOrAddParent(ScanCategoryText(categoryId), kind);
    m_pBoundTree->InsertChild(parent, ScanCategoryText(categoryId), key, value, data, name, childFlag, adminFlag,
                              ScanCategoryImage(categoryId));
    m_pTreeCtrl = &m_pBoundTree->GetTreeCtrl();
    // The parent row is shared by its category, so each further entry overwrites this and the
    // number of the last one remains.
    m_pTreeCtrl->SetItemData(parent, static_cast<DWORD>(number));
    UpdateStatusTexts();
}

void CVantorelScannerWrapper::OnRecoverEntry(const CString& key, const CString& value, const CString& data,
                                             int categoryId, int valueType, const CString& backupFile)
{
    if (!m_pBoundTree)
        return;
    const ScanCategoryRow* row = FindScanCategoryRow(categoryId);
    // The row's kind serves as the parent's image here; an id outside the table gives an empty
    // category text and -1.
    HTREEITEM parent = FindOrAddParent(ScanCategoryText(categoryId), row ? row->kind : -1);
    // What the service removed for this user it recorded under HKEY_USERS.
    CString shownKey = RegistryWorkGoesThroughService() ? ToUserKeyForm(key, LoggedOnUserRoot()) : key;
    HTREEITEM child = m_pBoundTree->InsertChild(parent, ScanCategoryText(categoryId), shownKey, value, data,
                                                backupFile, Decimal(valueType), ScanCategoryImage(categoryId));
    if (m_pBoundRecords && child) {
        // Keeps the key as it was read, not shownKey, which is for display only. The size is taken
        // after the push, so the first record's row gets 1 and the second's 2.
        m_pBoundRecords->push_back({key, value, data, categoryId, valueType, backupFile});
        m_pBoundTree->GetTreeCtrl().SetItemData(child, static_cast<DWORD>(m_pBoundRecords->size()));
    }
}

// A code from 0 to 14 is the start of that category, and the same id plus PROGRESS_END_OFFSET is
// its finish. PROGRESS_END_OFFSET + 3, for instance, logs the finish of the Font scan.
void CVantorelScannerWrapper::OnScanProgress(int code)
{
    // Reset first, so that a finish or an unknown code takes the "Current Scan" part out of the
    // status text.
    m_nCurrentCategory = -1;
    if (const ScanCategoryRow* started = FindScanCategoryRow(code)) {
        AddLogEntry(started->startLog);
        m_nCurrentCategory = code;
    } else if (const ScanCategoryRow* finished = FindScanCategoryRow(code - PROGRESS_END_OFFSET)) {
        AddLogEntry(finished->finishLog);
    }
    UpdateStatusTexts();
}

void CVantorelScannerWrapper::UpdateStatusTexts()
{
    if (!m_pSink)
        return;
    CString progress;
    if (const ScanCategoryRow* row = FindScanCategoryRow(m_nCurrentCategory))
        progress.Format(L"Total invalid entries: %d, Current Scan: %s", m_nFoundCount, row->label);
    else
        progress.Format(L"Total invalid entries: %d", m_nFoundCount);
    m_pSink->ShowRunText(RunLine::Status, progress);
    m_pSink->ShowRunText(RunLine::Count, IssueCountText(m_nFoundCount));
}

// Needs a bound tree. The image is used only when the parent is added, so the first entry of a
// category decides it and later ones change nothing.
HTREEITEM CVantorelScannerWrapper::FindOrAddParent(LPCWSTR categoryText, int image)
{
    HTREEITEM parent = m_pBoundTree->FindParentItem(categoryText);
    return parent ? parent : m_pBoundTree->InsertParent(categoryText, image, L"");
}

// Does not reset the found count; without ResetFoundCount before it, a second scan counts on from
// the first.
BYTE CVantorelScannerWrapper::StartScan(const int* ids, IRunProgressSink* sink)
{
    Binding<IRunProgressSink> bound(m_pSink, sink);
    return StartSanning(ids);
}

// With a null tree OnRecoverEntry returns at once, so records stays empty too.
void CVantorelScannerWrapper::LoadBackupRows(CLoomwatchTreeCtrl* tree, std::vector<CRecoverRecord>* records)
{
    Binding<CLoomwatchTreeCtrl> bound(m_pBoundTree, tree);
    Binding<std::vector<CRecoverRecord>> boundRecords(m_pBoundRecords, records);
    LoadBackupList();
}

void CVantorelScannerWrapper::LoadRecoverRows(CLoomwatchTreeCtrl* tree, std::vector<CRecoverRecord>* records)
{
    Binding<CLoomwatchTreeCtrl> bound(m_pBoundTree, tree);
    Binding<std::vector<CRecoverRecord>> boundRecords(m_pBoundRecords, records);
    LoadRecoverList();
}

void CVantorelScannerWrapper::LoadIgnoreRows(CLoomwatchTreeCtrl* tree)
{
    Binding<CLoomwatchTreeCtrl> bound(m_pBoundTree, tree);
    LoadIgnoreList();
}

// Reads the found list without calling the engine. The tree is bound all the same because
// FindOrAddParent works on the bound one. Rows are added to what the tree already holds, and an
// empty list adds none.
void CVantorelScannerWrapper::FillResultTree(CLoomwatchTreeCtrl* tree)
{
    if (!tree)
        return;
    Binding<CLoomwatchTreeCtrl> bound(m_pBoundTree, tree);
    for (const FOUND_ENTRY* entry = g_pFoundEntries; entry; entry = entry->pNext) {
        HTREEITEM parent = FindOrAddParent(ScanCategoryText(entry->nCategoryId), entry->nKind);
        m_pBoundTree->InsertChild(parent, ScanCategoryText(entry->nCategoryId), entry->szKey, entry->szValue,
                                  entry->szData, entry->szCategoryName, static_cast<BYTE>(entry->nChildFlag),
                                  static_cast<BYTE>(entry->nSecondFlag), ScanCategoryImage(entry->nCategoryId));
    }
}

