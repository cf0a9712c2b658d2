// Quarantine: one entry the registry module found, removed with its backup.
// The service removes only what its own scan of the category finds (the
// clean's first request scans, CScanFindings), for the console user alone,
// with the backups in its own folder.
#include "service/VistaServiceApp.h"
#include "engine/categories/traces/SystemTraceLists.h"
#include "engine/scan/CategoryTable.h"
#include "engine/undo/EntryState.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "service/ConsoleUserScope.h"
#include "service/ConsoleWindow.h"
#include "service/FoundEntryChecks.h"
#include "service/LinkWorker.h"
#include "foundation/files/PathLinks.h"
#include "service/RequestChecks.h"
#include "service/ScannerServiceWrapper.h"
#include "service/options/RegistryKeyLinks.h"
#include "service/ServiceLog.h"

namespace {

const LPCWSTR kQuarantine = L"quarantine";

// A key of the console user's hive as the scan may report it: a client that
// reaches the user's registry through the service names it under
// "HKEY_USERS\<SID>", the scan of the user's own view under
// "HKEY_CURRENT_USER". Any other key comes back unchanged.
CString CurrentUserForm(const CString& key, const CString& sid)
{
    CString userRoot = L"HKEY_USERS\\" + sid + L"\\";
    if (key.Left(userRoot.GetLength()).CompareNoCase(userRoot) != 0)
        return key;
    return L"HKEY_CURRENT_USER\\" + key.Mid(userRoot.GetLength());
}

} // namespace

void CVTRVistaServiceApp::StartQuarantine()
{
    // A clean run's requests come one after the other: its removals share a
    // hold of the recover database lock, given back as soon as the next
    // request is late, and the key they held is closed once they stop
    // coming (no key of the user's hive stays open).
    ServeLinkRequests(
        m_link, kServiceRequestQuarantine, L"CVTRVistaServiceApp::StartQuarantine",
        [&](const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK&) { return ServeQuarantine(request); },
        {[&] { m_removalSession.EndHold(); }, [&] { m_removalSession.ReleaseHeldKey(); }});
    m_removalSession.EndHold();
}

BYTE CVTRVistaServiceApp::ServeQuarantine(const SERVICE_SHARED_BLOCK& request)
{
    CString key, value, data, category, indexFile;
    if (!TerminatedText(request.szText1, key) || !TerminatedText(request.szText2, value) ||
        !TerminatedText(request.szText3, data) || !TerminatedText(request.szCategoryName, category) ||
        !TerminatedText(request.szPath, indexFile))
        return RefuseRequest(kQuarantine, L"a text without its terminator");
    int id = CSystemScanner::_GetCategoryId(category);
    if (id < 0)
        return RefuseRequest(kQuarantine, L"no category of that name");
    CString folder = CProductInfo::GetInstallPath();
    if (!IsFileDirectlyInside(indexFile, folder + L"NewBackupDB\\") || HasLinkOnPath(indexFile))
        return RefuseRequest(kQuarantine, L"the backup index file is not in the service's NewBackupDB folder");
    if (HasParentStep(key))
        return RefuseRequest(kQuarantine, L"a path with \"..\"");
    if (LooksLikeFilePath(key) && HasLinkOnPath(key))
        return RefuseRequest(kQuarantine, L"a link on the entry's path");
    // A name through a registry link reaches another key than it spells:
    // whose key that is, the name does not tell.
    if (!LooksLikeFilePath(key) && KeyHasLinkOnPath(key, m_removalSession))
        return RefuseRequest(kQuarantine, L"a registry link on the entry's key path");

    CConsoleUserScope& user = m_consoleUser;
    if (!user.Load())
        return RefuseRequest(kQuarantine, L"nobody is logged on at the console");
    if (user.IsOtherUsersEntry(key))
        return RefuseRequest(kQuarantine, L"an entry of another user's registry or files");
    // The console user's own temporary folders lie in the user's profile.
    if ((id == CATEGORY_TEMP_FILE || id == CATEGORY_TEMP_INTERNET_FILE) && LooksLikeFilePath(key) &&
        !user.IsInOwnProfile(key))
        return RefuseRequest(kQuarantine, L"a temporary file outside the console user's own folders");

    const BYTE showAdmin = m_findings.ShowAdminIgnoreDb();
    CachedFinding finding;
    if (!m_findings.Find(id, user.Sid(), showAdmin, key, CurrentUserForm(key, user.Sid()), value, data, finding))
        return RefuseRequest(kQuarantine, L"the category does not find this entry now");
    if (!IsStillThere(finding.key, finding.value))
        return RefuseRequest(kQuarantine, L"the entry is no longer there");
    CSystemScannerServiceWrapper& scanner = m_findings.Remover();
    scanner.SetShowAdminIgnoreDb(showAdmin);
    if (!IsStillInvalid(scanner.GetPathExpander(), finding))
        return RefuseRequest(kQuarantine, L"a path the entry names exists now");

    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(request.ullMainWindow));
    if (window && !IsWindowOfConsoleProgram(window, folder + L"Veltrix.exe")) {
        AddServiceLogEntry(L"Quarantine: the window handle is no window of the console user's Veltrix.exe; not used");
        window = nullptr;
    }
    CClipboardWormList::SetOwnerWindow(window);
    scanner.m_strBackupDBFile = indexFile;
    // What the category judged is what is removed: a value of another type
    // or data, a key that holds other values or subkeys now is not it. The
    // removal compares through the key it holds for the delete, after its
    // checks: a change between a check here and the removal would go unseen.
    ExpectedEntryState expected{finding.state};
    // The next request of the same clean run uses what this one opened.
    if (indexFile.CompareNoCase(m_removalSessionIndexFile) != 0) {
        m_removalSession.Reset();
        m_removalSessionIndexFile = indexFile;
    }
    BYTE result;
    {
        const CScopedRemovalSession session(scanner, m_removalSession);
        result = scanner.Quarantine(key, value, data, 0, category, request.byQuarantineFlag, &expected);
    }
    CClipboardWormList::SetOwnerWindow(nullptr);
    if (expected.differed)
        return RefuseRequest(kQuarantine, L"the entry is no longer what the scan found");
    if (result)
        m_findings.Forget(id, finding);
    return result;
}
