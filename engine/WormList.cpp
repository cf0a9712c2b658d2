// The category list base: construction with the user tables, the report and
// ignore decisions, and the removal of one held entry.
#include "engine/WormList.h"
#include "engine/PathExpander.h"
#include "engine/SystemScanner.h"
#include "foundation/Constants.h"
#include "foundation/Guard.h"

namespace {

// The text is taken by value, so lowering it leaves the caller's string as it was.
CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

// Compares the three texts without regard to case and leaves the flags out; RemoveWorm tests those
// itself.
bool SameEntry(const CWorm& item, const CString& key, const CString& value, const CString& data)
{
    return item.GetKey().CompareNoCase(key) == 0 && item.GetValue().CompareNoCase(value) == 0 &&
           item.GetData().CompareNoCase(data) == 0;
}

} // namespace

// The order of the calls matters: the profile map is filled from the SID array, and the hives are
// loaded from both. Without a scanner none of this runs, and IsScanStopped answers 1 from then on.
CWormList::CWormList(CSystemScanner* scanner) : m_pScanner(scanner)
{
    if (!scanner)
        return;
    m_pRegistry = &scanner->GetRegistry();
    m_pExpander = &scanner->GetPathExpander();
    m_pSIDArray = &scanner->GetSIDArray();
    m_pProfileMap = &scanner->GetProfileMap();
    m_pExpander->m_bStopFlag = scanner->GetStopFlag();
    // Windows loads a hive file under HKEY_USERS only for a caller holding both the restore and
    // the backup privilege, so they are set before _LoadAllUsersKey.
    m_pRegistry->SetPrivilege(L"SeRestorePrivilege", TRUE);
    m_pRegistry->SetPrivilege(L"SeBackupPrivilege", TRUE);
    _UpdateSIDArray();
    _UpdateUserProfileDirMap();
    _LoadAllUsersKey();
}

CWormList::~CWormList()
{
    // The list owns its items: they are deleted here first, then RemoveAll drops the pointers left
    // behind.
    EngineGuarded({L"CWormList::~CWormList"}, [&] {
        for (INT_PTR i = 0; i < GetSize(); ++i)
            delete GetAt(i);
    });
    RemoveAll();
}

// The base answers 4 for any text, the kind of a present path, so a list that does not override
// this finds no path missing.
int CWormList::GetPathKind(const CString&)
{
    return 4;
}

// The base does nothing with the files __Scan hands over, each as a full lower-case path.
void CWormList::__CheckEnumeratedFile(const CString&)
{
}

BYTE CWormList::IsScanStopped() const
{
    return !m_pScanner || m_pScanner->GetStopFlag() ? 1 : 0;
}

// An item counts as ignored in two cases: an ignore line occurs anywhere in its joined text, or
// the list already holds an equal item. The second case is what keeps duplicates out of both
// adding methods.
BYTE CWormList::__LookupIgnoreList(const CWorm* item)
{
    return EngineGuarded({L"CWormList::__LookupIgnoreList"}, BYTE(0), [&]() -> BYTE {
        if (!item || !m_pScanner)
            return 0;
        // Find minds case and only this side is lowered, so an ignore line has to be in lower case
        // to match. Key "HKCU\Soft", value "Run" and data "A.exe" are searched as
        // "hkcu\soft\run\a.exe".
        CString text = Lowered(item->GetKey() + L"\\" + item->GetValue() + L"\\" + item->GetData());
        const CStringArray& lines = m_pScanner->GetIgnoreLines();
        for (INT_PTR i = 0; i < lines.GetSize() && !IsScanStopped(); ++i)
            if (text.Find(lines[i]) >= 0)
                return 1;
        for (INT_PTR i = 0; i < GetSize() && !IsScanStopped(); ++i)
            if (GetAt(i)->IsEqual(*item))
                return 1;
        return 0;
    });
}

// Takes over the item whatever the answer: it is either added to the list or deleted, so after a 0
// the caller must not touch it again.
BYTE CWormList::__ReportInvalidEntry(CWorm* item)
{
    return EngineGuarded({L"CWormList::__ReportInvalidEntry"}, BYTE(0), [&]() -> BYTE {
        if (!item)
            return 0;
        // This also covers a list without a scanner, which counts as stopped, so m_pScanner can be
        // used below without a test of its own.
        if (IsScanStopped()) {
            delete item;
            return 0;
        }
        if (__LookupIgnoreList(item)) {
            DecreaseWormCount();
            delete item;
            return 0;
        }
        // The scanner gets the count as it stands for this entry; an ignored one has already been
        // taken off it above.
        m_nReportedCount = GetWormCount();
        m_pScanner->OnFoundEntry(item->GetKey(), item->GetValue(), item->GetData(), item->GetChildFlag(),
                                 item->GetTypeID(), item->GetKind(), item->GetName(), item->GetAdminFlag(),
                                 m_nReportedCount);
        Add(item);
        return 1;
    });
}

