// The COM/ActiveX category: class registrations whose server files are gone,
// the program identifiers of such classes, type libraries whose files are gone
// and interfaces whose type library names a class or type library found
// invalid. A class counts as invalid only when at least one server path was
// seen below its key and none of the tested paths exists; .NET assemblies,
// classes with Implemented Categories and classes with no InprocServer32 and
// no LocalServer key are passed over.
//
// The walks share the name lists of one scan: each walk appends to them, so a
// later walk also sees (and examines again under its own root) the names an
// earlier one left. The lists keep their order; lookups go through indexes.
//
// Source files: COMWormList.cpp (the scan, the program identifiers, the
// interfaces and the lookups), COMWormListWalks.cpp (the class and type
// library walks and their tests), COMWorm.cpp (the removal).
#pragma once
#include "engine/scan/CategoryWorm.h"
#include "engine/scan/CategoryWormList.h"
#include <string>
#include <unordered_set>
#include <vector>

class CCOMWorm : public TCategoryWorm<CCOMWorm, CATEGORY_COM> {
public:
    using TCategoryWorm::TCategoryWorm;
    // A whole key when the item has no value and no data, else the value as text.
    BYTE Quarantine() override;
};

class CCOMWormList : public TCategoryWormList<CCOMWormList, CCOMWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;

protected:
    // Appends the subkey names of hive\parent to valid, then examines every
    // name of valid (from the last) under hive\parent: one whose key tree names
    // server paths none of which exists moves to the end of invalid, unless
    // ignoreTest passes the class over or an ignore line covers it. 1 when
    // invalid is not empty afterwards.
    BYTE _FindInvalidPathEntries(const CString& parent, CStringArray& valid, CStringArray& invalid, HKEY hive,
                                 BYTE ignoreTest);
    // 1 when the class hive\parent\name is to be passed over: the scan is
    // stopped, the key is missing or is the parent itself, it has Implemented
    // Categories, it is a .NET assembly (an Assembly or InprocServer32 value in
    // InprocServer32 or in one of its own subkeys, in the class's hive), or
    // it has neither an InprocServer32 nor a LocalServer key.
    BYTE _CheckIgnoreCLSID(const CString& parent, const CString& name, HKEY hive);
    // The same for the open class key.
    BYTE _CheckIgnoreCLSID(HKEY classKey, const CString& parent, const CString& name);
    // 1 when some server path of the key tree exists (or the key cannot be
    // queried), else 0. A text value is a server path when its name holds
    // "inprocserver" (any case) or the key name holds "win32", "win16",
    // "inprocserver" or "localserver", and its text holds "." or "\"; meeting
    // one sets m_byServerPathFound. When no value passes, the subkeys are
    // walked in order with lower-cased names until one passes; one that does
    // not open passes for the time being, and the last one walked decides.
    BYTE _CheckFilePath(HKEY key, const CString& name);
    // Appends the subkey names of hive\parent to valid and moves those whose
    // Typelib names an invalid class or type library to invalid; 1 when
    // invalid is not empty afterwards.
    BYTE _FindInvalidInterface(const CString& parent, CStringArray& valid, CStringArray& invalid, HKEY hive);
    // Appends the ProgID and VersionIndependentProgID of each class of names
    // (from the last) under hive\parent to out; 1 when out is not empty.
    BYTE _CollectProgIDs(const CString& parent, HKEY hive, CStringArray& out, const CStringArray& names);
    // The program identifiers of invalid classes that are keys of their own
    // at the root and belong to no other class: one whose CLSID names a class
    // not found invalid (a newer version's, sharing its version-independent
    // name) stays, as does one holding a backslash (a deeper key, such as
    // "CLSID\{...}").
    CStringArray _OrphanedProgIDs(const CStringArray& progIds);
    // Reports the keys of the names under hive\parent (from the last), each
    // where it lives: __ReportInvalidIDToUI over the classes view.
    void _ReportClassKeys(const CString& parent, const CStringArray& names, HKEY hive);
    // 1 when the identifier is on the invalid class list or the invalid type
    // library list (without case).
    BYTE _IsInvalidID(const CString& id);
    // 1 when the entry is covered by an ignore line or held already.
    BYTE _IsIgnored(const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2);

    CStringArray m_arrValidCLSIDs, m_arrInvalidCLSIDs;
    CStringArray m_arrValidTypeLibs, m_arrInvalidTypeLibs;
    CStringArray m_arrValidInterfaces, m_arrInvalidInterfaces;
    CStringArray m_arrProgIDs;
    // Set by _CheckFilePath when it meets a server path.
    BYTE m_byServerPathFound = 0;

private:
    // Moves names of a list being walked from its end to the end of another
    // list: each is appended to the other list at once and taken out of its
    // own when the mover goes (failures included), so that the walk's indexes
    // stay as they were and the list is closed up once.
    class CNameMover {
    public:
        CNameMover(CStringArray& from, CStringArray& to) : m_from(from), m_to(to) {}
        ~CNameMover();
        CNameMover(const CNameMover&) = delete;
        CNameMover& operator=(const CNameMover&) = delete;
        void Move(INT_PTR index);

    private:
        CStringArray& m_from;
        CStringArray& m_to;
        std::vector<bool> m_moved;
    };

    // Whether the examined name of hive\parent (the class roots of
    // HKEY_CLASSES_ROOT in the classes view) moves to the invalid list.
    bool _IsInvalidEntry(const CString& parent, const CString& name, HKEY hive, BYTE ignoreTest);
    // Brings the index of the invalid class and type library names up to the
    // lists; they only grow during a scan and are emptied at its end.
    void _SyncInvalidIndex();
    // The form a registry name is looked up under: names ignore case.
    static std::wstring _Folded(const CString& name);

    std::unordered_set<std::wstring> m_setInvalidIDs;   // folded names of both invalid lists
    INT_PTR m_nIndexedCLSIDs = 0, m_nIndexedTypeLibs = 0;
};
