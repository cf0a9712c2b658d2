// The file extension category's walk: the user's Extensions mappings, the
// user's Explorer associations (FileExts), then every extension key of the
// root of HKEY_CLASSES_ROOT; and the reports of an invalid extension.
#include "engine/categories/classes/FileExtensionWormList.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"

using fileext::CClassKey;

namespace {

const CString kExtensionsKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Extensions";

} // namespace

void CFileExtensionWormList::Scan()
{
    EngineGuarded({L"CFileExtensionWormList::Scan"}, [&] {
        _ForgetVerdicts();
        m_classesView.Forget();
        _ForEachUserHive(kExtensionsKey,
                         [&](HKEY root, const CString& path) { __FindInvalidFilePathInRegData(path, root); });
        _ScanUserFileExts();
        m_classesView.EnumSubKeys(HKEY_CLASSES_ROOT, L"", m_arrRootNames);
        for (INT_PTR i = 0; i < m_arrRootNames.GetSize(); ++i) {
            if (IsScanStopped())
                break;
            const CString& name = m_arrRootNames[i];
            if (!name.IsEmpty() && name[0] == L'.')
                _CheckExtension(name);
        }
    });
    m_arrRootNames.RemoveAll();
    _ForgetVerdicts();
}

BYTE CFileExtensionWormList::_CheckExtension(const CString& ext)
{
    // An extension met again (its FileExts entry, then its own key) was
    // judged and, when invalid, reported already: its reports would be
    // dropped as held.
    std::wstring id = fileext::VerdictKey(ext);
    if (auto kept = m_extensions.find(id); kept != m_extensions.end())
        return kept->second;
    CClassKey key(m_classesView, ext);
    if (!key)
        return 0;
    const BYTE valid = _ExtensionVerdict(key);
    if (!valid)
        _ReportExtension(ext, key);
    if (!IsScanStopped())
        m_extensions.emplace(std::move(id), valid);
    return valid;
}

BYTE CFileExtensionWormList::_ExtensionVerdict(CClassKey& key)
{
    // Every check runs, in this order (an initializer list is evaluated in order).
    const BYTE verdicts[] = {_ExtensionValues(key), _OpenWithProgids(key), _OpenWithList(key),
                             _PersistentHandler(key), _ShellEx(key),    _Bootstrap(key),
                             _ShellNew(key),         _ExtensionVerbs(key)};
    for (BYTE verdict : verdicts)
        if (verdict)
            return 1;
    return 0;
}

// The unnamed value of an extension names its program identifier, whose verbs
// and icon are judged with it: it is no verb of the extension's own. So an
// extension without a Shell key or named values whose program identifier
// exists has no verb of its own; otherwise the verbs test as for any key.
BYTE CFileExtensionWormList::_ExtensionVerbs(CClassKey& ext)
{
    if (!ext.HasSubKey(L"Shell") && ext.Named().empty() && _ProgID(ext.Default()).exists)
        return 0;
    return _ShellVerbs(ext);
}

void CFileExtensionWormList::_ReportExtension(const CString& ext, CClassKey& key)
{
    // Each key where it lives: a subkey the machine's key of the same path
    // holds beside the user's is not the user's.
    const CClassesView::Place& place = key.Place();
    __ReportInvalidKey(place.path, place.root);
    // Reported as children of the extension already, unless that report was dropped.
    for (LPCWSTR sub : {L"bootstrap", L"OpenWithList", L"OpenWithProgids", L"PersistentHandler", L"ShellEx"})
        if (key.HasSubKey(sub))
            __ReportInvalidKey(place.path + L"\\" + sub, place.root);
    const CString& progId = key.Default();
    if (!progId.IsEmpty() && _ProgID(progId).exists)
        if (const CClassesView::Place program = m_classesView.Locate(progId))
            __ReportInvalidKey(program.path, program.root);
}

void CFileExtensionWormList::_ScanUserFileExts()
{
    _ForEachUserHive(CSTR_FILE_EXTS_KEY, [&](HKEY root, const CString& fileExts) {
        CStringArray names;
        m_pRegistry->EnumSubKeys(fileExts, names, root);
        for (INT_PTR i = 0; i < names.GetSize() && !IsScanStopped(); ++i) {
            const CString& ext = names[i];
            const CString userKey = fileExts + L"\\" + ext;
            const BYTE verdicts[] = {_CheckUserOpenWithList(root, userKey), _CheckUserOpenWithProgids(root, userKey),
                                     _CheckUserApplication(root, userKey), _CheckUserChoice(root, userKey)};
            if (verdicts[0] || verdicts[1] || verdicts[2] || verdicts[3] || _CheckExtension(ext))
                continue;
            __ReportInvalidKey(userKey, root);
            for (LPCWSTR sub : {L"\\OpenWithList", L"\\OpenWithProgids", L"\\UserChoice"})
                __ReportInvalidKey(userKey + sub, root);
        }
    });
}
