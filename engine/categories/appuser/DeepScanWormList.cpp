// The deep scan category: every value of the loaded user hives and of the
// machine hives whose name or text is a path that does not exist; and the
// path kind that it shares with the application info category.
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "engine/pathexpander/PathExpander.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"

int PathKindOfText(const CString& text, BYTE stopped, CPathExpander& expander)
{
    if (stopped)
        return 1;
    const bool backslash = text.Find(L'\\') >= 0;
    const bool dotColonPercent = text.Find(L'.') >= 0 && text.Find(L':') >= 0 && text.Find(L'%') >= 0;
    if (!backslash && !dotColonPercent)
        return 3;
    if (text.GetLength() < 5 || text.GetLength() > MAX_PATH)
        return 3;
    if (expander.CheckPath(text))
        return 4;
    return expander.WasPathRecognised() ? 2 : 3;
}

int CDeepScanWormList::GetPathKind(const CString& text)
{
    return PathKindOfText(text, IsScanStopped(), *m_pExpander);
}

void CDeepScanWormList::Scan()
{
    EngineGuarded({L"CDeepScanWormList::Scan"}, [&] {
        CStringArray sids;
        m_pRegistry->EnumSubKeys(CSTR_PROFILE_LIST_KEY, sids, HKEY_LOCAL_MACHINE);
        for (INT_PTR i = 0; i < sids.GetSize() && !IsScanStopped(); ++i)
            _WalkHive(HKEY_USERS, sids[i], L"HKEY_USERS\\" + sids[i]);
        for (LPCWSTR hive : {L"HARDWARE", L"SAM", L"SECURITY", L"SOFTWARE"})
            if (!IsScanStopped())
                _WalkHive(HKEY_LOCAL_MACHINE, hive, L"HKEY_LOCAL_MACHINE\\" + CString(hive));
    });
}

void CDeepScanWormList::_WalkHive(HKEY root, const CString& subKey, const CString& keyText)
{
    RegistryKey key;
    // A profile whose hive is not loaded does not open: passed over.
    if (m_pRegistry->Open(subKey, key, root, KEY_READ))
        __CheckAllPossiblePathEntry(key.Get(), keyText);
}
