// The category list base: construction with the user tables, the report and
// ignore decisions, and the removal of one held entry.
#include "engine/scan/WormList.h"
#include "engine/ignore/IgnoreLines.h"
#include "engine/pathexpander/PathExpander.h"
#include "engine/scan/RegistryLinks.h"
#include "engine/scan/SystemScanner.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"

namespace {

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

// Compares as CWorm::IsEqual does, but against loose fields, so no item has to be made; the flags
// are left to the caller.
bool SameEntry(const CWorm& item, const CString& key, const CString& value, const CString& data)
{
    return SameTextNoCase(item.GetKey(), key) && SameTextNoCase(item.GetValue(), value) &&
           SameTextNoCase(item.GetData(), data);
}

} // namespace

// Borrows the scanner's shared objects and fills its user tables. The three calls at the end
// depend on their order: the profile map is built from the SID array, and loading the hives needs
// both. Without a scanner nothing is set up, and IsScanStopped then answers 1.
CWormList::CWormList(CSystemScanner* scanner) : m_pScanner(scanner)
{
    if (!scanner)
        return;
    m_pRegistry = &scanner->GetRegistry();
    m_pExpander = &scanner->GetPathExpander();
    m_pSIDArray = &scanner->GetSIDArray();
    m_pProfileMap = &scanner->GetProfileMap();
    m_pExpander->m_bStopFlag = scanner->GetStopFlag();
    // The disk is taken as unchanged for the list's walk (PathExpander.h).
    m_pExpander->OpenAnswerScope();
    // Windows lets a process load a registry hive only with both of these privileges enabled, so
    // they come before _LoadAllUsersKey.
    m_pRegistry->SetPrivilege(L"SeRestorePrivilege", TRUE);
    m_pRegistry->SetPrivilege(L"SeBackupPrivilege", TRUE);
    _UpdateSIDArray();
    _UpdateUserProfileDirMap();
    _LoadAllUsersKey();
}

// The list owns its items and deletes them here. The index holds plain pointers to the same items,
// so it is emptied without deleting anything, and the answer scope opened by the constructor is
// closed last.
CWormList::~CWormList()
{
    EngineGuarded({L"CWormList::~CWormList"}, [&] {
        for (INT_PTR i = 0; i < GetSize(); ++i)
            delete GetAt(i);
    });
    RemoveAll();
    m_mapHeld.clear();
    if (m_pExpander)
        m_pExpander->CloseAnswerScope();
}

int CWormList::GetPathKind(const CString&)
{
    return 4;
}

void CWormList::__CheckEnumeratedFile(const CString&)
{
}

BYTE CWormList::IsScanStopped() const
{
    return !m_pScanner || m_pScanner->GetStopFlag() ? 1 : 0;
}

// Answers 1 when an ignore line occurs anywhere in the joined key\value\data text, or when the
// list already holds an equal entry. As findings are held too, this also catches an entry found
// twice in one scan.
BYTE CWormList::__LookupIgnoreList(const CWorm* item)
{
    return EngineGuarded({L"CWormList::__LookupIgnoreList"}, BYTE(0), [&]() -> BYTE {
        if (!item || !m_pScanner)
            return 0;
        const CString text = IgnoreLineCase(item->GetKey() + L"\\" + item->GetValue() + L"\\" + item->GetData());
        const CStringArray& lines = m_pScanner->GetIgnoreLines();
        for (INT_PTR i = 0; i < lines.GetSize() && !IsScanStopped(); ++i)
            if (text.Find(lines[i]) >= 0)
                return 1;
        return !IsScanStopped() && _IsHeld(*item) ? 1 : 0;
    });
}

