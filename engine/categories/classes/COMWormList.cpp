// The COM/ActiveX category's scan: the class roots in their order, the
// program identifiers of invalid classes, the interfaces of invalid type
// libraries, and the lookups in the shared name lists.
#include "engine/categories/classes/COMWormList.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/RegistryKey.h"
#include <cwctype>
#include <iterator>

using namespace wormwalk;

namespace {

// The keys classes are registered under, in the order they are walked.
struct ClassRoot {
    HKEY hive;
    LPCWSTR parent;
};

const ClassRoot kClassRoots[] = {
    {HKEY_CLASSES_ROOT, L"CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\VisualStudio\\6.0\\CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\VisualStudio\\7.0\\CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\VisualStudio\\7.1\\CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\VisualStudio\\8.0\\CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\6.0\\CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\7.0\\CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\7.1\\CLSID"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\8.0\\CLSID"},
};

} // namespace

void CCOMWormList::Scan()
{
    EngineGuarded({L"CCOMWormList::Scan"}, [&] {
        // A root that is not there holds none of the names: their reports and
        // program identifiers are not asked for one by one.
        // HKEY_CLASSES_ROOT is read as the user sees it (CClassesView): a
        // class the user registered is judged and reported where it lives,
        // and the machine's class of the same name that it hides is not.
        m_classesView.Forget();
        bool present[std::size(kClassRoots)] = {};
        for (size_t i = 0; i < std::size(kClassRoots); ++i) {
            const ClassRoot& root = kClassRoots[i];
            present[i] = bool(m_classesView.Locate(root.hive, root.parent));
            _FindInvalidPathEntries(root.parent, m_arrValidCLSIDs, m_arrInvalidCLSIDs, root.hive, 1);
        }
        for (size_t i = 0; i < std::size(kClassRoots); ++i)
            if (present[i])
                _ReportClassKeys(kClassRoots[i].parent, m_arrInvalidCLSIDs, kClassRoots[i].hive);
        for (size_t i = 0; i < std::size(kClassRoots); ++i)
            if (present[i])
                _CollectProgIDs(kClassRoots[i].parent, kClassRoots[i].hive, m_arrProgIDs, m_arrInvalidCLSIDs);
        _ReportClassKeys(L"", _OrphanedProgIDs(m_arrProgIDs), HKEY_CLASSES_ROOT);
        _FindInvalidPathEntries(L"Typelib", m_arrValidTypeLibs, m_arrInvalidTypeLibs, HKEY_CLASSES_ROOT, 0);
        _FindInvalidInterface(L"Interface", m_arrValidInterfaces, m_arrInvalidInterfaces, HKEY_CLASSES_ROOT);
        _ReportClassKeys(L"TypeLib", m_arrInvalidTypeLibs, HKEY_CLASSES_ROOT);
        _ReportClassKeys(L"Interface", m_arrInvalidInterfaces, HKEY_CLASSES_ROOT);
    });
    for (CStringArray* list : {&m_arrValidCLSIDs, &m_arrInvalidCLSIDs, &m_arrValidTypeLibs, &m_arrInvalidTypeLibs,
                               &m_arrValidInterfaces, &m_arrInvalidInterfaces, &m_arrProgIDs})
        list->RemoveAll();
    _SyncInvalidIndex();
}

BYTE CCOMWormList::_CollectProgIDs(const CString& parent, HKEY hive, CStringArray& out, const CStringArray& names)
{
    for (INT_PTR i = names.GetSize() - 1; i >= 0 && !IsScanStopped(); --i) {
        const CString classKey = JoinedKey(parent, names[i]);
        for (LPCWSTR sub : {L"\\ProgID", L"\\VersionIndependentProgID"}) {
            CString progId;
            if (m_classesView.GetText(hive, classKey + sub, L"", progId) && !progId.IsEmpty())
                out.Add(progId);
        }
    }
    return out.GetSize() > 0 ? 1 : 0;
}

CStringArray CCOMWormList::_OrphanedProgIDs(const CStringArray& progIds)
{
    CStringArray orphaned;
    for (const CString& progId : progIds) {
        if (IsScanStopped())
            break;
        CString classId;
        if (progId.Find(L'\\') >= 0 ||
            (m_classesView.GetText(HKEY_CLASSES_ROOT, progId + L"\\CLSID", L"", classId) && !classId.IsEmpty() &&
             !_IsInvalidID(classId)))
            continue;
        orphaned.Add(progId);
    }
    return orphaned;
}

BYTE CCOMWormList::_FindInvalidInterface(const CString& parent, CStringArray& valid, CStringArray& invalid,
                                         HKEY hive)
{
    return EngineGuarded({L"CCOMWormList::_FindInvalidInterface"}, BYTE(0), [&]() -> BYTE {
        if (IsScanStopped())
            return 0;
        const INT_PTR before = valid.GetSize();
        m_classesView.EnumSubKeys(hive, parent, valid);
        _SyncInvalidIndex();
        // With no invalid class or type library no interface can name one:
        // the names stay valid without their Typelib being read.
        if (m_setInvalidIDs.empty())
            return invalid.GetSize() > 0 ? 1 : 0;
        // A name of an earlier walk that this one did not list is not under
        // the key: its Typelib reads nothing.
        std::unordered_set<std::wstring> here;
        for (INT_PTR i = before; i < valid.GetSize(); ++i)
            here.insert(_Folded(valid[i]));
        CNameMover mover(valid, invalid);
        for (INT_PTR i = valid.GetSize() - 1; i >= 0 && !IsScanStopped(); --i) {
            CString id;
            if (here.count(_Folded(valid[i])) &&
                m_classesView.GetText(hive, JoinedKey(parent, valid[i]) + L"\\Typelib", L"", id) && _IsInvalidID(id))
                mover.Move(i);
        }
        return invalid.GetSize() > 0 ? 1 : 0;
    });
}

void CCOMWormList::_ReportClassKeys(const CString& parent, const CStringArray& names, HKEY hive)
{
    for (INT_PTR i = names.GetSize() - 1; i >= 0 && !IsScanStopped(); --i)
        if (const CClassesView::Place place = m_classesView.Locate(hive, JoinedKey(parent, names[i])))
            __ReportInvalidKey(place.path, place.root);
}

BYTE CCOMWormList::_IsInvalidID(const CString& id)
{
    if (IsScanStopped())
        return 0;
    _SyncInvalidIndex();
    return m_setInvalidIDs.count(_Folded(id)) ? 1 : 0;
}

BYTE CCOMWormList::_IsIgnored(const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2)
{
    const CCOMWorm entry(key, value, data, flag1, flag2);
    return __LookupIgnoreList(&entry);
}

void CCOMWormList::_SyncInvalidIndex()
{
    if (m_arrInvalidCLSIDs.GetSize() < m_nIndexedCLSIDs || m_arrInvalidTypeLibs.GetSize() < m_nIndexedTypeLibs) {
        m_setInvalidIDs.clear();
        m_nIndexedCLSIDs = m_nIndexedTypeLibs = 0;
    }
    for (; m_nIndexedCLSIDs < m_arrInvalidCLSIDs.GetSize(); ++m_nIndexedCLSIDs)
        m_setInvalidIDs.insert(_Folded(m_arrInvalidCLSIDs[m_nIndexedCLSIDs]));
    for (; m_nIndexedTypeLibs < m_arrInvalidTypeLibs.GetSize(); ++m_nIndexedTypeLibs)
        m_setInvalidIDs.insert(_Folded(m_arrInvalidTypeLibs[m_nIndexedTypeLibs]));
}

std::wstring CCOMWormList::_Folded(const CString& name)
{
    std::wstring folded = name.str();
    for (wchar_t& ch : folded)
        ch = wchar_t(std::towlower(ch));
    return folded;
}

CCOMWormList::CNameMover::~CNameMover()
{
    if (m_moved.empty())
        return;
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < m_from.GetSize(); ++i)
        if (size_t(i) >= m_moved.size() || !m_moved[size_t(i)]) {
            if (kept != i)
                m_from[kept] = std::move(m_from[i]);
            ++kept;
        }
    m_from.SetSize(kept);
}

void CCOMWormList::CNameMover::Move(INT_PTR index)
{
    m_to.Add(m_from[index]);
    if (m_moved.empty())
        m_moved.resize(size_t(m_from.GetSize()), false);
    m_moved[size_t(index)] = true;
}
