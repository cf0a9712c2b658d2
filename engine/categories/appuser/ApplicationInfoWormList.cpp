// The application info category: what installers leave under the machine's
// software key. Installer folder values name folders the installer made, an
// application path names a program, and an uninstall entry names the program
// that removes the application; one whose folder or program is gone is left
// over. The 32-bit programs' registrations are walked too, and the uninstall
// entries of programs installed for the current user alone.
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "engine/pathexpander/PathExpander.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"

int CApplicationInfoWormList::GetPathKind(const CString& text)
{
    return PathKindOfText(text, IsScanStopped(), *m_pExpander);
}

void CApplicationInfoWormList::Scan()
{
    EngineGuarded({L"CApplicationInfoWormList::Scan"}, [&] {
        __FindInvalidFolderPathInRegValue(CSTR_INSTALLER_FOLDERS_KEY, HKEY_LOCAL_MACHINE);
        _ReportGoneAppPaths(CSTR_APP_PATHS_KEY, 0);
        _ReportGoneUninstallEntries(CSTR_UNINSTALL_KEY, HKEY_LOCAL_MACHINE);
        _ReportGoneAppPaths(CSTR_APP_PATHS_WOW64_KEY, 1);
        _ReportGoneUninstallEntries(CSTR_UNINSTALL_WOW64_KEY, HKEY_LOCAL_MACHINE);
        // A program installed for one user has its uninstall entry in that
        // user's hive.
        _ReportGoneUninstallEntries(CSTR_UNINSTALL_KEY, HKEY_CURRENT_USER);
    });
}

void CApplicationInfoWormList::_ReportGoneUninstallEntries(const CString& uninstallKey, HKEY root)
{
    CStringArray names;
    _FindGoneUninstallEntries(uninstallKey, names, root);
    __ReportInvalidIDToUI(uninstallKey, names, root);
}

void CApplicationInfoWormList::_ReportGoneAppPaths(const CString& key, BYTE bareNameTest)
{
    CStringArray names;
    if (!__FindInvalidPathEntries(key, names, HKEY_LOCAL_MACHINE, 1))
        return;
    for (INT_PTR i = names.GetSize() - 1; bareNameTest && i >= 0 && !IsScanStopped(); --i)
        if (m_pExpander->CheckFilePath(names[i]))
            names.RemoveAt(i);
    __ReportInvalidIDToUI(key, names, HKEY_LOCAL_MACHINE);
}

void CApplicationInfoWormList::_FindGoneUninstallEntries(const CString& uninstallKey, CStringArray& names, HKEY root)
{
    m_pRegistry->EnumSubKeys(uninstallKey, names, root);
    for (INT_PTR i = names.GetSize() - 1; i >= 0; --i) {
        if (IsScanStopped()) {
            // What was not examined is not reported.
            names.RemoveAt(0, i + 1);
            break;
        }
        const CString entry = uninstallKey + L"\\" + names[i];
        bool present = true, named = false;
        for (LPCWSTR valueName : {L"UninstallString", L"QuietUninstallString"}) {
            if (!m_pRegistry->ValueExists(entry, valueName, root))
                continue;
            named = true;
            // A command that cannot be read as text is doubtful, never a finding.
            CString command;
            present = !m_pRegistry->Get(entry, valueName, command, root) ||
                      m_pExpander->CheckFilePath(command) != 0;
            if (present)
                break;
        }
        if (!named || present)
            names.RemoveAt(i);
    }
}