// Takes over the item: it is either deleted or added to the list, so after a 0 the caller must not
// touch it.
BYTE CWormList::__ReportInvalidEntry(CWorm* item)
{
    return EngineGuarded({L"CWormList::__ReportInvalidEntry"}, BYTE(0), [&]() -> BYTE {
        if (!item)
            return 0;
        if (IsScanStopped()) {
            delete item;
            return 0;
        }
        // The order matters: _WasReachedBefore also records the entry, so an ignored one must be
        // ruled out first. The count already includes this item, hence the decrease when it is
        // dropped.
        if (__LookupIgnoreList(item) || _WasReachedBefore(*item)) {
            DecreaseWormCount();
            delete item;
            return 0;
        }
        m_nReportedCount = GetWormCount();
        m_pScanner->OnFoundEntry(item->GetKey(), item->GetValue(), item->GetData(), item->GetChildFlag(),
                                 item->GetTypeID(), item->GetKind(), item->GetName(), item->GetAdminFlag(),
                                 m_nReportedCount);
        Add(item);
        _NoteHeld(item);
        return 1;
    });
}

// Takes over the item as __ReportInvalidEntry does, and refuses one that is already covered.
// Entries added while the ignore file is being loaded do not mark the list as changed, as the file
// holds them already.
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
        _NoteHeld(item);
        if (!m_byLoading)
            m_byChanged = 1;
        return 1;
    });
}

// Removes the first item that matches in text and in both flags; items that differ only in a flag
// stay.
BYTE CWormList::RemoveWorm(const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2)
{
    CString entry = key + L"\\" + value;
    return EngineGuarded({L"CWormList::RemoveWorm: ", entry, L" #@# ", data}, BYTE(0), [&]() -> BYTE {
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            CWorm* item = GetAt(i);
            if (SameEntry(*item, key, value, data) && item->GetChildFlag() == flag1 &&
                item->GetAdminFlag() == flag2) {
                RemoveAt(i);
                // The index still points at the item about to be deleted. With -1, _NoteHeld adds
                // nothing to it and _IsHeld clears and rebuilds it before reading it.
                m_nHeldIndexed = -1;
                // Needs the item's texts, so it runs before the delete. Once erased, the entry can
                // be reported again through this list.
                m_setReachedEntries.erase(_ReachedEntry(*item).str());
                delete item;
                m_byChanged = 1;
                return 1;
            }
        }
        return 0;
    });
}

