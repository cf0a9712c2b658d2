// The list walkers that report what they find: a whole key with its contents,
// named subkeys, and every text value of a key.
#include "engine/scan/SystemScanner.h"
#include "engine/scan/WormList.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/logs/Guard.h"
#include <algorithm>

using namespace wormwalk;

// Reports registry keys and their values as rows, each sent through one helper that adds the
// scanner's admin-ignore setting, or 0 when there is no scanner. The whole-key walk reports a
// key's values before its subkeys and goes down into a subkey only where the report of that
// subkey's own row returned 1. The text-value walk stays inside one key. Both look at the stop
// state between entries, and the functions that take a subkey path open the key and put the hive
// name in front of it before they walk.
BYTE CWormList::_ReportWalked(const CString& key, const CString& value, const CString& data, BYTE flag1)
{
    BYTE admin = m_pScanner ? m_pScanner->GetShowAdminIgnoreDb() : BYTE(0);
    return ReportNewWorm(key, value, data, flag1, admin);
}

void CWormList::__EnumerateKeyAndReportToUI(HKEY key, const CString& keyText)
{
    EngineGuarded({L"CWormList::__EnumerateKeyAndReportToUI: ", keyText}, [&] {
        DWORD subKeyChars, nameChars, dataBytes;
        if (IsScanStopped() || !QuerySizes(key, subKeyChars, nameChars, dataBytes))
            return;
        // Registry name lengths leave out the terminating null, hence the + 1. With a longest name
        // of 300 characters the floor of 1024 wins. Each level of the recursion has buffers of its
        // own, so a descent cannot overwrite those this level still enumerates with.
        KeyBuffers buffers(std::max<DWORD>({nameChars + 1, subKeyChars + 1, 1024}), std::max<DWORD>(dataBytes, 2048));
        ValueRead value;
        for (DWORD i = 0; !IsScanStopped(); ++i) {
            LSTATUS status = ReadValue(key, i, buffers, value);
            if (status != ERROR_SUCCESS) {
                // A key without values still gets its (Default) row, but a read that fails for
                // another reason at index 0 gives none.
                if (status == ERROR_NO_MORE_ITEMS && i == 0)
                    _ReportWalked(keyText, L"(Default)", L"", 1);
                break;
            }
            // A key holding only the text value "a" gives three rows: (Default), then "a" without
            // data, then "a" with its text.
            if (i == 0 && !value.name.IsEmpty())
                _ReportWalked(keyText, L"(Default)", L"", 1);
            _ReportWalked(keyText, ShownName(value.name), L"", 1);
            if (value.IsText())
                _ReportWalked(keyText, ShownName(value.name), value.text, 1);
        }
        ForEachOpenedSubKey(key, buffers, [&] { return !IsScanStopped(); }, [&](const CString& name, HKEY sub) {
            CString subText = keyText + L"\\" + name;
            if (_ReportWalked(subText, L"", L"", 1) == 1)
                __EnumerateKeyAndReportToUI(sub, subText);
        });
    });
}

void CWormList::__ReportInvalidKey(const CString& subKey, HKEY root)
{
    RegistryKey key;
    if (!m_pRegistry->Open(subKey, key, root, KEY_READ))
        return;
    CString keyText = m_pRegistry->GetHiveName(root) + L"\\" + subKey;
    // The key's own row carries flag 0 and the rows of its contents carry 1.
    if (_ReportWalked(keyText, L"", L"", 0) == 1)
        __EnumerateKeyAndReportToUI(key.Get(), keyText);
}

void CWormList::__ReportInvalidIDToUI(const CString& subKey, const CStringArray& names, HKEY root)
{
    // Names {a, b} are reported as b, then a. The index is signed, so an empty array starts at -1
    // and the loop body is not entered.
    for (INT_PTR i = names.GetSize() - 1; i >= 0 && !IsScanStopped(); --i)
        __ReportInvalidKey(JoinedKey(subKey, names[i]), root);
}

void CWormList::_EnumValueAndReportToUI(HKEY key, const CString& keyText, HKEY)
{
    EngineGuarded({L"CWormList::_EnumValueAndReportToUI: ", keyText}, [&] {
        DWORD subKeyChars, nameChars, dataBytes;
        if (IsScanStopped() || !QuerySizes(key, subKeyChars, nameChars, dataBytes))
            return;
        KeyBuffers buffers = KeyBuffers::Fitting(subKeyChars, nameChars, dataBytes);
        ValueRead value;
        for (DWORD i = 0; !IsScanStopped(); ++i) {
            LSTATUS status = ReadValue(key, i, buffers, value);
            if (status == ERROR_NO_MORE_ITEMS)
                break;
            if (status != ERROR_SUCCESS)
                continue;
            // An unnamed value without text gives a row with empty name and data, the same form as
            // a row for the key itself. A named value without text, such as a number, gives no
            // row.
            if (value.IsText())
                _ReportWalked(keyText, ShownName(value.name), value.text, 0);
            else if (value.name.IsEmpty())
                _ReportWalked(keyText, L"", L"", 0);
        }
    });
}

void CWormList::__ReportAllValueAndDataToUI(const CString& subKey, HKEY root)
{
    RegistryKey key;
    if (m_pRegistry->Open(subKey, key, root, KEY_READ))
        _EnumValueAndReportToUI(key.Get(), m_pRegistry->GetHiveName(root) + L"\\" + subKey, root);
}

void CWormList::__ReportAllValueAndDataToUIForAllUsers(const CString& subKey)
{
    // Without a SID array there are no users to walk and nothing is reported.
    if (!m_pSIDArray)
        return;
    for (INT_PTR i = 0; i < m_pSIDArray->GetSize() && !IsScanStopped(); ++i)
        __ReportAllValueAndDataToUI(m_pSIDArray->GetAt(i) + L"\\" + subKey, HKEY_USERS);
}
