// The scan driver: construction, flags, category names and the scan itself.
#include "engine/scan/SystemScanner.h"
#include "engine/scan/CategoryTable.h"
#include "engine/ignore/IgnoreLines.h"
#include "engine/scan/WormList.h"
#include "engine/scan/WormListFactory.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"

// Reads the ignore lines once, before any list exists; each list's __LookupIgnoreList then
// searches this one array through GetIgnoreLines.
CSystemScanner::CSystemScanner()
{
    LoadIgnoreLines(m_arrIgnoreLines);
}

CSystemScanner::~CSystemScanner()
{
    m_arrIgnoreLines.RemoveAll();
    // The list is deleted here, while the members are still alive, because its destructor calls
    // the path expander. It also goes before the hives are unloaded, so that no list outlives the
    // hives it reads.
    _CleanUpWormList();
    _UnloadLoadedHives();
}

void CSystemScanner::SetStopFlag(BYTE flag)
{
    m_byStopFlag = flag;
    m_objPathExpander.m_bStopFlag = flag;
}

BYTE CSystemScanner::ReadShowAdminIgnoreDb(HKEY root, LPCWSTR subKey)
{
    return EngineGuarded({L"CSystemScanner::ReadShowAdminIgnoreDb"}, BYTE(0), [&]() -> BYTE {
        CRegistry registry;
        registry.Set64BitView(TRUE);
        DWORD flag = 0;
        return registry.Get(subKey, L"ShowAdminIgnoreDb", flag, root) && flag ? 1 : 0;
    });
}

int CSystemScanner::_GetCategoryId(const CString& name)
{
    return ScanCategories().GetCategoryId(name);
}

void CSystemScanner::_DeleteWormList()
{
    // The member is cleared before the delete, so it never points at a list that is being
    // destroyed.
    CWormList* list = m_pWormList;
    m_pWormList = nullptr;
    delete list;
}

BYTE CSystemScanner::_SaveChangedList()
{
    // No list, or one without changes, counts as saved: there is nothing to write.
    if (!m_pWormList || !m_pWormList->IsChanged())
        return 1;
    if (!_SaveIgnoreDB(m_nCategoryId, m_pWormList)) {
        _DeleteWormList();
        return 0;
    }
    m_pWormList->ClearChanged();
    return 1;
}

void CSystemScanner::_CleanUpWormList()
{
    EngineGuarded({L"CSystemScanner::_CleanUpWormList"}, [&] {
        _SaveChangedList();
        _DeleteWormList();
    });
    m_pWormList = nullptr;
}

BYTE CSystemScanner::_InitScanner(int id)
{
    return EngineGuarded({L"CSystemScanner::_InitScanner"}, BYTE(0), [&]() -> BYTE {
        // A list whose ignore file could not be read is made again: the file
        // may be readable now.
        if (m_pWormList && m_nCategoryId == id && m_byIgnoreListRead)
            return 1;
        // This must come before the id changes: _SaveChangedList writes the old list to the ignore
        // file of m_nCategoryId, which would otherwise already be the new category's.
        _CleanUpWormList();
        m_nCategoryId = id;
        if (!ScanCategories().Find(id)) {
            CString line;
            line.Format(L"Unknow type of WormList: %d", id);
            engine::AddLogEntry(line);
            return 0;
        }
        m_pWormList = CreateWormList(id, this);
        if (!m_pWormList)
            return 0;
        m_byIgnoreListRead = _LoadIgnoreDB(id, m_pWormList);
        return 1;
    });
}

BYTE CSystemScanner::_Scan(int id)
{
    return EngineGuarded({L"CSystemScanner::_Scan"}, BYTE(0), [&]() -> BYTE {
        if (!_InitScanner(id))
            return 0;
        if (!m_pWormList)
            return 1;
        // The category is still scanned without its stored entries; noting the id lets
        // IsIgnoreListUnreadable tell the caller.
        if (!m_byIgnoreListRead)
            m_arrUnreadableIgnoreLists.Add(static_cast<DWORD>(id));
        m_pWormList->ResetWormCount();
        m_pWormList->Scan();
        // The list now holds the findings beside the stored ignore entries. Were it kept,
        // _InitScanner could hand it out again for the same id, and _IsHeld would then take the
        // old findings as ignored.
        _DeleteWormList();
        return 1;
    });
}

BYTE CSystemScanner::StartSanning(const int* ids)
{
    return EngineGuarded({L"CSystemScanner::StartSanning"}, BYTE(0), [&]() -> BYTE {
        _CleanUpWormList();
        m_objPathExpander.m_objBareNameCache.RemoveAll();
        BYTE result = 1;
        // Only the scanner's own flag is cleared here; the path expander's copy is set again from
        // it by the constructor of each list made with this scanner.
        m_byStopFlag = 0;
        m_arrUnreadableIgnoreLists.RemoveAll();
        // A failed category lowers the result but does not end the run. With the offset 15, the
        // ids {3, 7, -1} send the codes 3, 18, 7, 22. The stop flag is looked at between
        // categories, so one that was interrupted still sends its end code.
        for (int i = 0; ids && i < MAX_SCAN_IDS && ids[i] >= 0 && !m_byStopFlag; ++i) {
            OnScanProgress(ids[i]);
            if (!_Scan(ids[i]))
                result = 0;
            OnScanProgress(ids[i] + PROGRESS_END_OFFSET);
        }
        return result;
    });
}

void CSystemScanner::_UnloadLoadedHives()
{
    EngineGuarded({L"CSystemScanner::_UnloadLoadedHives"}, [&] {
        for (INT_PTR i = 0; i < m_arrLoadedHives.GetSize(); ++i)
            m_objRegistry.UnLoadKey(HKEY_USERS, m_arrLoadedHives[i]);
        m_arrLoadedHives.RemoveAll();
    });
}
