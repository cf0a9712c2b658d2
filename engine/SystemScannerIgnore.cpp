// The scan driver's ignore lists: adding and removing an entry of a category,
// listing the stored entries, and moving a category's ignore file into and out
// of its list.
#include "engine/CategoryTable.h"
#include "engine/IgnoreListManager.h"
#include "engine/SystemScanner.h"
#include "engine/WormList.h"
#include "foundation/Guard.h"

namespace {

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

} // namespace

BYTE CSystemScanner::AddEntryInIgnoreDB(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                        const CString& name, BYTE flag2)
{
    return EngineGuarded({L"CSystemScanner::AddEntryInIgnoreDB"}, BYTE(0), [&]() -> BYTE {
        int id = _GetCategoryId(name);
        if (!HasIgnoreFile(id) || !_InitScanner(id) || !m_pWormList)
            return 0;
        // The file's keys are 16-bit: a full list takes no more entries.
        if (m_pWormList->GetSize() >= CIgnoreListManager::MAX_ENTRIES)
            return 0;
        BYTE added = m_pWormList->AddNewWormToIgnoreList(key, value, data, flag1, flag2);
        _SaveChangedList();
        return added;
    });
}

BYTE CSystemScanner::RemoveEntryFromIgnoreDB(const CString& key, const CString& value, const CString& data,
                                             BYTE flag1, const CString& name, BYTE flag2)
{
    return EngineGuarded({L"CSystemScanner::RemoveEntryFromIgnoreDB"}, BYTE(0), [&]() -> BYTE {
        int id = _GetCategoryId(name);
        if (!HasIgnoreFile(id) || !_InitScanner(id) || !m_pWormList)
            return 0;
        BYTE removed = m_pWormList->RemoveWorm(key, value, data, flag1, flag2);
        _SaveChangedList();
        return removed;
    });
}

void CSystemScanner::LoadIgnoreList()
{
    EngineGuarded({L"CSystemScanner::LoadIgnoreList"}, [&] {
        _CleanUpWormList();
        for (int id = 0; id <= CATEGORY_SHORTCUT; ++id) {   // the file categories are not listed
            OwningIgnoreList manager(id);
            manager.Load();
            ForEachEntry(manager, [&](const CIgnoreEntry& entry) {
                if (entry.GetAdminFlag() && !m_byShowAdminIgnoreDb)
                    return;
                OnIgnoreEntry(entry.GetKey(), entry.GetValue(), entry.GetData(), entry.GetChildFlag(), id,
                              entry.GetKind(), entry.GetName(), entry.GetAdminFlag(), -1);
            });
        }
    });
}

void CSystemScanner::_LoadIgnoreDB(int id, CWormList* list)
{
    EngineGuarded({L"CSystemScanner::_LoadIgnoreDB"}, [&] {
        if (!list)
            return;
        OwningIgnoreList manager(id);
        manager.Load();
        Loading loading(*list);
        ForEachEntry(manager, [&](const CIgnoreEntry& entry) {
            list->AddNewWormToIgnoreList(entry.GetKey(), entry.GetValue(), entry.GetData(), entry.GetChildFlag(),
                                         entry.GetAdminFlag());
        });
    });
}

void CSystemScanner::_SaveIgnoreDB(int id, CWormList* list)
{
    EngineGuarded({L"CSystemScanner::_SaveIgnoreDB"}, [&] {
        if (!list)
            return;
        OwningIgnoreList manager(id);
        // Never more than the file's keys: a later key must not replace an entry.
        INT_PTR count = list->GetSize() < CIgnoreListManager::MAX_ENTRIES ? list->GetSize()
                                                                           : CIgnoreListManager::MAX_ENTRIES;
        for (INT_PTR i = 0; i < count; ++i)
            manager.SetAt(static_cast<WORD>(i), new CIgnoreEntry(*list->GetAt(i)));
        manager.Save();
    });
}
