// The MRU category: the most-recently-used lists of Windows and of common
// programs. Their entries are traces of the user's work, not faults: every
// entry is listed, and the open/save dialog lists are listed a whole subkey
// (one file type) at a time.
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"

const CStringArray& CMRUWormList::ListKeys()
{
    // The recent-file lists but the two open/save dialog lists.
    static const CStringArray keys = [] {
        CStringArray list;
        for (const CString* key :
             {&CSTR_MRU_KEY_0,  &CSTR_MRU_KEY_3,  &CSTR_MRU_KEY_4,  &CSTR_MRU_KEY_5,  &CSTR_MRU_KEY_6,
              &CSTR_MRU_KEY_7,  &CSTR_MRU_KEY_8,  &CSTR_MRU_KEY_9,  &CSTR_MRU_KEY_10, &CSTR_MRU_KEY_11,
              &CSTR_MRU_KEY_12, &CSTR_MRU_KEY_13, &CSTR_MRU_KEY_14, &CSTR_MRU_KEY_15, &CSTR_MRU_KEY_16,
              &CSTR_MRU_KEY_17, &CSTR_MRU_KEY_18, &CSTR_MRU_KEY_19, &CSTR_MRU_KEY_20, &CSTR_MRU_KEY_21,
              &CSTR_MRU_KEY_22, &CSTR_MRU_KEY_23, &CSTR_MRU_KEY_24, &CSTR_MRU_KEY_25, &CSTR_MRU_KEY_26,
              &CSTR_MRU_KEY_27, &CSTR_MRU_KEY_28, &CSTR_MRU_KEY_29, &CSTR_MRU_KEY_30})
            list.Add(*key);
        return list;
    }();
    return keys;
}

const CString& CMRUWormList::OpenSaveListKey(const CString& osTag)
{
    // Windows Vista keeps the dialogs' lists as item id lists in a key of its own.
    // The scan library reads them so on every later Windows too.
    if constexpr (engine::kScanLibraryBuild)
        return osTag.Find(L"Windows Vista") >= 0 || osTag.Find(L"Windows 7") >= 0 || osTag.Find(L"Windows 8") >= 0
                   ? CSTR_MRU_KEY_2
                   : CSTR_MRU_KEY_1;
    return osTag == L"Windows Vista" ? CSTR_MRU_KEY_2 : CSTR_MRU_KEY_1;
}

void CMRUWormList::Scan()
{
    EngineGuarded({L"CMRUWormList::Scan"}, [&] {
        const CStringArray& keys = ListKeys();
        for (INT_PTR i = 0; i < keys.GetSize() && !IsScanStopped(); ++i)
            _ForEachUserHive(keys[i], [&](HKEY root, const CString& path) { __ReportAllValueAndDataToUI(path, root); });
        const CString& dialogList = OpenSaveListKey(CCPUInfo().GetOSVerTag());
        _ForEachUserHive(dialogList, [&](HKEY root, const CString& list) {
            CStringArray names;
            m_pRegistry->EnumSubKeys(list, names, root);
            for (INT_PTR i = 0; i < names.GetSize() && !IsScanStopped(); ++i)
                __ReportInvalidKey(list + L"\\" + names[i], root);
        });
    });
}