namespace {

// Texts equal without regard to case have the same length and the same
// characters wherever one of them has an ASCII character other than a letter
// (no case mapping makes or changes one): the hash is made of those alone.
// Items of one hash are then compared as IsEqual compares them.
size_t HeldHash(const CWorm& item)
{
    size_t hash = 14695981039346656037ull;
    auto mix = [&hash](size_t part) { hash = (hash ^ part) * 1099511628211ull; };
    for (const CString* text : {&item.GetKey(), &item.GetValue(), &item.GetData()}) {
        LPCWSTR c = text->GetString();
        for (; *c; ++c) {
            const bool letter = (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z');
            // Letters and non-ASCII characters all become one marker, too large to be a UTF-16
            // unit. "HKCU\Run" and "hkcu\run" thus give the same hash, with only the backslash
            // mixed in as itself.
            mix(*c < 0x80 && !letter ? size_t(*c) : size_t(0x10000));
        }
        // Ends each field, so that "1" as the key with an empty value is mixed differently from an
        // empty key with "1" as the value. Text after a NUL is not hashed; IsEqual tells such
        // items apart.
        mix(size_t(0x20000));
    }
    return hash;
}

} // namespace

// To be called right after Add. The index is extended only when it covered all items but the new
// one: 4 indexed of 5 now held adds one, while 3 of 5 gives it up for a rebuild.
void CWormList::_NoteHeld(const CWorm* item)
{
    if (m_nHeldIndexed < 0 || m_nHeldIndexed + 1 != GetSize()) {
        m_nHeldIndexed = -1;  // made anew at the next look-up
        return;
    }
    m_mapHeld.emplace(HeldHash(*item), item);
    m_nHeldIndexed = GetSize();
}

// Rebuilds the index when its count differs from the list's size, then compares only the items of
// the same hash. A shared hash proves nothing by itself; IsEqual decides.
bool CWormList::_IsHeld(const CWorm& item)
{
    if (m_nHeldIndexed != GetSize()) {
        m_mapHeld.clear();
        for (INT_PTR i = 0; i < GetSize(); ++i)
            m_mapHeld.emplace(HeldHash(*GetAt(i)), GetAt(i));
        m_nHeldIndexed = GetSize();
    }
    const auto [first, last] = m_mapHeld.equal_range(HeldHash(item));
    for (auto held = first; held != last; ++held)
        if (held->second->IsEqual(item))
            return true;
    return false;
}

// Builds a lower-case text from the key name that reglinks::ReachedKeyName returns, the value and
// the data. It is empty when the key does not start with a known root or no name is returned.
CString CWormList::_ReachedEntry(const CWorm& item)
{
    const CString& key = item.GetKey();
    const int slash = key.Find(L'\\');
    const HKEY root = m_pRegistry ? m_pRegistry->GetHiveByName(slash < 0 ? key : key.Left(slash)) : nullptr;
    if (!root)
        return CString();  // a file
    const REGSAM view = m_pRegistry->Is64BitView() ? KEY_WOW64_64KEY : 0;
    // The view is part of the remembered key because one path can lead to different keys in the
    // 32-bit and the 64-bit view.
    const CString viewedKey = (view ? L"64:" : L"32:") + key;
    // Only the last key is remembered, which serves several values reported in a row from one key.
    // An empty name is not reused but asked for again.
    if (m_strLastReachedName.IsEmpty() || viewedKey != m_strLastReachedKey) {
        m_strLastReachedName = reglinks::ReachedKeyName(root, slash < 0 ? CString() : key.Mid(slash + 1), view);
        m_strLastReachedKey = viewedKey;
    }
    const CString& reached = m_strLastReachedName;
    return reached.IsEmpty() ? CString() : Lowered(reached + L"\\" + item.GetValue() + L"\\" + item.GetData());
}

// Looks up and records in one step: insert reports false when the text was there before. Two key
// paths that reach the same name count as one entry, so the first passes and the second is
// refused. Entries without a reached name are never refused here.
bool CWormList::_WasReachedBefore(const CWorm& item)
{
    const CString entry = _ReachedEntry(item);
    return !entry.IsEmpty() && !m_setReachedEntries.insert(entry.str()).second;
}

void CWormList::_UpdateSIDArray()
{
    EngineGuarded({L"CWormList::_UpdateSIDArray()"}, [&] {
        // The array belongs to the scanner and is filled anew by each list, so it is emptied first
        // to avoid duplicates.
        m_pSIDArray->RemoveAll();
        // Must stay at index 0: _UpdateUserProfileDirMap gives that element the default profile's
        // folder and starts its loop over the SIDs at 1.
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
        // Both names read below are relative to this directory, so without it neither folder is
        // entered in the map.
        if (m_pRegistry->Get(list, L"ProfilesDirectory", profiles, HKEY_LOCAL_MACHINE)) {
            profiles.MakeLower();
            if (m_pRegistry->Get(list, L"DefaultUserProfile", name, HKEY_LOCAL_MACHINE))
                m_pProfileMap->SetAt(m_pSIDArray->GetAt(0), m_pExpander->_ExpandPath(profiles + L"\\" + name));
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

// Loads NTUSER.DAT for each user whose profile folder is known and whose hive is not yet under
// HKEY_USERS, as it is for a logged-on user. Hives loaded by an earlier list are skipped in the
// same way.
void CWormList::_LoadAllUsersKey()
{
    EngineGuarded({L"CWormList::_LoadAllUsersKey()"}, [&] {
        for (INT_PTR i = 0; i < m_pSIDArray->GetSize(); ++i) {
            const CString& sid = m_pSIDArray->GetAt(i);
            CString folder;
            if (!m_pProfileMap->Lookup(sid, folder) || m_pRegistry->KeyExists(sid, HKEY_USERS))
                continue;
            // Only hives loaded here are noted, so the scanner's destructor unloads none that was
            // there before.
            if (m_pRegistry->LoadKey(HKEY_USERS, sid, folder + L"\\NTUSER.DAT"))
                m_pScanner->NoteLoadedHive(sid);
        }
    });
}
