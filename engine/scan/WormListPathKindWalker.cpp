// The list walker that judges every value of a key tree by the category's
// path kind.
#include "engine/scan/WormList.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/logs/Guard.h"

using namespace wormwalk;

// Goes through a key tree and reports values whose name or data GetPathKind calls an invalid path,
// a key's own values before its subkeys. The category decides by overriding GetPathKind; with the
// base's answer of 4 nothing is reported.
BYTE CWormList::__CheckAllPossiblePathEntry(HKEY key, const CString& keyText)
{
    return EngineGuarded({L"CWormList::__CheckAllPossiblePathEntry: ", keyText}, BYTE(0), [&]() -> BYTE {
        if (keyText.Find(L"HKEY_LOCAL_MACHINE") == 0 && keyText.Find(L"\\ActiveX Compatibility") >= 0)
            return 0;
        if (IsScanStopped())
            return 0;
        DWORD subKeyChars, nameChars, dataBytes;
        if (!QuerySizes(key, subKeyChars, nameChars, dataBytes))
            return 1;
        KeyBuffers buffers = KeyBuffers::Fitting(subKeyChars, nameChars, dataBytes);
        BYTE reported = 0;
        ForEachValue(key, buffers, [&] { return !IsScanStopped(); }, [&](const ValueRead& value) {
            int dataKind = value.IsText() ? GetPathKind(value.text) : 0;
            int nameKind = 0;
            // The name is judged unless the data is valid or the scan stopped. Data of kind 2 with
            // a name of kind 4 ends as 4 and is not reported; with a name of kind 3 it stays 2 and
            // is.
            if ((dataKind == 0 || dataKind == 2 || dataKind == 3) && !value.name.IsEmpty()) {
                nameKind = GetPathKind(value.name);
                if (nameKind == 4)
                    dataKind = 4;
            }
            if (nameKind != 2 && dataKind != 2)
                return;
            reported = 1;
            // A value without text gets here by its name alone, so that name is never empty and
            // needs no ShownName.
            _ReportWalked(keyText, value.IsText() ? ShownName(value.name) : value.name, value.text, 0);
        });
        if (IsScanStopped())
            return reported;
        BYTE answer = reported;
        ForEachOpenedSubKey(key, buffers, [&] { return !IsScanStopped(); }, [&](const CString& name, HKEY sub) {
            if (name.CompareNoCase(L"Installer") != 0)
                answer = __CheckAllPossiblePathEntry(sub, keyText + L"\\" + name);
        });
        return answer;
    });
}

void CWormList::__FindInvalidFolderPathInRegValue(const CString& subKey, HKEY root)
{
    RegistryKey key;
    if (m_pRegistry->Open(subKey, key, root, KEY_READ))
        __CheckAllPossiblePathEntry(key.Get(), m_pRegistry->GetHiveName(root) + L"\\" + subKey);
}
