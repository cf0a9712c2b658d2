// The scan driver's ignore lists: adding and removing an entry of a category,
// listing the stored entries, and moving a category's ignore file into and out
// of its list.
#include "engine/scan/CategoryTable.h"
#include "engine/ignore/IgnoreListManager.h"
#include "engine/scan/SystemScanner.h"
#include "engine/scan/WormList.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"

#include <vector>

namespace {

// The categories the ignore listing names: the registry categories (the file
// categories are not listed); the scan library lists its categories up to the
// application log, the shortcut and clipboard categories aside.
std::vector<int> ListedIgnoreCategories()
{
    std::vector<int> ids;
    for (int id = 0; id <= CATEGORY_SHORTCUT; ++id)
        if (!engine::kScanLibraryBuild || id != CATEGORY_SHORTCUT)
            ids.push_back(id);
    if (engine::kScanLibraryBuild)
        for (int id : {CATEGORY_COOKIE, CATEGORY_URL_HISTORY, CATEGORY_RECYCLE_BIN, CATEGORY_APPLICATION_LOG})
            ids.push_back(id);
    return ids;
}

// A manager whose entries go with it.
struct OwningIgnoreList : CIgnoreListManager {
    using CIgnoreListManager::CIgnoreListManager;
    ~OwningIgnoreList() override { DeleteEntries(); }
};

// Calls visit(entry) for each entry of the manager, in the map's order.
template <class Visit>
void ForEachEntry(const CIgnoreListManager& manager, Visit&& visit)
{
    POSITION pos = manager.GetStartPosition();
    while (pos) {
        WORD key = 0;
        CObject* entry = nullptr;
        manager.GetNextAssoc(pos, key, entry);
        visit(*static_cast<CIgnoreEntry*>(entry));
    }
}

// The list's loading flag, set for one scope.
class Loading {
public:
    explicit Loading(CWormList& list) : m_list(list) { m_list.SetLoading(1); }
    ~Loading() { m_list.SetLoading(0); }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

private:
    CWormList& m_list;
};

// Whether the category keeps an ignore file.
bool HasIgnoreFile(int id)
{
    return !ScanCategories().GetIgnoreFile(id).IsEmpty();
}

// "The ignore file <path> of the category <id> <what> (error <n>)<then>";
// error 0 (an exception: a damaged file) is left out.
void LogIgnoreFileFailure(int id, LPCWSTR what, DWORD error, LPCWSTR then)
{
    CString line;
    line.Format(L"The ignore file %s of the category %d %s", CIgnoreListManager(id).GetFilePath().GetString(), id,
                what);
    if (error) {
        CString code;
        code.Format(L" (error %lu)", error);
        line += code;
    }
    engine::AddLogEntry(line + then);
}

// Reads the manager's file: false, logged with the reason, when it is there
// but could not be opened or read, or is damaged (site names the operation
// in the line of a caught exception).
bool LoadOrLog(CIgnoreListManager& manager, LPCWSTR site)
{
    DWORD error = 0;
    bool read = EngineGuarded({site}, false, [&] {
        if (manager.Load())
            return true;
        error = GetLastError();
        return false;
    });
    if (!read)
        LogIgnoreFileFailure(manager.GetCategoryId(),
                             error ? L"could not be opened" : L"is damaged or could not be read", error,
                             L": its entries are not used, and the category's findings are not removed");
    return read;
}

} // namespace

BYTE CSystemScanner::AddEntryInIgnoreDB(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                        const CString& name, BYTE flag2)
{
    return EngineGuarded({L"CSystemScanner::AddEntryInIgnoreDB"}, BYTE(0), [&]() -> BYTE {
        int id = _GetCategoryId(name);
        if (!HasIgnoreFile(id) || !_InitScanner(id) || !m_pWormList || !m_byIgnoreListRead)
            return 0;
        // The file's keys are 16-bit: a full list takes no more entries.
        if (m_pWormList->GetSize() >= CIgnoreListManager::MAX_ENTRIES)
            return 0;
        BYTE added = m_pWormList->AddNewWormToIgnoreList(key, value, data, flag1, flag2);
        return _SaveChangedList() ? added : BYTE(0);
    });
}

