// The list walkers that report values whose name or data is not a present
// path, one key or the same key of every user.
#include "engine/pathexpander/PathExpander.h"
#include "engine/scan/WormList.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/RegistryValueData.h"

using namespace wormwalk;

// Reports the values of a key that lead to no present path, judging the value's name, its text
// data, or the data as a folder joined with the name. The thin wrappers choose among these with
// two flags and open the key, and the all-users form repeats the walk under each SID in
// HKEY_USERS. The multi-string walk has its own loop: it looks for a token in the strings and
// keeps a value as soon as one string with that token passes. Every row goes out with flag 0.
void CWormList::_EnumValueEntryWithInvalidPath(HKEY key, const CString& keyText, HKEY, BYTE namesArePaths,
                                               BYTE plainMode, BYTE dataIsFolder)
{
    EngineGuarded({L"CWormList::_EnumValueEntryWithInvalidPath: ", keyText}, [&] {
        DWORD subKeyChars, nameChars, dataBytes;
        if (IsScanStopped() || !QuerySizes(key, subKeyChars, nameChars, dataBytes))
            return;
        // The wrapper that opens the key passes 0 for plainMode, so walks started through it use
        // CheckFilePath.
        auto found = [&](const CString& path) {
            return plainMode ? m_pExpander->CheckPath(path) : m_pExpander->CheckFilePath(path);
        };
        KeyBuffers buffers = KeyBuffers::Fitting(subKeyChars, nameChars, dataBytes);
        ForEachValue(key, buffers, [&] { return !IsScanStopped(); }, [&](const ValueRead& value) {
            // In this mode the data is not looked at, and the unnamed value is passed over because
            // it has no name to judge.
            if (namesArePaths) {
                if (!value.name.IsEmpty() && !found(value.name))
                    _ReportWalked(keyText, value.name, L"", 0);
            } else if (value.IsText()) {
                CString path = value.text;
                // Data "C:\Dir " with the name "a.dll" is checked as "C:\Dir\a.dll". The row still
                // carries the data as it was read, not the joined path.
                if (dataIsFolder) {
                    path.Trim();
                    if (path.Right(1) != L"\\")
                        path += L"\\";
                    path += value.name;
                }
                if (!found(path))
                    _ReportWalked(keyText, ShownName(value.name), value.text, 0);
            } else if (!value.name.IsEmpty()) {
                // A named value without text has no path to check and is reported with empty data.
                _ReportWalked(keyText, value.name, L"", 0);
            }
        });
    });
}

void CWormList::_EnumValueEntryWithInvalidPathOf(const CString& subKey, HKEY root, BYTE namesArePaths,
                                                 BYTE dataIsFolder)
{
    RegistryKey key;
    if (m_pRegistry->Open(subKey, key, root, KEY_READ))
        _EnumValueEntryWithInvalidPath(key.Get(), m_pRegistry->GetHiveName(root) + L"\\" + subKey, root,
                                       namesArePaths, 0, dataIsFolder);
}

void CWormList::__FindInvalidFilePathInRegData(const CString& subKey, HKEY root)
{
    _EnumValueEntryWithInvalidPathOf(subKey, root, 0, 0);
}

void CWormList::__FindInvalidFilePathInRegDataForAllUsers(const CString& subKey)
{
    if (!m_pSIDArray)
        return;
    for (INT_PTR i = 0; i < m_pSIDArray->GetSize() && !IsScanStopped(); ++i)
        __FindInvalidFilePathInRegData(m_pSIDArray->GetAt(i) + L"\\" + subKey, HKEY_USERS);
}

void CWormList::__FindInvalidFilePathInRegValue(const CString& subKey, HKEY root)
{
    _EnumValueEntryWithInvalidPathOf(subKey, root, 1, 0);
}

void CWormList::__FindInvalidFilePathInRegDataPlusValue(const CString& subKey, HKEY root)
{
    _EnumValueEntryWithInvalidPathOf(subKey, root, 0, 1);
}

void CWormList::__FindInvalidPathInMultiStringData(const CString& subKey, const CString& token, HKEY root)
{
    EngineGuarded({L"CWormList::__FindInvalidPathInMultiStringData()"}, [&] {
        RegistryKey key;
        if (!m_pRegistry->Open(subKey, key, root, KEY_READ))
            return;
        const CString keyText = m_pRegistry->GetHiveName(root) + L"\\" + subKey;
        // Read by index, not by name, so that a name holding a NUL is read
        // as itself and not as the value its first part names.
        KeyBuffers buffers;
        ForEachValue(key.Get(), buffers, [] { return true; }, [&](const ValueRead& value) {
            CStringArray strings;
            // The strings are parsed from the shared buffer, which holds this value's bytes only
            // until the next value is read, so the parsing has to happen inside the callback.
            if (value.name.IsEmpty() || value.type != REG_MULTI_SZ ||
                !registry_data::ParseMultiString(buffers.data.data(), value.dataBytes, strings))
                return;
            bool found = false;
            CString joined;
            for (INT_PTR j = 0; j < strings.GetSize(); ++j) {
                CString text = strings[j];
                // Strings "Path=C:\gone" and "Remark=" become "Path=C:\gone^Remark=^", and an
                // empty string adds nothing. The text is joined before it is lower-cased, so the
                // row keeps the original capitals.
                joined += text;
                if (!text.IsEmpty())
                    joined += L"^";
                text.MakeLower();
                // The text is lower case by now, so a token matches only if it is given in lower
                // case.
                if (text.Find(token) < 0)
                    continue;
                text.Replace(token, L"");
                // Text that is not recognised as a path counts as found, so such a value is kept.
                // A value in which no string holds the token leaves found false and is reported.
                if (m_pExpander->CheckPath(text) || !m_pExpander->WasPathRecognised())
                    found = true;
            }
            if (!found)
                _ReportWalked(keyText, value.name, joined, 0);
        });
    });
}
