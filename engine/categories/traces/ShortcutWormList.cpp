// The shortcut category: every shortcut of the system drive is read through
// one shell link object, and one whose target is not present is reported.
#include "engine/categories/traces/ShortcutWormList.h"
#include "engine/undo/CheckedDelete.h"
#include "engine/pathexpander/PathExpander.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <vector>

namespace {

bool EndsWith(const CString& text, LPCWSTR end)
{
    const int length = int(wcslen(end));
    return text.GetLength() >= length && text.Right(length) == end;
}

} // namespace

void CShortcutWormList::Scan()
{
    EngineGuarded({L"CShortcutWormList::Scan"}, [&] { _ScanFolder(CCPUInfo().GetRootDrive()); });
}

void CShortcutWormList::_ScanFolder(const CString& folder)
{
    if (FAILED(CoInitialize(nullptr)))
        return;
    // COM is left as it was found even when the walk throws.
    struct Apartment {
        CShortcutWormList& list;
        ~Apartment()
        {
            if (list.m_pPersistFile)
                list.m_pPersistFile->Release();
            list.m_pPersistFile = nullptr;
            if (list.m_pShellLink)
                list.m_pShellLink->Release();
            list.m_pShellLink = nullptr;
            CoUninitialize();
        }
    } apartment{*this};
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&m_pShellLink))) ||
        !m_pShellLink)
        return;
    if (FAILED(m_pShellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&m_pPersistFile))) ||
        !m_pPersistFile)
        return;
    __Scan(folder);
}

void CShortcutWormList::__CheckEnumeratedFile(const CString& path)
{
    EngineGuarded({L"CShortcutWormList::__CheckEnumeratedFile"}, [&] {
        if (!EndsWith(path, L".lnk") && !EndsWith(path, L".pif"))
            return;
        if (path.Find(L"\\nethood\\") >= 0 || path.Find(L"_default.pif") >= 0)
            return;
        const CString target = _GetShortcutTarget(path);
        if (target.IsEmpty() || m_pExpander->CheckPath(target))
            return;
        _ReportWalked(path, target, L"", 0);
    });
}

CString CShortcutWormList::_GetShortcutTarget(const CString& path)
{
    return EngineGuarded({L"CShortcutWormList::_GetShortcutTarget"}, CString(), [&] {
        if (!m_pShellLink || !m_pPersistFile || m_pPersistFile->Load(path, STGM_READ) != S_OK)
            return CString();
        std::vector<wchar_t> target(32767, L'\0');
        // S_FALSE (no file-system path) leaves the text empty.
        m_pShellLink->GetPath(target.data(), 32767, nullptr, SLGP_UNCPRIORITY);
        target.back() = 0;
        return CString(target.data());
    });
}

// The finding names the shortcut in lower case; its record keeps the name.
BYTE CShortcutWorm::Quarantine()
{
    return EngineGuarded({L"CShortcutWorm::Quarantine"}, BYTE(0), [&] {
        return __DeleteWinFile(CCheckedEntry::ExactPath(m_strKey), m_strValue, m_strData, -1);
    });
}