BYTE CSystemScanner::RemoveEntryFromIgnoreDB(const CString& key, const CString& value, const CString& data,
                                             BYTE flag1, const CString& name, BYTE flag2)
{
    return EngineGuarded({L"CSystemScanner::RemoveEntryFromIgnoreDB"}, BYTE(0), [&]() -> BYTE {
        int id = _GetCategoryId(name);
        if (!HasIgnoreFile(id) || !_InitScanner(id) || !m_pWormList || !m_byIgnoreListRead)
            return 0;
        BYTE removed = m_pWormList->RemoveWorm(key, value, data, flag1, flag2);
        return _SaveChangedList() ? removed : BYTE(0);
    });
}

void CSystemScanner::LoadIgnoreList()
{
    EngineGuarded({L"CSystemScanner::LoadIgnoreList"}, [&] {
        _CleanUpWormList();
        m_arrUnreadableIgnoreLists.RemoveAll();
        for (int id : ListedIgnoreCategories()) {
            OwningIgnoreList manager(id);
            if (!LoadOrLog(manager, L"CSystemScanner::LoadIgnoreList")) {
                m_arrUnreadableIgnoreLists.Add(static_cast<DWORD>(id));
                continue;
            }
            ForEachEntry(manager, [&](const CIgnoreEntry& entry) {
                if (entry.GetAdminFlag() && !m_byShowAdminIgnoreDb)
                    return;
                OnIgnoreEntry(entry.GetKey(), entry.GetValue(), entry.GetData(), entry.GetChildFlag(), id,
                              entry.GetKind(), entry.GetName(), entry.GetAdminFlag(), -1);
            });
        }
    });
}

BYTE CSystemScanner::_LoadIgnoreDB(int id, CWormList* list)
{
    return EngineGuarded({L"CSystemScanner::_LoadIgnoreDB"}, BYTE(0), [&]() -> BYTE {
        if (!list)
            return 1;
        OwningIgnoreList manager(id);
        if (!LoadOrLog(manager, L"CSystemScanner::_LoadIgnoreDB"))
            return 0;
        Loading loading(*list);
        ForEachEntry(manager, [&](const CIgnoreEntry& entry) {
            list->AddNewWormToIgnoreList(entry.GetKey(), entry.GetValue(), entry.GetData(), entry.GetChildFlag(),
                                         entry.GetAdminFlag());
        });
        return 1;
    });
}

BYTE CSystemScanner::_SaveIgnoreDB(int id, CWormList* list)
{
    DWORD error = 0;
    BYTE saved = EngineGuarded({L"CSystemScanner::_SaveIgnoreDB"}, BYTE(0), [&]() -> BYTE {
        if (!list)
            return 0;
        OwningIgnoreList manager(id);
        // Never more than the file's keys: a later key must not replace an entry.
        INT_PTR count = list->GetSize() < CIgnoreListManager::MAX_ENTRIES ? list->GetSize()
                                                                           : CIgnoreListManager::MAX_ENTRIES;
        for (INT_PTR i = 0; i < count; ++i)
            manager.SetAt(static_cast<WORD>(i), new CIgnoreEntry(*list->GetAt(i)));
        if (manager.Save())
            return 1;
        error = GetLastError();
        return 0;
    });
    if (!saved)
        LogIgnoreFileFailure(id, L"could not be written", error, L": it keeps what it held");
    return saved;
}

BYTE CSystemScanner::IsIgnoreListUnreadable(int id) const
{
    for (INT_PTR i = 0; i < m_arrUnreadableIgnoreLists.GetSize(); ++i)
        if (m_arrUnreadableIgnoreLists[i] == static_cast<DWORD>(id))
            return 1;
    return 0;
}