// Takes over the item as __ReportInvalidEntry does, but tells the scanner nothing and leaves the
// count alone.
BYTE CWormList::__AddNewToIgnoreList(CWorm* item)
{
    return EngineGuarded({L"CWormList::__AddNewToIgnoreList"}, BYTE(0), [&]() -> BYTE {
        if (!item)
            return 0;
        if (__LookupIgnoreList(item)) {
            delete item;
            return 0;
        }
        Add(item);
        // Entries added while m_byLoading is set do not mark the list as changed.
        if (!m_byLoading)
            m_byChanged = 1;
        return 1;
    });
}

// Drops the first entry that matches in all three texts and both flags, and only from this list;
// the registry is not touched. The answer is 0 when nothing matches.
BYTE CWormList::RemoveWorm(const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2)
{
    CString entry = key + L"\\" + value;
    return EngineGuarded({L"CWormList::RemoveWorm: ", entry, L" #@# ", data}, BYTE(0), [&]() -> BYTE {
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            CWorm* item = GetAt(i);
            if (SameEntry(*item, key, value, data) && item->GetChildFlag() == flag1 &&
                item->GetAdminFlag() == flag2) {
                // The item leaves the array before it is deleted, and the return right after means
                // the shifted indexes are not used.
                RemoveAt(i);
                delete item;
                m_byChanged = 1;
                return 1;
            }
        }
        return 0;
    });
}

void CWormList::_UpdateSIDArray()
{
    EngineGuarded({L"CWormList::_UpdateSIDArray()"}, [&] {
        // The array belongs to the scanner, so it is emptied first; a second list made from the
        // same scanner would otherwise add every SID again.
        m_pSIDArray->RemoveAll();
        // This must stay at index 0: _UpdateUserProfileDirMap gives that slot the default user's
        // folder and starts its own loop at 1.
        m_pSIDArray->Add(L".DEFAULT");
        CStringArray names;
        m_pRegistry->EnumSubKeys(CSTR_PROFILE_LIST_KEY, names, HKEY_LOCAL_MACHINE);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            m_pSIDArray->Add(names[i]);
    });
}

void CWormList::_UpdateUserProfileDirMap()
{
    EngineGuarded({L"CWormList::_UpdateUserProfileDirMap()"}, [&] {
        const CString list = CSTR_PROFILE_LIST_KEY + L"\\";
        CString profiles, name;
        if (m_pRegistry->Get(list, L"ProfilesDirectory", profiles, HKEY_LOCAL_MACHINE)) {
            profiles.MakeLower();
            if (m_pRegistry->Get(list, L"DefaultUserProfile", name, HKEY_LOCAL_MACHINE))
                m_pProfileMap->SetAt(m_pSIDArray->GetAt(0), m_pExpander->_ExpandPath(profiles + L"\\" + name));
            // This name is not in the SID array, so _LoadAllUsersKey does not try to load a hive
            // for it.
            if (m_pRegistry->Get(list, L"AllUsersProfile", name, HKEY_LOCAL_MACHINE))
                m_pProfileMap->SetAt(L"All Users", m_pExpander->_ExpandPath(profiles + L"\\" + name));
        }
        for (INT_PTR i = 1; i < m_pSIDArray->GetSize(); ++i) {
            const CString& sid = m_pSIDArray->GetAt(i);
            CString path;
            if (m_pRegistry->Get(list + sid, L"ProfileImagePath", path, HKEY_LOCAL_MACHINE) && !path.IsEmpty())
                m_pProfileMap->SetAt(sid, m_pExpander->_ExpandPath(Lowered(path)));
        }
    });
}

void CWormList::_LoadAllUsersKey()
{
    EngineGuarded({L"CWormList::_LoadAllUsersKey()"}, [&] {
        for (INT_PTR i = 0; i < m_pSIDArray->GetSize(); ++i) {
            const CString& sid = m_pSIDArray->GetAt(i);
            CString folder;
            // A SID without a known folder has no hive file to load, and one already under
            // HKEY_USERS, such as a signed-in user's, is left alone.
            if (!m_pProfileMap->Lookup(sid, folder) || m_pRegistry->KeyExists(sid, HKEY_USERS))
                continue;
            // Only hives loaded here are noted, which keeps them apart from those that were
            // already present.
            if (m_pRegistry->LoadKey(HKEY_USERS, sid, folder + L"\\NTUSER.DAT"))
                m_pScanner->NoteLoadedHive(sid);
        }
    });
}
