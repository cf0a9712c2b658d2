// The list walkers that report keys named in a list whose unnamed value is
// missing or not a present path.
#include "engine/scan/WormList.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/logs/Guard.h"

using namespace wormwalk;

// Looks below a key for subkeys bearing one of the given names and reports those whose unnamed
// value holds a path that is not present. __FindInvalidKey hands each direct subkey to
// _EnumerateForInvalidKey, which goes down the tree and asks _SearchInIgnoreList on the way back
// up. There 0 means report and 1 means leave alone: a name outside the list, a stop, or a missing
// or empty value (code 3) gives 1.
BYTE CWormList::_SearchInIgnoreList(const CString& name, const CString& keyText, const CStringArray& names,
                                    HKEY root)
{
    return EngineGuarded({L"CWormList::_SearchInIgnoreList()"}, BYTE(1), [&]() -> BYTE {
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            if (names[i].CompareNoCase(name) != 0)
                continue;
            CString path = keyText;
            // The path tests take a key relative to root, while keyText begins with the hive name.
            path.Replace(m_pRegistry->GetHiveName(root) + L"\\", L"");
            CString text;
            int code = __CheckFolderPathInData(path, L"", root, text);
            if (code != 1 && code != 3)
                return 0;
        }
        return 1;
    });
}

BYTE CWormList::_EnumerateForInvalidKey(HKEY key, const CString& keyText, const CStringArray& names, HKEY root)
{
    return EngineGuarded({L"CWormList::_EnumerateForInvalidKey: ", keyText}, BYTE(0), [&]() -> BYTE {
        // Answering 1 keeps the callers up the tree from reporting their own keys after a stop.
        if (IsScanStopped())
            return 1;
        DWORD subKeyChars, nameChars, dataBytes;
        if (!QuerySizes(key, subKeyChars, nameChars, dataBytes))
            return 0;
        KeyBuffers buffers;
        BYTE answer = 0;
        ForEachOpenedSubKey(key, buffers, [&] { return !IsScanStopped(); }, [&](const CString& name, HKEY sub) {
            const CString subText = keyText + L"\\" + name;
            answer = _EnumerateForInvalidKey(sub, subText, names, root);
            if (!answer)
                answer = _SearchInIgnoreList(name, subText, names, root);
            // A key's contents follow only when its own row was accepted; a dropped key brings no
            // child rows.
            if (!answer && _ReportWalked(subText, L"", L"", 0) == 1)
                __EnumerateKeyAndReportToUI(sub, subText);
        });
        return answer;
    });
}

BYTE CWormList::__FindInvalidKey(const CString& subKey, const CStringArray& names, HKEY root)
{
    return EngineGuarded({L"CWormList::__FindInvalidKey"}, BYTE(0), [&]() -> BYTE {
        if (IsScanStopped())
            return 0;
        CStringArray local;
        m_pRegistry->EnumSubKeys(subKey, local, root);
        const CString hive = m_pRegistry->GetHiveName(root) + L"\\";
        // Runs from the end so that RemoveAt does not shift the names still to come. With 5
        // subkeys and a stop after 2, 3 stay and the result is 1.
        for (INT_PTR i = local.GetSize() - 1; i >= 0 && !IsScanStopped(); --i) {
            const CString path = JoinedKey(subKey, local[i]);
            RegistryKey key;
            if (m_pRegistry->Open(path, key, root, KEY_READ))
                _EnumerateForInvalidKey(key.Get(), hive + path, names, root);
            local.RemoveAt(i);
        }
        return local.GetSize() > 0 ? 1 : 0;
    });
}

BYTE CWormList::__FindInvalidKeyForAllUsers(const CString& subKey, const CStringArray& names)
{
    BYTE unexamined = 0;
    // The call stands left of || so that it runs for each user even after an earlier one gave 1.
    for (INT_PTR i = 0; m_pSIDArray && i < m_pSIDArray->GetSize() && !IsScanStopped(); ++i)
        unexamined = __FindInvalidKey(m_pSIDArray->GetAt(i) + L"\\" + subKey, names, HKEY_USERS) || unexamined;
    return unexamined;
}
